#include "core/shapes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/lines.h"

namespace curedit {

namespace {

struct Bounds {
    int left, top, right, bottom;  // inclusive
};

Bounds boundsOf(Cell a, Cell b) {
    return {std::min(a.column, b.column), std::min(a.row, b.row), std::max(a.column, b.column),
            std::max(a.row, b.row)};
}

// Cells of the rectangle r in the order they were found, each once; duplicates come from the
// symmetric quadrants of narrow ellipses. A shape is redrawn at every move of the pointer,
// so this stays linear.
void removeDuplicates(std::vector<Cell>& cells, const Bounds& r) {
    const std::size_t width = static_cast<std::size_t>(r.right - r.left + 1);
    std::vector<bool> seen(width * static_cast<std::size_t>(r.bottom - r.top + 1), false);
    std::erase_if(cells, [&](const Cell& c) {
        const std::size_t at = static_cast<std::size_t>(c.row - r.top) * width +
                               static_cast<std::size_t>(c.column - r.left);
        if (seen[at]) return true;
        seen[at] = true;
        return false;
    });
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
    removeDuplicates(cells, r);
    return cells;
}

namespace {

long long floorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

std::vector<Cell> filledEllipse(Cell a, Cell b) {
    std::vector<Cell> cells = ellipseOutline(a, b);
    const Bounds r = boundsOf(a, b);
    // In doubled units, so that every centre is a whole number: the rectangle spans
    // [2 left, 2 right + 2], a cell's centre is 2 column + 1.
    const long long w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    const long long middleX = r.left + r.right + 1, middleY = r.top + r.bottom + 1;
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(w * h), 0);
    const auto at = [&](long long column, long long row) {
        return static_cast<std::size_t>((row - r.top) * w + (column - r.left));
    };
    for (const Cell& c : cells) taken[at(c.column, c.row)] = 1;
    for (int row = r.top; row <= r.bottom; ++row) {
        // (ex / w)² + (ey / h)² < 1, that is ex² h² < w² h² - ey² w² = room: the row's
        // centres inside are those with |ex| up to the largest whole e with e² h² < room.
        const long long ey = 2LL * row + 1 - middleY;
        const long long room = w * w * h * h - ey * ey * w * w;
        if (room <= 0) continue;
        auto e = static_cast<long long>(std::sqrt(static_cast<double>(room)) / double(h));
        while (e > 0 && e * e * h * h >= room) --e;
        while ((e + 1) * (e + 1) * h * h < room) ++e;
        // 2 column + 1 - middleX within [-e, e].
        const long long first = -floorDiv(e + 1 - middleX, 2);  // ceil((middleX - e - 1) / 2)
        const long long last = floorDiv(middleX + e - 1, 2);
        for (long long column = std::max<long long>(first, r.left);
             column <= std::min<long long>(last, r.right); ++column)
            if (!taken[at(column, row)]) cells.push_back({static_cast<int>(column), row});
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

namespace {

// A row of cells as 32 bits, bit c for column c.
using RowBits = std::uint32_t;

// The bits of mask reached from seed by steps along the row within mask: the runs of mask
// that hold a seed bit. Doubling steps, so that a run of any length costs the same.
RowBits runsWith(RowBits seed, RowBits mask) {
    RowBits up = seed & mask, down = up;
    RowBits upPass = mask, downPass = mask;
    for (int step = 1; step < kCursorSize; step *= 2) {
        up |= upPass & (up << step);
        upPass &= upPass << step;
        down |= downPass & (down >> step);
        downPass &= downPass >> step;
    }
    return up | down;
}

// Eight cells at a time, a byte each: the cells' bytes as one word and back.
constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
static_assert(sizeof(CellKind) == 1);

std::uint64_t eightCells(const CellKind* cells) {
    std::uint64_t word;
    std::memcpy(&word, cells, sizeof word);
    return word;
}

// The columns of a row whose cell is of kind.
RowBits cellsOfKind(const CellKind* cells, CellKind kind) {
    if constexpr (std::endian::native != std::endian::little) {
        RowBits bits = 0;
        for (int column = 0; column < kCursorSize; ++column)
            bits |= RowBits(cells[column] == kind) << column;
        return bits;
    }
    RowBits bits = 0;
    for (int part = 0; part < kCursorSize / 8; ++part) {
        // A byte is 0 where the cell is of kind, else 1..3: adding 0x7F sets its top bit
        // exactly where it is not, without a carry into the next byte.
        const std::uint64_t differ =
            eightCells(cells + 8 * part) ^ (kEveryByte * std::uint64_t(kind));
        const std::uint64_t same = ~(differ + 0x7F * kEveryByte) & (0x80 * kEveryByte);
        // Byte i's top bit to bit i.
        const auto eight = static_cast<RowBits>(((same >> 7) * 0x0102040810204080u) >> 56);
        bits |= eight << (8 * part);
    }
    return bits;
}

// Writes kind into the columns of a row that bits names.
void paintCells(CellKind* cells, RowBits bits, CellKind kind) {
    for (int part = 0; part < kCursorSize / 8; ++part) {
        const unsigned eight = (bits >> (8 * part)) & 0xFFu;
        if (eight == 0) continue;
        std::uint64_t mask = 0;
        for (int i = 0; i < 8; ++i)
            if ((eight >> i) & 1) mask |= std::uint64_t(0xFF) << (8 * i);
        if constexpr (std::endian::native != std::endian::little) {
            for (int i = 0; i < 8; ++i)
                if ((eight >> i) & 1) cells[8 * part + i] = kind;
            continue;
        }
        const std::uint64_t word =
            (eightCells(cells + 8 * part) & ~mask) | (kEveryByte * std::uint64_t(kind) & mask);
        std::memcpy(cells + 8 * part, &word, sizeof word);
    }
}

}  // namespace

Document floodFilled(const Document& document, Cell at, CellKind kind) {
    Document result = document;
    if (!Document::contains(at.column, at.row)) return result;
    const CellKind old = document.cell(at.column, at.row);
    if (old == kind) return result;
    // Row by row as bits: a fill of the whole grid is a few dozen row operations rather than
    // a thousand cell visits.
    std::array<RowBits, kCursorSize> mask{}, filled{};
    for (int row = 0; row < kCursorSize; ++row)
        mask[static_cast<std::size_t>(row)] = cellsOfKind(document.rowCells(row), old);
    filled[static_cast<std::size_t>(at.row)] =
        runsWith(RowBits(1) << at.column, mask[static_cast<std::size_t>(at.row)]);
    // Sweeps down and up, each row taking what the row before it reaches, until a pair of
    // sweeps adds nothing.
    const auto reach = [&](int row, int from) {
        const auto r = static_cast<std::size_t>(row), f = static_cast<std::size_t>(from);
        const RowBits seed = filled[f] & mask[r] & ~filled[r];
        if (seed == 0) return false;
        filled[r] = runsWith(filled[r] | seed, mask[r]);
        return true;
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (int row = 1; row < kCursorSize; ++row) grew = reach(row, row - 1) || grew;
        for (int row = kCursorSize - 2; row >= 0; --row) grew = reach(row, row + 1) || grew;
    }
    for (int row = 0; row < kCursorSize; ++row)
        paintCells(result.rowCells(row), filled[static_cast<std::size_t>(row)], kind);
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
