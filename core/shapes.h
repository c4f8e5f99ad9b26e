#pragma once

#include <vector>

#include "core/document.h"

namespace curedit {

// The shapes the drawing tools paint, as cells of the lattice: a shape whose corners lie off
// the drawing keeps its form, and its cells off the drawing are simply never painted.
// Corners may be given in any order; every function returns each cell once.

enum class Shape { Line, Rectangle, FilledRectangle, Ellipse, FilledEllipse };

// The border cells of the rectangle of cells with corners a and b: the cells of its first
// and last column and row.
std::vector<Cell> rectangleBorder(Cell a, Cell b);
// Every cell of that rectangle.
std::vector<Cell> filledRectangle(Cell a, Cell b);

// The ellipse inscribed in the rectangle of cells with corners a and b, drawn by the
// midpoint rule quadrant by quadrant: it touches all four sides of the rectangle, is
// symmetric about the rectangle's two middle lines, and is closed, each cell touching the
// next by a side or a corner. A rectangle one cell wide or high gives that line of cells.
std::vector<Cell> ellipseOutline(Cell a, Cell b);
// The outline and every cell of the rectangle whose centre lies strictly inside the
// ellipse that touches the rectangle's outer edges.
std::vector<Cell> filledEllipse(Cell a, Cell b);

// The cells of a shape from the press cell to the release cell: a line is Bresenham's
// between them (lines.h, lineOfCells), the other shapes take them as the corners.
std::vector<Cell> shapeCells(Shape shape, Cell from, Cell to);

// Where the release cell goes while the shape is constrained (Shift held): a line keeps to
// the nearest multiple of 45°, the other shapes to a square of the larger side, each on the
// side of `from` that `to` lies on.
Cell constrainedEnd(Shape shape, Cell from, Cell to);

// The drawing with the 4-connected region of cells of the kind of cell `at` repainted as
// kind; the hotspot stays. A cell off the drawing changes nothing.
Document floodFilled(const Document& document, Cell at, CellKind kind);

// The drawing with every transparent cell that touches a non-transparent one, by a side or a
// corner, painted as kind; the cells are judged as they were before any of them changed.
Document outlined(const Document& document, CellKind kind);

}  // namespace curedit
