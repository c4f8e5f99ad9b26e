#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/document.h"

namespace curedit {

// One state of the drawing as undo and redo hand it back, with the caller's label for it
// (the editor keeps the file name there, so that taking back an open brings the name back).
struct HistoryEntry {
    Document document;
    std::string label;
};

// Undo and redo of whole documents. Each step is kept packed, two bits a cell, so that a
// step costs 256 bytes of cells plus the hotspot and the label rather than a whole Document.
//
// The caller records the state a change has just replaced. Every record adds a step, even
// one equal to the step before: whether a change changed anything (a stroke that painted
// black over black, say) is the caller's business, and such a change should not be recorded.
class History {
  public:
    static constexpr std::size_t kDefaultLimit = 1000;

    // Keeps at most `limit` steps; a limit of 0 keeps none.
    explicit History(std::size_t limit = kDefaultLimit);

    // Records `before`, the state a change has just replaced, and clears what could be
    // redone. At the limit the oldest step goes, never the one recorded now.
    void record(const Document& before, std::string label = {});

    bool canUndo() const { return undoCount_ > 0; }
    bool canRedo() const { return undoCount_ < count_; }

    // The state to go back to; `current` and its label are kept in its place for redo.
    // nullopt, and nothing kept, when there is nothing to undo.
    std::optional<HistoryEntry> undo(const Document& current, std::string currentLabel = {});
    // The state undo last went back from; `current` and its label are kept for undo.
    // nullopt, and nothing kept, when there is nothing to redo.
    std::optional<HistoryEntry> redo(const Document& current, std::string currentLabel = {});

    // Bytes the history holds: the object itself, its step storage (reserved slots
    // included) and the labels' heap.
    std::size_t bytes() const;

    // Forgets every step and gives the storage back.
    void clear();

  private:
    static constexpr std::size_t kPackedCells = kCursorSize * kCursorSize / 4;

    struct Step {
        std::array<std::uint8_t, kPackedCells> cells{};  // four cells a byte, row by row
        Hotspot hotspot;                                 // as it was, even past 31
        std::string label;
    };

    static Step pack(const Document& document, std::string label);
    static HistoryEntry unpack(Step&& step);
    Step& at(std::size_t position);

    // The steps form a ring in `ring_`, oldest first from `start_`: positions
    // 0..undoCount_-1 are the states undo goes back to, the newest last, and positions
    // undoCount_..count_-1 those redo goes forward to, the next one first.
    std::vector<Step> ring_;
    std::size_t start_ = 0;
    std::size_t count_ = 0;
    std::size_t undoCount_ = 0;
    std::size_t limit_;
};

}  // namespace curedit
