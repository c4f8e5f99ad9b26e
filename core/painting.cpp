#include "core/painting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace curedit {

namespace {

// floor(value / cellSize), or nullopt for a position that is not a number. Saturated far
// outside the drawing, so that no position can overflow an int.
std::optional<int> indexAt(double value, int cellSize) {
    const double q = std::floor(value / cellSize);
    if (std::isnan(q)) return std::nullopt;
    return static_cast<int>(std::clamp(q, -1.0, static_cast<double>(kCursorSize)));
}

int limited(std::optional<int> index) { return std::clamp(index.value_or(0), 0, kCursorSize - 1); }

}  // namespace

std::optional<Cell> cellAt(double x, double y, int cellSize) {
    const std::optional<int> column = indexAt(x, cellSize);
    const std::optional<int> row = indexAt(y, cellSize);
    if (!column || !row || !Document::contains(*column, *row)) return std::nullopt;
    return Cell{*column, *row};
}

Cell cellNear(double x, double y, int cellSize) {
    return Cell{limited(indexAt(x, cellSize)), limited(indexAt(y, cellSize))};
}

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

std::string readoutText(std::optional<Cell> cell) {
    if (!cell) return {};
    return std::to_string(cell->column + 1) + ":" + std::to_string(cell->row + 1);
}

std::string positionText(int column, int row) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "(" + std::string.
    std::string text = "(";
    text += std::to_string(static_cast<long long>(column) + 1);
    text += ", ";
    text += std::to_string(static_cast<long long>(row) + 1);
    text += ")";
    return text;
}

bool Stroke::press(Document& document, double x, double y, PointerButton button, int tool,
                   int cellSize) {
    active_ = false;
    const std::optional<Cell> cell = cellAt(x, y, cellSize);
    if (!cell) return false;
    switch (button) {
        case PointerButton::Left:
            kind_ = cellKindForTool(tool);
            if (!kind_ && tool != kHotspotTool) return false;
            break;
        case PointerButton::Right:
            if (tool == kHotspotTool) return false;
            kind_ = CellKind::Transparent;
            break;
        case PointerButton::Middle:
        case PointerButton::Other:
            return false;
    }
    active_ = true;
    last_ = *cell;
    return paint(document, *cell);
}

bool Stroke::move(Document& document, double x, double y, int cellSize) {
    if (!active_) return false;
    const Cell to = cellNear(x, y, cellSize);
    if (to == last_) return false;
    bool changed = false;
    for (const Cell& cell : lineOfCells(last_, to)) changed = paint(document, cell) || changed;
    last_ = to;
    return changed;
}

bool Stroke::paint(Document& document, Cell cell) const {
    if (!kind_) {
        const Hotspot hotspot{cell.column, cell.row};
        if (document.hotspot() == hotspot) return false;
        document.setHotspot(hotspot);
        return true;
    }
    if (document.cell(cell.column, cell.row) == *kind_) return false;
    return document.setCell(cell.column, cell.row, *kind_);
}

}  // namespace curedit
