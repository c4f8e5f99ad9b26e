#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cellkind.h"
#include "document.h"

namespace curedit {

// Grids are indexed [column][row], each 0..32. Only 1..32 are shown, saved and loaded;
// column 1 is the left edge, row 1 the top edge. Index 0 exists because painting near the
// canvas's left or top edge may land there.
inline constexpr int kGridMax = 32;
template <class T>
using Grid = std::array<std::array<T, kGridMax + 1>, kGridMax + 1>;

inline constexpr int kMinCellSize = 1;
inline constexpr int kMaxCellSize = 22;

// Everything the main window knows. One instance lives for the whole run.
struct EditorState {
    std::string flopn;   // full path of a file to open at the next tick; "" when none
    bool setb = true;    // grid overlay shown
    int hotx = 15;       // hotspot column, 0-based (0..31): it lies on cell (hotx + 1, hoty + 1)
    int hoty = 15;       // hotspot row, 0-based (0..31)
    bool mdown = false;  // a press inside the painting area has not been released yet
    int tool = 3;        // current tool 1..5 (cellkind.h); starts as white
    int csize = 22;      // edge of one cell on the canvas in pixels, 1..22

    Grid<std::uint8_t> cellpic{};  // number of the cell bitmap shown per cell; 0 = none
    Grid<std::uint8_t> xormask{};  // XOR bit per cell, 0 or 1
    Grid<std::uint8_t> andmask{};  // AND bit per cell, 0 or 1

    double mx = 0;        // last pointer x in window pixels, as delivered
    std::int16_t my = 0;  // last pointer y in window pixels, rounded half to even
    int rdcol = 0;        // column last shown in the readout, 0..32
    int rdrow = 0;        // row last shown in the readout, 0..32

    bool qqq = false;    // a save is pending
    std::string flname;  // file name of the next save, relative to the working folder
};

// The state the editor starts with: every visible cell transparent, hotspot (15, 15),
// tool white, cell size 22, grid on. Row and column 0 stay empty.
EditorState startUp();

// Sets cellpic, andmask and xormask of (column, row) together, from the cell-kind table.
// An index outside 0..32 changes nothing and returns false.
bool setCell(EditorState& state, int column, int row, CellKind kind);

// The kind of a cell as its masks say; column and row must be within 0..32.
CellKind cellKindAt(const EditorState& state, int column, int row);

// The drawing the state's visible cells and hotspot describe, and back.
inline Document toDocument(const EditorState& state) {
    Document d;
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r) d.setCell(c, r, cellKindAt(state, c + 1, r + 1));
    d.setHotspot({state.hotx, state.hoty});
    return d;
}
inline void applyDocument(EditorState& state, const Document& d) {
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r) setCell(state, c + 1, r + 1, d.cell(c, r));
    state.hotx = d.hotspot().x;
    state.hoty = d.hotspot().y;
}

}  // namespace curedit
