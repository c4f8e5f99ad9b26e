#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/cellkind.h"

namespace curedit {

inline constexpr int kCursorSize = 32;

// Where the hotspot lies: a 0-based column and row. Drawings made here keep it in 0..31; a
// file may hold more (its low bytes, 0..255), which is kept as read.
struct Hotspot {
    int x = 15;
    int y = 15;
    bool operator==(const Hotspot&) const = default;
};

// A cell of the drawing, or of the lattice around it: 0-based column and row, row 0 at the
// top.
struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

// The drawing: 32 x 32 cells, each one CellKind, and the hotspot. It is the one copy of the
// picture; masks, bitmap numbers and the canvas are derived from it where they are needed.
// Columns and rows are 0-based, column 0 the left edge, row 0 the top edge.
class Document {
  public:
    // Every cell transparent, hotspot (15, 15): what the editor starts with.
    Document() { cells_.fill(CellKind::Transparent); }

    static constexpr bool contains(int column, int row) {
        return column >= 0 && column < kCursorSize && row >= 0 && row < kCursorSize;
    }

    // column and row must lie within 0..31.
    CellKind cell(int column, int row) const { return cells_[index(column, row)]; }

    // Sets one cell; a cell outside the drawing changes nothing and returns false.
    bool setCell(int column, int row, CellKind kind) {
        if (!contains(column, row)) return false;
        cells_[index(column, row)] = kind;
        return true;
    }

    // The kCursorSize cells of a row, column 0 first, for work on whole rows at a time; row
    // must lie within 0..31.
    const CellKind* rowCells(int row) const { return &cells_[index(0, row)]; }
    CellKind* rowCells(int row) { return &cells_[index(0, row)]; }

    Hotspot hotspot() const { return hotspot_; }
    void setHotspot(Hotspot hotspot) { hotspot_ = hotspot; }

    bool operator==(const Document&) const = default;

  private:
    static constexpr std::size_t index(int column, int row) {
        return static_cast<std::size_t>(row * kCursorSize + column);
    }

    std::array<CellKind, kCursorSize * kCursorSize> cells_{};  // row by row, top row first
    Hotspot hotspot_;
};

// The hotspot moved onto the drawing: each coordinate limited to 0..31.
constexpr Hotspot clampedToDrawing(Hotspot hotspot) {
    return {std::clamp(hotspot.x, 0, kCursorSize - 1), std::clamp(hotspot.y, 0, kCursorSize - 1)};
}

}  // namespace curedit
