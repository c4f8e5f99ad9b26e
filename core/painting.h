#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/document.h"

namespace curedit {

// A cell of the drawing: 0-based column and row, row 0 at the top.
struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

// Positions are canvas pixels from the canvas's top-left corner, as real numbers: cell
// (c, r) covers [c * cellSize, (c + 1) * cellSize) x [r * cellSize, (r + 1) * cellSize).

// The cell under a position, or nullopt off the drawing (and for positions that are not
// numbers).
std::optional<Cell> cellAt(double x, double y, int cellSize);

// The cell under a position limited to the drawing: a stroke that leaves the canvas goes on
// along its edge.
Cell cellNear(double x, double y, int cellSize);

// The cells of the straight line from a to b, both ends included, in order: Bresenham's
// line over cells.
std::vector<Cell> lineOfCells(Cell from, Cell to);

// The pointer readout: the cell 1-based as "column:row", or "" off the drawing.
std::string readoutText(std::optional<Cell> cell);

// A position as every message names it: 1-based like the readout, "(column, row)". Takes any
// pair, inside the drawing or not, since messages also name positions a file got wrong.
std::string positionText(int column, int row);

enum class PointerButton { Left, Right, Middle, Other };

// One press-drag-release stroke of the pointer over the drawing; it owns the pointer state.
// The button that starts a stroke decides it: the left button paints the current tool (a
// cell kind, or the hotspot for tool 5, cellkind.h), the right button paints transparent
// (with the hotspot tool it does nothing), other buttons do nothing.
class Stroke {
  public:
    // Starts a stroke when (x, y) lies on the drawing and the button paints, and paints the
    // cell under it. Returns whether the drawing changed.
    bool press(Document& document, double x, double y, PointerButton button, int tool,
               int cellSize);

    // While a stroke runs, paints every cell on the line from the last cell painted to the
    // cell near (x, y). Returns whether the drawing changed.
    bool move(Document& document, double x, double y, int cellSize);

    // Ends the stroke. Paints nothing.
    void release() { active_ = false; }

    bool active() const { return active_; }

  private:
    bool paint(Document& document, Cell cell) const;

    bool active_ = false;
    std::optional<CellKind> kind_;  // what the stroke paints; nullopt: it moves the hotspot
    Cell last_;
};

}  // namespace curedit
