/*
 * Undo and redo work through steps that each hold the side of a change the cursor does not show at
 * the moment. Both directions run Step::exchange, which trades the step's content with the
 * cursor's, so a second run reverses the first. Steps refer to frames by index, so they must be
 * exchanged strictly in order, newest first for undo. History keeps that order in a ring:
 * positions below undoCount_ can be undone, those from there up to count_ redone.
 */
#include "core/history.h"

#include <algorithm>
#include <utility>

namespace curedit {

PackedFrame::PackedFrame(const Frame& frame) : hotspot_(frame.document.hotspot()), ms_(frame.ms) {
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            // Four cells share a byte, two bits each, lowest bits first: column 5 of row 1 is
            // index 37, so it goes into byte 9, shifted left by 2. The OR only adds bits, so
            // cells_ must start zeroed.
            const int index = row * kCursorSize + column;
            const auto bits = static_cast<std::uint8_t>(frame.document.cell(column, row));
            cells_[index / 4] |= static_cast<std::uint8_t>(bits << (index % 4 * 2));
        }
}

Frame PackedFrame::unpacked() const {
    Frame frame;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            const int index = row * kCursorSize + column;
            // The shift binds tighter than &, so the cell's pair moves down before the mask drops
            // its neighbours.
            const int bits = cells_[index / 4] >> (index % 4 * 2) & 3;
            frame.document.setCell(column, row, static_cast<CellKind>(bits));
        }
    frame.document.setHotspot(hotspot_);
    frame.ms = ms_;
    return frame;
}

Step Step::ofFrame(StepKind kind, std::size_t index, const Frame& frame) {
    Step step;
    step.kind_ = kind;
    step.frameIndex_ = static_cast<std::uint32_t>(index);
    step.frame_ = PackedFrame(frame);
    return step;
}

Step Step::ofCursor(StepKind kind, const Cursor& cursor, std::size_t current) {
    Step step;
    step.kind_ = kind;
    step.shape_ = Shape::WholeCursor;
    step.frameIndex_ = static_cast<std::uint32_t>(current);
    // A Cursor is never without a frame, so frame 0 exists and the count minus one cannot wrap.
    // For a still cursor frames_ stays empty.
    step.frame_ = PackedFrame(cursor.frame(0));
    step.frames_.reserve(cursor.frameCount() - 1);
    for (std::size_t i = 1; i < cursor.frameCount(); ++i)
        step.frames_.emplace_back(cursor.frame(i));
    return step;
}

Step Step::ofInsertedFrame(StepKind kind, std::size_t index) {
    // No drawing is stored, as the frame is in the cursor; exchange packs it when taking it out.
    Step step;
    step.kind_ = kind;
    step.shape_ = Shape::Inserted;
    step.frameIndex_ = static_cast<std::uint32_t>(index);
    return step;
}

Step Step::ofRemovedFrame(StepKind kind, std::size_t index, const Frame& frame) {
    Step step = ofInsertedFrame(kind, index);
    step.shape_ = Shape::Removed;
    step.frame_ = PackedFrame(frame);
    return step;
}

Step Step::ofSwappedFrames(StepKind kind, std::size_t index) {
    Step step = ofInsertedFrame(kind, index);
    step.shape_ = Shape::Swapped;
    return step;
}

Step Step::withFile(FileIdentity file) && {
    file_ = std::make_unique<FileIdentity>(std::move(file));
    return std::move(*this);
}

