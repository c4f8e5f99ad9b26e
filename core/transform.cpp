#include "core/transform.h"

#include <algorithm>

namespace curedit {
namespace {

constexpr int kLast = kCursorSize - 1;

Hotspot limited(Hotspot hotspot) {
    return {std::clamp(hotspot.x, 0, kLast), std::clamp(hotspot.y, 0, kLast)};
}

struct Position {
    int column;
    int row;
};

// Moves every cell, and the hotspot with its cell, to where `destination` sends it.
// `destination` must be a permutation of the cells.
template <class Destination>
Document moveCells(const Document& document, Destination destination) {
    Document moved;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            const Position to = destination(column, row);
            moved.setCell(to.column, to.row, document.cell(column, row));
        }
    const Hotspot from = limited(document.hotspot());
    const Position to = destination(from.x, from.y);
    moved.setHotspot({to.column, to.row});
    return moved;
}

int wrap(int index) { return (index + kCursorSize) % kCursorSize; }

}  // namespace

Document mirrorLeftRight(const Document& document) {
    return moveCells(document, [](int c, int r) { return Position{kLast - c, r}; });
}

Document mirrorTopBottom(const Document& document) {
    return moveCells(document, [](int c, int r) { return Position{c, kLast - r}; });
}

Document rotateClockwise(const Document& document) {
    return moveCells(document, [](int c, int r) { return Position{kLast - r, c}; });
}

Document rotateCounterClockwise(const Document& document) {
    return moveCells(document, [](int c, int r) { return Position{r, kLast - c}; });
}

Document shiftLeft(const Document& document) {
    return moveCells(document, [](int c, int r) { return Position{wrap(c - 1), r}; });
}

Document shiftRight(const Document& document) {
    return moveCells(document, [](int c, int r) { return Position{wrap(c + 1), r}; });
}

Document shiftUp(const Document& document) {
    return moveCells(document, [](int c, int r) { return Position{c, wrap(r - 1)}; });
}

Document shiftDown(const Document& document) {
    return moveCells(document, [](int c, int r) { return Position{c, wrap(r + 1)}; });
}

Document swapBlackAndWhite(const Document& document) {
    Document swapped = document;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            const CellKind kind = document.cell(column, row);
            if (kind == CellKind::Black) swapped.setCell(column, row, CellKind::White);
            if (kind == CellKind::White) swapped.setCell(column, row, CellKind::Black);
        }
    swapped.setHotspot(limited(document.hotspot()));
    return swapped;
}

Document clear(const Document& document) {
    Document cleared;
    cleared.setHotspot(limited(document.hotspot()));
    return cleared;
}

}  // namespace curedit
