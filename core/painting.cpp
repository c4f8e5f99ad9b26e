/*
 * Turns pointer positions into cells, and a press with its moves into changes of the document. A
 * press fixes what the whole stroke paints and where it starts; each move then paints the line
 * from the last cell to the new one. Both go through one paint step that reports whether anything
 * changed.
 */
#include "core/painting.h"

#include <algorithm>
#include <cmath>

namespace curedit {

namespace {

// floor(value / cellSize), or nullopt for a position that is not a number. Saturated far
// outside the drawing, so that no position can overflow an int.
std::optional<int> indexAt(double value, int cellSize) {
    // Floor, not truncation: with cells of 10, position -5 gives -1, off the drawing, where a
    // plain cast would give 0.
    const double q = std::floor(value / cellSize);
    if (std::isnan(q)) return std::nullopt;
    return static_cast<int>(std::clamp(q, -double(kFarCell), double(kFarCell)));
}

}  // namespace

std::optional<Cell> cellAt(double x, double y, int cellSize) {
    const std::optional<int> column = indexAt(x, cellSize);
    const std::optional<int> row = indexAt(y, cellSize);
    if (!column || !row || !Document::contains(*column, *row)) return std::nullopt;
    return Cell{*column, *row};
}

std::optional<Cell> latticeCellAt(double x, double y, int cellSize) {
    const std::optional<int> column = indexAt(x, cellSize);
    const std::optional<int> row = indexAt(y, cellSize);
    if (!column || !row) return std::nullopt;
    return Cell{*column, *row};
}

std::string readoutText(std::optional<Cell> cell) {
    if (!cell) return {};
    return std::to_string(cell->column + 1) + ":" + std::to_string(cell->row + 1);
}

std::string positionText(int column, int row) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "(" + std::string.
    std::string text = "(";
    // Widened before the addition, so that adding 1 to the largest int cannot overflow.
    text += std::to_string(static_cast<long long>(column) + 1);
    text += ", ";
    text += std::to_string(static_cast<long long>(row) + 1);
    text += ")";
    return text;
}

bool Stroke::press(Document& document, double x, double y, PointerButton button, Tool tool,
                   int cellSize) {
    // A press that is refused below still ends the stroke that was running.
    active_ = false;
    const std::optional<Cell> cell = cellAt(x, y, cellSize);
    const ToolInfo* info = toolInfo(tool);
    if (!cell || !info) return false;
    switch (button) {
        case PointerButton::Left:
            kind_ = info->kind;
            // Without a kind only the hotspot tool may go on: paint reads the empty kind as moving
            // the hotspot.
            if (!kind_ && tool != Tool::Hotspot) return false;
            break;
        case PointerButton::Right:
            if (tool == Tool::Hotspot) return false;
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
    const std::optional<Cell> to = latticeCellAt(x, y, cellSize);
    if (!to || *to == last_) return false;
    bool changed = false;
    // paint stands before the || so that it runs for each cell, even after one has already
    // changed.
    for (const Cell& cell : drawingCellsOfLine(last_, *to))
        changed = paint(document, cell) || changed;
    // Kept even when off the drawing, so that the next line starts from where the pointer really
    // was.
    last_ = *to;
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
