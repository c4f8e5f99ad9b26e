#include "core/lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace curedit {

namespace {

// Cuts the line from (x0, y0) to (x1, y1) to the square [low, high] on both axes
// (Liang-Barsky); false when it misses the square.
bool cutToSquare(double& x0, double& y0, double& x1, double& y1, double low, double high) {
    const double dx = x1 - x0, dy = y1 - y0;
    double enter = 0, leave = 1;
    // Each border as p * t <= q: the part of the line on the inner side of it.
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {x0 - low, high - x0, y0 - low, high - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;  // parallel to the border and outside it
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave) return false;
    const double ax = x0 + enter * dx, ay = y0 + enter * dy;
    x1 = x0 + leave * dx;
    y1 = y0 + leave * dy;
    x0 = ax;
    y0 = ay;
    return true;
}

}  // namespace

std::vector<Cell> lineOfCells(Cell from, Cell to) {
    std::vector<Cell> cells;
    const int dx = std::abs(to.column - from.column);
    const int dy = -std::abs(to.row - from.row);
    const int stepX = from.column < to.column ? 1 : -1;
    const int stepY = from.row < to.row ? 1 : -1;
    int error = dx + dy;
    Cell at = from;
    for (;;) {
        cells.push_back(at);
        if (at == to) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.column += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.row += stepY;
        }
    }
    return cells;
}

std::vector<Cell> drawingCellsOfLine(Cell from, Cell to) {
    const auto on = [](Cell c) { return Document::contains(c.column, c.row); };
    if (!on(from) || !on(to)) {
        // The line's cells off the drawing are never painted; cut where it leaves the ring
        // of cells around the drawing, so that a far end costs no more than a near one.
        double x0 = from.column, y0 = from.row, x1 = to.column, y1 = to.row;
        if (!cutToSquare(x0, y0, x1, y1, -1, kCursorSize)) return {};
        from = Cell{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0))};
        to = Cell{static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1))};
    }
    std::vector<Cell> cells = lineOfCells(from, to);
    std::erase_if(cells, [&](Cell c) { return !on(c); });
    return cells;
}

}  // namespace curedit
