/*
 * Cuts, moves and recodes rectangular blocks of cells for the selection and the clipboard. The
 * functions keep no state: a rectangle is clipped or copied out into a Patch, and a Patch is
 * turned, mirrored or laid over a copy of a drawing, which is returned as a new one. A lift is
 * patchOf and cleared on the same rectangle; placed then puts the block over what is left. A Patch
 * holds exactly width * height cells, row by row, and decodePatch rejects text that would break
 * this.
 */
#include "core/selection.h"

#include <algorithm>

namespace curedit {

// The + 1 counts both corner cells: columns 5 and 2 give left 2 and width 4, and a cell paired
// with itself gives a 1 x 1 rectangle.
CellRect rectBetween(Cell a, Cell b) {
    const int left = std::min(a.column, b.column), top = std::min(a.row, b.row);
    return {left, top, std::max(a.column, b.column) - left + 1, std::max(a.row, b.row) - top + 1};
}

// right and bottom are exclusive edges, so column -3 with width 5 keeps columns 0 and 1. With no
// overlap the default rectangle is returned, for which empty() holds.
CellRect onDrawing(const CellRect& rect) {
    const int left = std::max(rect.column, 0), top = std::max(rect.row, 0);
    const int right = std::min(rect.column + rect.width, kCursorSize);
    const int bottom = std::min(rect.row + rect.height, kCursorSize);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

// A negative side counts as 0. Cells off the drawing are filled in, not skipped, because Patch::at
// finds a cell by row * width + column and a gap would shift the cells after it.
Patch patchOf(const Document& document, const CellRect& rect) {
    Patch patch{std::max(rect.width, 0), std::max(rect.height, 0), {}};
    patch.cells.reserve(static_cast<std::size_t>(patch.width * patch.height));
    for (int r = 0; r < patch.height; ++r)
        for (int c = 0; c < patch.width; ++c) {
            const int column = rect.column + c, row = rect.row + r;
            patch.cells.push_back(Document::contains(column, row) ? document.cell(column, row)
                                                                  : CellKind::Transparent);
        }
    return patch;
}

Document cleared(const Document& document, const CellRect& rect) {
    Document result = document;
    // Clipping first keeps the loops on the drawing however far the rectangle reaches past it.
    const CellRect on = onDrawing(rect);
    for (int row = on.row; row < on.row + on.height; ++row)
        for (int column = on.column; column < on.column + on.width; ++column)
            result.setCell(column, row, CellKind::Transparent);
    return result;
}

Document placed(const Document& document, const Patch& patch, Cell at,
                SelectionBackground background) {
    Document result = document;
    for (int r = 0; r < patch.height; ++r)
        for (int c = 0; c < patch.width; ++c) {
            const CellKind kind = patch.at(c, r);
            if (background == SelectionBackground::Transparent && kind == CellKind::Transparent)
                continue;
            // There is no clipping here: positions past an edge go to setCell as they are, so
            // losing them rests on setCell.
            result.setCell(at.column + c, at.row + r, kind);
        }
    return result;
}

Cell pastePlace(const Patch& patch, std::optional<Cell> pointer) {
    if (!pointer || !Document::contains(pointer->column, pointer->row)) return {0, 0};
    // The min pulls the patch back from the far edge and the outer max then wins: on 32 columns a
    // patch 10 wide with the pointer at column 30 starts at 22, while one wider than the drawing
    // starts at 0.
    return {std::max(0, std::min(pointer->column, kCursorSize - patch.width)),
            std::max(0, std::min(pointer->row, kCursorSize - patch.height))};
}

namespace {

// A patch of the given size whose cell (c, r) is source's cell from(c, r).
template <class From>
Patch remapped(const Patch& source, int width, int height, From from) {
    // from maps a new cell to its old one, so cells can be appended in row order. It must stay
    // inside source, since at() does no range check.
    Patch patch{width, height, {}};
    patch.cells.reserve(source.cells.size());
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const Cell f = from(c, r);
            patch.cells.push_back(source.at(f.column, f.row));
        }
    return patch;
}

}  // namespace

Patch mirroredLeftRight(const Patch& p) {
    return remapped(p, p.width, p.height, [&](int c, int r) { return Cell{p.width - 1 - c, r}; });
}

Patch mirroredTopBottom(const Patch& p) {
    return remapped(p, p.width, p.height, [&](int c, int r) { return Cell{c, p.height - 1 - r}; });
}

// Clockwise, (c, r) goes to (height - 1 - r, c): the new cell (c, r) comes from
// (r, height - 1 - c).
Patch turnedClockwise(const Patch& p) {
    // The sides swap: a patch 3 wide and 2 high becomes 2 wide and 3 high, and its new top-left
    // cell comes from (0, 1), the old bottom-left.
    return remapped(p, p.height, p.width, [&](int c, int r) { return Cell{r, p.height - 1 - c}; });
}

Patch turnedCounterClockwise(const Patch& p) {
    // The new top-left cell comes from (width - 1, 0), the old top-right.
    return remapped(p, p.height, p.width, [&](int c, int r) { return Cell{p.width - 1 - r, c}; });
}

namespace {

constexpr std::string_view kPatchHeader = "curedit-cells 1\n";

// A decimal number 1..kCursorSize from the front of text, up to the separator; nullopt for
// anything else (a sign, a leading zero, too many digits).
std::optional<int> side(std::string_view& text, char separator) {
    const std::size_t end = text.find(separator);
    // At most two digits get through, so the value below cannot overflow.
    if (end == std::string_view::npos || end == 0 || end > 2 || text[0] == '0') return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    // The separator goes too, which leaves text at the next field for the following call.
    text.remove_prefix(end + 1);
    if (value < 1 || value > kCursorSize) return std::nullopt;
    return value;
}

}  // namespace

std::string encodePatch(const Patch& patch) {
    std::string bytes(kPatchHeader);
    bytes += std::to_string(patch.width) + " " + std::to_string(patch.height) + "\n";
    for (const CellKind kind : patch.cells)
        bytes += static_cast<char>('0' + static_cast<int>(kind));
    return bytes;
}

std::optional<Patch> decodePatch(std::string_view bytes) {
    if (!bytes.starts_with(kPatchHeader)) return std::nullopt;
    bytes.remove_prefix(kPatchHeader.size());
    const std::optional<int> width = side(bytes, ' ');
    if (!width) return std::nullopt;
    const std::optional<int> height = side(bytes, '\n');
    // The count must match exactly, so even a trailing newline is refused. Both sides are already
    // limited here, which keeps the product small.
    if (!height || bytes.size() != static_cast<std::size_t>(*width * *height)) return std::nullopt;
    Patch patch{*width, *height, {}};
    patch.cells.reserve(bytes.size());
    for (const char c : bytes) {
        // The range is checked before the cast, so no value outside the four kinds enters a patch.
        if (c < '0' || c > '3') return std::nullopt;
        patch.cells.push_back(static_cast<CellKind>(c - '0'));
    }
    return patch;
}

}  // namespace curedit
