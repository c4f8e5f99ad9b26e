#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/lines.h"
#include "core/tools.h"

namespace curedit {

// Positions are canvas pixels from the canvas's top-left corner, as real numbers: cell
// (c, r) covers [c * cellSize, (c + 1) * cellSize) x [r * cellSize, (r + 1) * cellSize).

// The cell under a position, or nullopt off the drawing (and for positions that are not
// numbers).
std::optional<Cell> cellAt(double x, double y, int cellSize);

// The cell of the lattice under a position, on the drawing or off it: floor(x / cellSize),
// floor(y / cellSize), saturated at kFarCell (lines.h) either way so that no position can
// overflow; nullopt for positions that are not numbers.
std::optional<Cell> latticeCellAt(double x, double y, int cellSize);

// The pointer readout: the cell 1-based as "column:row", or "" off the drawing.
std::string readoutText(std::optional<Cell> cell);

// A position as every message names it: 1-based like the readout, "(column, row)". Takes any
// pair, inside the drawing or not, since messages also name positions a file got wrong.
std::string positionText(int column, int row);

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
