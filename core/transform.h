#pragma once

#include "core/document.h"

namespace curedit {

// Whole-drawing transformations, each a new document made from the given one.
//
// The hotspot moves with the cell it lies on. A hotspot past 31, which a file may hold, is
// first limited to 0..31 (40 becomes 31), so every result has its hotspot on the drawing.

// Column c goes to column 31 - c.
Document mirrorLeftRight(const Document& document);
// Row r goes to row 31 - r.
Document mirrorTopBottom(const Document& document);
// A quarter turn clockwise: the top row becomes the right column, (c, r) goes to (31 - r, c).
Document rotateClockwise(const Document& document);
// A quarter turn counter-clockwise: the top row becomes the left column, (c, r) goes to
// (r, 31 - c).
Document rotateCounterClockwise(const Document& document);

// One cell in the named direction; what leaves one edge comes back at the opposite one.
Document shiftLeft(const Document& document);
Document shiftRight(const Document& document);
Document shiftUp(const Document& document);
Document shiftDown(const Document& document);

// Black cells become white and white ones black; transparent and inverse cells stay.
// The hotspot stays where it is (limited to 0..31).
Document swapBlackAndWhite(const Document& document);
// Every cell transparent; the hotspot stays where it is (limited to 0..31).
Document clear(const Document& document);

}  // namespace curedit
