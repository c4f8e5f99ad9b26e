#pragma once

#include <vector>

#include "core/document.h"

namespace curedit {

// Straight lines over the lattice of cells, which goes on past the drawing on every side.

// How far off the drawing a cell of the lattice is taken: positions farther out are
// saturated here, so that no line's arithmetic can overflow.
inline constexpr int kFarCell = 1 << 20;

// The cells of the straight line from a to b, both ends included, in order: Bresenham's
// line over cells.
std::vector<Cell> lineOfCells(Cell from, Cell to);

// The cells of the drawing that the line from a to b (lattice cells, either may lie off the
// drawing) crosses, in order from a. Where both ends lie on the drawing these are exactly
// lineOfCells(from, to); otherwise the line is first cut at the border one cell around the
// drawing, and its cells off the drawing are left out.
std::vector<Cell> drawingCellsOfLine(Cell from, Cell to);

}  // namespace curedit
