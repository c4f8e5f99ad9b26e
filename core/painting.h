#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/tools.h"

namespace curedit {

// Positions are canvas pixels from the canvas's top-left corner, as real numbers: cell
// (c, r) covers [c * cellSize, (c + 1) * cellSize) x [r * cellSize, (r + 1) * cellSize).

// The cell under a position, or nullopt off the drawing (and for positions that are not
// numbers).
std::optional<Cell> cellAt(double x, double y, int cellSize);

// The cell of the lattice under a position, on the drawing or off it: floor(x / cellSize),
// floor(y / cellSize), saturated at kFarCell either way so that no position can overflow;
// nullopt for positions that are not numbers.
inline constexpr int kFarCell = 1 << 20;
std::optional<Cell> latticeCellAt(double x, double y, int cellSize);

// The cells of the straight line from a to b, both ends included, in order: Bresenham's
// line over cells.
std::vector<Cell> lineOfCells(Cell from, Cell to);

// The cells of the drawing that the line from a to b (lattice cells, either may lie off the
// drawing) crosses, in order from a. Where both ends lie on the drawing these are exactly
// lineOfCells(from, to); otherwise the line is first cut at the border one cell around the
// drawing, and its cells off the drawing are left out.
std::vector<Cell> drawingCellsOfLine(Cell from, Cell to);

// The pointer readout: the cell 1-based as "column:row", or "" off the drawing.
std::string readoutText(std::optional<Cell> cell);

enum class PointerButton { Left, Right, Middle, Other };

// One press-drag-release stroke of the pointer over the drawing; it owns the pointer state.
// The button that starts a stroke decides it: the left button paints with the current tool
// (its cell kind, or the hotspot with the hotspot tool), the right button paints transparent
// (with the hotspot tool it does nothing), other buttons do nothing.
class Stroke {
  public:
    // Starts a stroke when (x, y) lies on the drawing and the button paints, and paints the
    // cell under it. A value that is no tool (tools.h) starts nothing. Returns whether the
    // drawing changed.
    bool press(Document& document, double x, double y, PointerButton button, Tool tool,
               int cellSize);

    // While a stroke runs, paints the cells of the drawing on the line from the cell of the
    // last position to the cell of (x, y): off the drawing nothing is painted, and a stroke
    // that leaves and comes back paints only where its line crosses the drawing. Returns
    // whether the drawing changed.
    bool move(Document& document, double x, double y, int cellSize);

    // Ends the stroke. Paints nothing.
    void release() { active_ = false; }

    bool active() const { return active_; }

  private:
    bool paint(Document& document, Cell cell) const;

    bool active_ = false;
    std::optional<CellKind> kind_;  // what the stroke paints; nullopt: it moves the hotspot
    Cell last_;  // the lattice cell of the last position, on the drawing or off it
};

}  // namespace curedit
