#include "core/shapes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/painting.h"

namespace curedit {

namespace {

struct Bounds {
    int left, top, right, bottom;  // inclusive
};

Bounds boundsOf(Cell a, Cell b) {
    return {std::min(a.column, b.column), std::min(a.row, b.row), std::max(a.column, b.column),
            std::max(a.row, b.row)};
}

// Cells in the order they were found, each once; duplicates come from the symmetric
// quadrants of narrow ellipses.
void removeDuplicates(std::vector<Cell>& cells) {
    std::vector<Cell> unique;
    unique.reserve(cells.size());
    for (const Cell& cell : cells)
        if (std::find(unique.begin(), unique.end(), cell) == unique.end()) unique.push_back(cell);
    cells = std::move(unique);
}

}  // namespace

std::vector<Cell> rectangleBorder(Cell a, Cell b) {
    const Bounds r = boundsOf(a, b);
    std::vector<Cell> cells;
    for (int column = r.left; column <= r.right; ++column) {
        cells.push_back({column, r.top});
        if (r.bottom != r.top) cells.push_back({column, r.bottom});
    }
    for (int row = r.top + 1; row < r.bottom; ++row) {
        cells.push_back({r.left, row});
        if (r.right != r.left) cells.push_back({r.right, row});
    }
    return cells;
}

std::vector<Cell> filledRectangle(Cell a, Cell b) {
    const Bounds r = boundsOf(a, b);
    std::vector<Cell> cells;
    for (int row = r.top; row <= r.bottom; ++row)
        for (int column = r.left; column <= r.right; ++column) cells.push_back({column, row});
    return cells;
}

std::vector<Cell> ellipseOutline(Cell a, Cell b) {
    const Bounds r = boundsOf(a, b);
    std::vector<Cell> cells;
    // The midpoint ellipse over a rectangle of any size: the error term is kept for the
    // diameters (not the radii), so that even sizes, whose centre lies between cells, come
    // out as symmetric as odd ones. Each step paints one cell in each of the four quadrants.
    long long x0 = r.left, x1 = r.right, y0 = r.top, y1 = r.bottom;
    const long long width = x1 - x0, height = y1 - y0;  // diameters less one
    const long long oddHeight = height & 1;
    long long dx = 4 * (1 - width) * height * height;
    long long dy = 4 * (oddHeight + 1) * width * width;
    long long error = dx + dy + oddHeight * width * width;
    y0 += (height + 1) / 2;
    y1 = y0 - oddHeight;
    const long long stepX = 8 * height * height, stepY = 8 * width * width;
    const auto put = [&cells](long long column, long long row) {
        cells.push_back({static_cast<int>(column), static_cast<int>(row)});
    };
    do {
        put(x1, y0);
        put(x0, y0);
        put(x0, y1);
        put(x1, y1);
        const long long twice = 2 * error;
        if (twice <= dy) {
            ++y0;
            --y1;
            dy += stepY;
            error += dy;
        }
        if (twice >= dx || 2 * error > dy) {
            ++x0;
            --x1;
            dx += stepX;
            error += dx;
        }
    } while (x0 <= x1);
    // A flat ellipse stops before its tips: finish them as straight runs.
    while (y0 - y1 <= height) {
        put(x0 - 1, y0);
        put(x1 + 1, y0++);
        put(x0 - 1, y1);
        put(x1 + 1, y1--);
    }
    std::erase_if(cells, [&](const Cell& c) {
        return c.column < r.left || c.column > r.right || c.row < r.top || c.row > r.bottom;
    });
    removeDuplicates(cells);
    return cells;
}

std::vector<Cell> filledEllipse(Cell a, Cell b) {
    std::vector<Cell> cells = ellipseOutline(a, b);
    const Bounds r = boundsOf(a, b);
    // In doubled units, so that every centre is a whole number: the rectangle spans
    // [2 left, 2 right + 2], a cell's centre is 2 column + 1.
    const long long w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    const long long middleX = r.left + r.right + 1, middleY = r.top + r.bottom + 1;
    std::vector<bool> taken(static_cast<std::size_t>(w * h), false);
    for (const Cell& c : cells)
        taken[static_cast<std::size_t>((c.row - r.top) * w + (c.column - r.left))] = true;
    for (int row = r.top; row <= r.bottom; ++row)
        for (int column = r.left; column <= r.right; ++column) {
            const long long ex = 2LL * column + 1 - middleX, ey = 2LL * row + 1 - middleY;
            // (ex / w)² + (ey / h)² < 1
            if (ex * ex * h * h + ey * ey * w * w >= w * w * h * h) continue;
            const auto at = static_cast<std::size_t>((row - r.top) * w + (column - r.left));
            if (!taken[at]) cells.push_back({column, row});
        }
    return cells;
}

std::vector<Cell> shapeCells(Shape shape, Cell from, Cell to) {
    switch (shape) {
        case Shape::Line:
            return lineOfCells(from, to);
        case Shape::Rectangle:
            return rectangleBorder(from, to);
        case Shape::FilledRectangle:
            return filledRectangle(from, to);
        case Shape::Ellipse:
            return ellipseOutline(from, to);
        case Shape::FilledEllipse:
            return filledEllipse(from, to);
    }
    return {};
}

Cell constrainedEnd(Shape shape, Cell from, Cell to) {
    const int dx = to.column - from.column, dy = to.row - from.row;
    const int ax = std::abs(dx), ay = std::abs(dy);
    const int signX = dx < 0 ? -1 : 1, signY = dy < 0 ? -1 : 1;
    if (shape == Shape::Line) {
        // tan 22.5° = 0.41421...: within that of an axis the line lies on the axis.
        if (1000LL * ay <= 414LL * ax) return {to.column, from.row};
        if (1000LL * ax <= 414LL * ay) return {from.column, to.row};
    }
    const int side = std::max(ax, ay);
    return {from.column + signX * side, from.row + signY * side};
}

Document floodFilled(const Document& document, Cell at, CellKind kind) {
    Document result = document;
    if (!Document::contains(at.column, at.row)) return result;
    const CellKind old = document.cell(at.column, at.row);
    if (old == kind) return result;
    // Each cell is painted as it is first reached, so it is pushed once: the stack never
    // holds more than the drawing's cells.
    std::array<Cell, kCursorSize * kCursorSize> stack;
    std::size_t size = 0;
    result.setCell(at.column, at.row, kind);
    stack[size++] = at;
    while (size > 0) {
        const Cell c = stack[--size];
        const Cell around[] = {{c.column - 1, c.row},
                               {c.column + 1, c.row},
                               {c.column, c.row - 1},
                               {c.column, c.row + 1}};
        for (const Cell& n : around) {
            if (!Document::contains(n.column, n.row) || result.cell(n.column, n.row) != old)
                continue;
            result.setCell(n.column, n.row, kind);
            stack[size++] = n;
        }
    }
    return result;
}

Document outlined(const Document& document, CellKind kind) {
    Document result = document;
    const auto solid = [&](int column, int row) {
        return Document::contains(column, row) &&
               document.cell(column, row) != CellKind::Transparent;
    };
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            if (document.cell(column, row) != CellKind::Transparent) continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx)
                    touches = (dx != 0 || dy != 0) && solid(column + dx, row + dy);
            if (touches) result.setCell(column, row, kind);
        }
    return result;
}

}  // namespace curedit
