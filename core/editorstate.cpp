/*
 * Each cell's bitmap number and two mask bits are written from one table entry, and its kind is
 * read back from the masks alone.
 */
#include "editorstate.h"

namespace curedit {

namespace {
bool inGrid(int index) { return index >= 0 && index <= kGridMax; }
}  // namespace

EditorState startUp() {
    EditorState state;
    for (int column = 1; column <= kGridMax; ++column)
        for (int row = 1; row <= kGridMax; ++row)
            setCell(state, column, row, CellKind::Transparent);
    return state;
}

bool setCell(EditorState& state, int column, int row, CellKind kind) {
    if (!inGrid(column) || !inGrid(row)) return false;
    const CellKindInfo& info = cellKindInfo(kind);
    state.cellpic[column][row] = static_cast<std::uint8_t>(info.bitmap);
    state.andmask[column][row] = static_cast<std::uint8_t>(info.andBit);
    state.xormask[column][row] = static_cast<std::uint8_t>(info.xorBit);
    return true;
}

CellKind cellKindAt(const EditorState& state, int column, int row) {
    // A cell at index 0 that was never set has both bits 0, so it reads as Black although its
    // cellpic is 0.
    return cellKindForBits(state.andmask[column][row], state.xormask[column][row]);
}

}  // namespace curedit
