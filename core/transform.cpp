/*
 * Builds a new document from a given one by moving, recolouring or clearing its cells. The
 * mirrors, turns and shifts differ only in the map from old cell to new that they hand to
 * moveCells, which sends the hotspot through the same map. swapBlackAndWhite and clear move
 * nothing and limit the hotspot themselves.
 */
#include "core/transform.h"

#include <algorithm>

namespace curedit {
namespace {

constexpr int kLast = kCursorSize - 1;

// Moves every cell, and the hotspot with its cell, to where `destination` sends it.
// `destination` must be a permutation of the cells.
template <class Destination>
Document moveCells(const Document& document, Destination destination) {
    Document moved;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            const Cell to = destination(column, row);
            moved.setCell(to.column, to.row, document.cell(column, row));
        }
    // Limited before the map is applied, since a mirror would send an x of 40 to 31 - 40 = -9, off
    // the drawing.
    const Hotspot from = clampedToDrawing(document.hotspot());
    const Cell to = destination(from.x, from.y);
    moved.setHotspot({to.column, to.row});
    return moved;
}

// Adding kCursorSize first keeps the remainder from being negative: -1 gives 31 % 32 = 31, and 32
// gives 64 % 32 = 0.
int wrap(int index) { return (index + kCursorSize) % kCursorSize; }

}  // namespace

Document mirrorLeftRight(const Document& document) {
    return moveCells(document, [](int c, int r) { return Cell{kLast - c, r}; });
}

Document mirrorTopBottom(const Document& document) {
    return moveCells(document, [](int c, int r) { return Cell{c, kLast - r}; });
}

Document rotateClockwise(const Document& document) {
    return moveCells(document, [](int c, int r) { return Cell{kLast - r, c}; });
}

Document rotateCounterClockwise(const Document& document) {
    // Undoes rotateClockwise: (0, 0) went to (31, 0), which comes back to (0, 31 - 31).
    return moveCells(document, [](int c, int r) { return Cell{r, kLast - c}; });
}

Document shiftLeft(const Document& document) {
    return moveCells(document, [](int c, int r) { return Cell{wrap(c - 1), r}; });
}

Document shiftRight(const Document& document) {
    return moveCells(document, [](int c, int r) { return Cell{wrap(c + 1), r}; });
}

Document shiftUp(const Document& document) {
    return moveCells(document, [](int c, int r) { return Cell{c, wrap(r - 1)}; });
}

Document shiftDown(const Document& document) {
    return moveCells(document, [](int c, int r) { return Cell{c, wrap(r + 1)}; });
}

Document swapBlackAndWhite(const Document& document) {
    Document swapped = document;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            const CellKind kind = document.cell(column, row);
            // Both tests use the kind read from document, so a cell just made white is not turned
            // back.
            if (kind == CellKind::Black) swapped.setCell(column, row, CellKind::White);
            if (kind == CellKind::White) swapped.setCell(column, row, CellKind::Black);
        }
    swapped.setHotspot(clampedToDrawing(document.hotspot()));
    return swapped;
}

Document clear(const Document& document) {
    Document cleared;
    cleared.setHotspot(clampedToDrawing(document.hotspot()));
    return cleared;
}

}  // namespace curedit
