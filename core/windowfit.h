#pragma once

#include "core/canvas.h"

namespace curedit {

// The arithmetic of the main window's client area: the canvas square at
// (Canvas::kOriginX, Canvas::kOriginY) and the palette column beside it. The column's
// controls are placed for the first size, kDesignWidth x kDesignHeight, where 32 cells of
// CanvasView::kDrawnCellSize fill the square; other sizes move the square by largestSquare and
// move and stretch the controls by placeInColumn. All sizes are logical pixels.
namespace windowfit {

inline constexpr int kDesignWidth = 1018;
inline constexpr int kDesignHeight = 736;
// Beside the square: its left margin, the gap before the column and the column itself.
inline constexpr int kBesideSquare = kDesignWidth - Canvas::kDefaultShown;
// Above and below the square.
inline constexpr int kAroundSquare = kDesignHeight - Canvas::kDefaultShown;

struct Extent {
    int width = 0;
    int height = 0;
    bool operator==(const Extent&) const = default;
};

// The largest cell size whose 32 cells fit the square that a client area of that size has
// room for; never below CanvasView::kMinCellSize nor above CanvasView::kMaxCellSize.
int largestCellSize(Extent client);

// The smallest client area in which every control of the column is whole and apart from the
// others, with room for cells of size 1.
Extent minimumClient();

// The client area a window first gets when room is what the screen offers it: the first size
// where it fits; else as high as there is room for, and no wider than its cells need.
Extent firstClient(Extent room);

// The square of the largest cells in a client area (edge 32 x largestCellSize): at
// (Canvas::kOriginX, Canvas::kOriginY) where the area is no larger than it and the column need;
// in a larger one, as a maximised window has, the square and the column together are centred
// across the area, and down it where it is higher than both.
PixelRect largestSquare(Extent client);

// Where a control placed at designed (in the first size's client area) goes in a client area
// of another size: the column keeps beside the square, at the first size's distance; where
// the area is lower than the first size, the gaps and the buttons below the palette give up
// height (down to a part of it) while the palette, the cell-size bar, the readout and the
// frame strip keep theirs.
PixelRect placeInColumn(const PixelRect& designed, Extent client);

}  // namespace windowfit
}  // namespace curedit