// An index that does not fit leaves the cursor and the step's shape alone, but the file identity
// is still swapped.
void Step::exchange(Cursor& cursor, FileIdentity& file, std::size_t* current) {
    const std::size_t index = frameIndex_;
    switch (shape_) {
        case Shape::Frame:
        case Shape::WholeCursor:
            break;
        case Shape::Inserted:
            // Taken out again: the frame before it, or the first, is shown.
            if (index < cursor.frameCount() && cursor.frameCount() > 1) {
                frame_ = PackedFrame(cursor.removeFrame(index));
                shape_ = Shape::Removed;
                if (current) *current = index == 0 ? 0 : index - 1;
            }
            if (file_) std::swap(*file_, file);
            return;
        case Shape::Removed:
            if (index <= cursor.frameCount()) {
                cursor.insertFrame(index, frame_.unpacked());
                // The cursor holds the frame now, so the step gives up its copy.
                frame_ = PackedFrame();
                shape_ = Shape::Inserted;
                if (current) *current = index;
            }
            if (file_) std::swap(*file_, file);
            return;
        case Shape::Swapped:
            if (index + 1 < cursor.frameCount()) {
                cursor.swapFrames(index, index + 1);
                // The moved frame goes back and stays in view.
                if (current) *current = *current == index ? index + 1 : index;
            }
            if (file_) std::swap(*file_, file);
            return;
    }
    if (shape_ == Shape::WholeCursor) {
        std::vector<Frame> frames;
        frames.reserve(1 + frames_.size());
        frames.push_back(frame_.unpacked());
        for (const PackedFrame& packed : frames_) frames.push_back(packed.unpacked());
        // The outgoing cursor has to be packed before the assignment below overwrites it.
        Step replaced = ofCursor(kind_, cursor);
        frame_ = replaced.frame_;
        frames_ = std::move(replaced.frames_);
        cursor = Cursor(std::move(frames));
        // The view index is traded too, so the next exchange returns to the frame shown now.
        if (current) {
            const std::size_t was = *current;
            *current = std::min<std::size_t>(frameIndex_, cursor.frameCount() - 1);
            frameIndex_ = static_cast<std::uint32_t>(was);
        }
    } else if (frameIndex_ < cursor.frameCount()) {
        if (current) *current = frameIndex_;
        Frame& inPlace = cursor.frame(frameIndex_);
        // inPlace refers into the cursor, so its content must be packed before it is overwritten.
        const PackedFrame replaced(inPlace);
        inPlace = frame_.unpacked();
        frame_ = replaced;
    }
    if (file_) std::swap(*file_, file);
}

std::size_t Step::heapBytes() const {
    std::size_t total = frames_.capacity() * sizeof(PackedFrame);
    if (file_) {
        total += sizeof(FileIdentity);
        // A path short enough for the string's inline buffer takes no more heap.
        if (file_->path.capacity() > std::string().capacity()) total += file_->path.capacity() + 1;
    }
    return total;
}

History::History(std::size_t limit) : limit_(limit) {}

Step& History::at(std::size_t position) { return ring_[(start_ + position) % ring_.size()]; }

void History::record(Step step) {
    // Counted even with a limit of 0, when the step itself is dropped.
    ++records_;
    if (limit_ == 0) return;
    count_ = undoCount_;  // what could be redone is gone
    // With limit 3, start_ 0 and three steps, start_ becomes 1 and count_ 2, so position 2 falls
    // on slot 0, where the oldest step was.
    if (count_ == limit_) {
        start_ = (start_ + 1) % ring_.size();
        --count_;
    }
    // The slot exists already, vacated by the oldest step or left over from discarded redo steps.
    if (count_ < ring_.size()) {
        at(count_) = std::move(step);
    } else {
        // The ring is still growing, so it has not wrapped: start_ is 0. Growing in steps
        // of our own keeps the reserve within the limit.
        if (ring_.size() == ring_.capacity())
            ring_.reserve(std::min(limit_, std::max<std::size_t>(16, 2 * ring_.capacity())));
        ring_.push_back(std::move(step));
    }
    undoCount_ = ++count_;
}

std::optional<StepKind> History::undo(Cursor& cursor, FileIdentity& file, std::size_t* current) {
    if (!canUndo()) return std::nullopt;
    // After the decrement undoCount_ is the position of this step, which is where redo looks for
    // it.
    Step& step = at(--undoCount_);
    step.exchange(cursor, file, current);
    return step.kind();
}

std::optional<StepKind> History::redo(Cursor& cursor, FileIdentity& file, std::size_t* current) {
    if (!canRedo()) return std::nullopt;
    Step& step = at(undoCount_++);
    step.exchange(cursor, file, current);
    return step.kind();
}

std::size_t History::bytes() const {
    std::size_t total = sizeof(*this) + ring_.capacity() * sizeof(Step);
    // Slots past count_ are included: discarded steps keep their heap memory until they are
    // overwritten.
    for (const Step& step : ring_) total += step.heapBytes();
    return total;
}

void History::clear() {
    ring_ = std::vector<Step>();  // not `= {}`, which would keep the capacity
    // start_ has to be 0 again because record refills the empty ring with push_back, which matches
    // at() only while nothing has wrapped.
    start_ = count_ = undoCount_ = 0;
}

}  // namespace curedit
