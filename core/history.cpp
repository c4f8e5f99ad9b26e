#include "core/history.h"

#include <algorithm>
#include <utility>

namespace curedit {

History::History(std::size_t limit) : limit_(limit) {}

History::Step History::pack(const Document& document, std::string label) {
    Step step;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            const int index = row * kCursorSize + column;
            const auto bits = static_cast<std::uint8_t>(document.cell(column, row));
            step.cells[index / 4] |= static_cast<std::uint8_t>(bits << (index % 4 * 2));
        }
    step.hotspot = document.hotspot();
    step.label = std::move(label);
    return step;
}

HistoryEntry History::unpack(Step&& step) {
    HistoryEntry entry;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            const int index = row * kCursorSize + column;
            const int bits = step.cells[index / 4] >> (index % 4 * 2) & 3;
            entry.document.setCell(column, row, static_cast<CellKind>(bits));
        }
    entry.document.setHotspot(step.hotspot);
    entry.label = std::move(step.label);
    return entry;
}

History::Step& History::at(std::size_t position) {
    return ring_[(start_ + position) % ring_.size()];
}

void History::record(const Document& before, std::string label) {
    if (limit_ == 0) return;
    count_ = undoCount_;  // what could be redone is gone
    if (count_ == limit_) {
        start_ = (start_ + 1) % ring_.size();
        --count_;
    }
    Step step = pack(before, std::move(label));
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

std::optional<HistoryEntry> History::undo(const Document& current, std::string currentLabel) {
    if (!canUndo()) return std::nullopt;
    Step& slot = at(--undoCount_);
    HistoryEntry back = unpack(std::move(slot));
    slot = pack(current, std::move(currentLabel));
    return back;
}

std::optional<HistoryEntry> History::redo(const Document& current, std::string currentLabel) {
    if (!canRedo()) return std::nullopt;
    Step& slot = at(undoCount_++);
    HistoryEntry forward = unpack(std::move(slot));
    slot = pack(current, std::move(currentLabel));
    return forward;
}

std::size_t History::bytes() const {
    // A label short enough for the string's inline buffer takes no heap.
    const std::size_t inlineCapacity = std::string().capacity();
    std::size_t total = sizeof(*this) + ring_.capacity() * sizeof(Step);
    for (const Step& step : ring_)
        if (step.label.capacity() > inlineCapacity) total += step.label.capacity() + 1;
    return total;
}

void History::clear() {
    ring_ = std::vector<Step>();  // not `= {}`, which would keep the capacity
    start_ = count_ = undoCount_ = 0;
}

}  // namespace curedit
