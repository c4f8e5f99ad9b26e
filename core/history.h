#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/cursor.h"

namespace curedit {

// The file a cursor belongs to: its absolute path as UTF-8 text ("" for none), and whether it
// was opened by conversion rather than as an exact copy, so that saving must never write over
// it.
struct FileIdentity {
    std::string path;
    bool converted = false;
    bool operator==(const FileIdentity&) const = default;
};

// What kind of change a step of the history was.
enum class StepKind : std::uint8_t {
    Stroke,          // a press-drag-release that painted cells
    Hotspot,         // a press-drag-release that only moved the hotspot
    Transformation,  // a mirror, turn, shift, swap or clear, or any other whole-drawing change
    Open,            // a file opened or imported in place of the cursor
    Restore,         // a drawing kept over an exit brought back
    Frames,          // a frame added, deleted, moved, or its time set
};

// A frame as the history keeps it: four cells a byte, row by row, 268 bytes in all.
class PackedFrame {
  public:
    PackedFrame() = default;
    explicit PackedFrame(const Frame& frame);
    Frame unpacked() const;

  private:
    std::array<std::uint8_t, kCursorSize * kCursorSize / 4> cells_{};
    Hotspot hotspot_;  // as it was, even past 31
    std::uint32_t ms_ = kDefaultFrameMs;
};

// One step of the history: the part of the state a change replaced, either one frame or the
// whole cursor, and the file identity when the change replaced that too. Exchanging it with
// the state in place takes the change back and leaves the step holding what it took back, so
// exchanging again brings the change back.
class Step {
  public:
    // Frame `index` as it was before a change of that frame alone.
    static Step ofFrame(StepKind kind, std::size_t index, const Frame& frame);
    // The whole cursor as it was before a change of every frame (or of their number), with
    // the frame that was current then.
    static Step ofCursor(StepKind kind, const Cursor& cursor, std::size_t current = 0);
    // A frame put in at index, which the step takes out again, or one taken out from there,
    // which it puts back: what the step holds is the frame missing from the cursor.
    static Step ofInsertedFrame(StepKind kind, std::size_t index);
    static Step ofRemovedFrame(StepKind kind, std::size_t index, const Frame& frame);
    // Frames index and index + 1 swapped.
    static Step ofSwappedFrames(StepKind kind, std::size_t index);
    // Also the file the state belonged to, for a change that replaced it.
    Step withFile(FileIdentity file) &&;

    StepKind kind() const { return kind_; }

    // Swaps what the step holds with the same part of cursor and file. The history's steps,
    // taken in order, always meet a cursor that has their frame; a frame step that does not
    // leaves the frames alone. Where current is given, it becomes the frame the step
    // changed, or for a whole-cursor step is swapped with the one it holds (and limited to
    // the frames there are).
    void exchange(Cursor& cursor, FileIdentity& file, std::size_t* current = nullptr);

    // Bytes of the heap the step holds beyond its own size.
    std::size_t heapBytes() const;

  private:
    // What the step replaced: one frame, the whole cursor, a frame put in (the step holds
    // none) or taken out (it holds that frame), or two frames swapped.
    enum class Shape : std::uint8_t { Frame, WholeCursor, Inserted, Removed, Swapped };

    PackedFrame frame_;  // a frame step's frame, a whole-cursor step's first, a removed frame
    StepKind kind_ = StepKind::Stroke;
    Shape shape_ = Shape::Frame;
    std::uint32_t frameIndex_ = 0;
    std::vector<PackedFrame> frames_;     // a whole-cursor step's frames after the first
    std::unique_ptr<FileIdentity> file_;  // only where the file changed: most steps have none
};

// Undo and redo over steps, at most `limit` of them. A frame step, and a step that adds,
// deletes or moves a frame, costs about 310 bytes whatever the number of frames; a whole-cursor
// step as much and about 270 bytes a frame after the first; a file, where a step has one, its path
// and about 40 bytes.
//
// The caller records the step a change has just replaced. Every record adds a step: whether
// a change changed anything (a stroke that painted black over black, say) is the caller's
// business, and such a change should not be recorded.
class History {
  public:
    static constexpr std::size_t kDefaultLimit = 1000;

    // Keeps at most `limit` steps; a limit of 0 keeps none.
    explicit History(std::size_t limit = kDefaultLimit);

    // Records a step, and clears what could be redone. At the limit the oldest step goes,
    // never the one recorded now.
    void record(Step step);

    // How many steps were ever recorded: a caller that notes it can tell whether the newest
    // step is still the one it recorded.
    std::uint64_t records() const { return records_; }

    bool canUndo() const { return undoCount_ > 0; }
    bool canRedo() const { return undoCount_ < count_; }

    // Takes the newest step back: exchanges it with cursor and file (Step::exchange), and
    // keeps it for redo. Returns its kind; nullopt, and nothing changed, when there is
    // nothing to undo.
    // current, where given, follows the step as Step::exchange says.
    std::optional<StepKind> undo(Cursor& cursor, FileIdentity& file,
                                 std::size_t* current = nullptr);
    // Brings back the step undo last took back, and keeps it for undo.
    std::optional<StepKind> redo(Cursor& cursor, FileIdentity& file,
                                 std::size_t* current = nullptr);

    // Bytes the history holds: the object itself, its step storage (reserved slots
    // included) and the steps' heap.
    std::size_t bytes() const;

    // Forgets every step and gives the storage back.
    void clear();

  private:
    Step& at(std::size_t position);

    // The steps form a ring in `ring_`, oldest first from `start_`: positions
    // 0..undoCount_-1 are the steps undo takes back, the newest last, and positions
    // undoCount_..count_-1 those redo brings back, the next one first.
    std::vector<Step> ring_;
    std::size_t start_ = 0;
    std::size_t count_ = 0;
    std::size_t undoCount_ = 0;
    std::size_t limit_;
    std::uint64_t records_ = 0;
};

}  // namespace curedit
