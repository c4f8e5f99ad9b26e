#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"

namespace curedit {

// A rectangle of cells: columns column .. column + width - 1, rows row .. row + height - 1.
// It may lie partly off the drawing (a selection moved past an edge).
struct CellRect {
    int column = 0;
    int row = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Cell cell) const {
        return cell.column >= column && cell.column < column + width && cell.row >= row &&
               cell.row < row + height;
    }
    bool operator==(const CellRect&) const = default;
};

// The rectangle with corners a and b, both included, in any order.
CellRect rectBetween(Cell a, Cell b);
// The part of a rectangle on the drawing; empty when none.
CellRect onDrawing(const CellRect& rect);

// A block of cells lifted from a drawing or brought from the clipboard: width x height
// kinds, row by row, top row first.
struct Patch {
    int width = 0;
    int height = 0;
    std::vector<CellKind> cells;

    CellKind at(int column, int row) const {
        return cells[static_cast<std::size_t>(row * width + column)];
    }
    bool operator==(const Patch&) const = default;
};

// The cells of rect in document; those off the drawing count as transparent.
Patch patchOf(const Document& document, const CellRect& rect);
// The drawing with the cells of rect made transparent.
Document cleared(const Document& document, const CellRect& rect);
// What a lifted selection's transparent cells do: put down as they are, or leave the drawing
// beneath showing (a «Прозрачный фон», as paint programs have).
enum class SelectionBackground { Opaque, Transparent };

// The drawing with patch put down with its top-left cell at `at`: every kind as it is, or
// with background Transparent all but its transparent cells; its cells off the drawing are
// lost. The hotspot stays.
Document placed(const Document& document, const Patch& patch, Cell at,
                SelectionBackground background = SelectionBackground::Opaque);

// Where a paste puts patch's top-left cell: at the pointer's cell when the pointer is over
// the drawing, moved back as far as needed (never past the top-left) for the patch to lie
// on the drawing; else at the top-left cell.
Cell pastePlace(const Patch& patch, std::optional<Cell> pointer);

// The patch mirrored or turned as the whole-drawing transformations do (transform.h).
Patch mirroredLeftRight(const Patch& patch);
Patch mirroredTopBottom(const Patch& patch);
Patch turnedClockwise(const Patch& patch);
Patch turnedCounterClockwise(const Patch& patch);

// The editor's own clipboard form of a patch: the line "curedit-cells 1", a line with the
// width and the height in decimal, then one byte a cell, row by row, '0'..'3' for the
// CellKind values. decodePatch takes exactly that, sides 1..32, and nothing else.
inline constexpr std::string_view kPatchMimeType = "application/x-curedit-cells";
std::string encodePatch(const Patch& patch);
std::optional<Patch> decodePatch(std::string_view bytes);

}  // namespace curedit
