#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/document.h"
#include "core/pixels.h"

namespace curedit {

// The built-in bitmaps, each a file res/bitmap<number>.bmp; kBuiltinBitmaps below says which
// member holds which number and the size each must have.
struct BuiltinBitmaps {
    // The bitmap of that number, or nullptr for a number that is not built in.
    const Bitmap* byNumber(int number) const;
    Bitmap* byNumber(int number);

    std::array<Bitmap, 4> cell;  // black, white, red = transparent, green = inverse
    Bitmap background;           // the canvas behind the cells
    Bitmap marker;               // the hotspot's mark over its cell
    Bitmap markerMask;           // what of the cell the mark leaves
    Bitmap toolPicture;          // the hotspot tool's picture in the palette
    Bitmap frameImage;           // the grid's frame round a cell
    Bitmap frameMask;            // what of the cell the frame leaves
};

struct BuiltinBitmapInfo {
    int number;  // the file's number, res/bitmap<number>.bmp
    Bitmap& (*member)(BuiltinBitmaps&);
    int width;  // the size the file must have; the canvas copies fixed blocks out of it
    int height;
};

// The one list of the built-in bitmaps: their loaders and the tests read it, and the build
// takes every res/bitmap<n>.bmp there is, which a test holds to these rows.
inline constexpr std::array<BuiltinBitmapInfo, 10> kBuiltinBitmaps{{
    {1, [](BuiltinBitmaps& b) -> Bitmap& { return b.cell[0]; }, 22, 22},
    {2, [](BuiltinBitmaps& b) -> Bitmap& { return b.cell[1]; }, 22, 22},
    {3, [](BuiltinBitmaps& b) -> Bitmap& { return b.cell[2]; }, 22, 22},
    {4, [](BuiltinBitmaps& b) -> Bitmap& { return b.cell[3]; }, 22, 22},
    {5, [](BuiltinBitmaps& b) -> Bitmap& { return b.background; }, 704, 704},
    {100, [](BuiltinBitmaps& b) -> Bitmap& { return b.marker; }, 22, 22},
    {101, [](BuiltinBitmaps& b) -> Bitmap& { return b.markerMask; }, 22, 22},
    {102, [](BuiltinBitmaps& b) -> Bitmap& { return b.toolPicture; }, 73, 73},
    {200, [](BuiltinBitmaps& b) -> Bitmap& { return b.frameImage; }, 30, 30},
    {201, [](BuiltinBitmaps& b) -> Bitmap& { return b.frameMask; }, 30, 30},
}};

// How the drawing is shown: the edge of one cell in backbuf pixels, and whether the grid
// overlay is asked for. The grid shows only from kMinGridCellSize up. The built-in bitmaps
// are drawn for cells of kDrawnCellSize; larger cells, up to kMaxCellSize, show them
// enlarged (Canvas::frame says how).
struct CanvasView {
    static constexpr int kMinCellSize = 1;
    static constexpr int kDrawnCellSize = 22;
    static constexpr int kMaxCellSize = 64;
    static constexpr int kMinGridCellSize = 8;
    // Up to this size a cell shows the middle of the hotspot marker rather than its corner,
    // which would be a few pixels of one diagonal.
    static constexpr int kMaxSmallMarkCellSize = 7;

    int cellSize = 22;
    bool grid = true;

    bool showsGrid() const { return grid && cellSize >= kMinGridCellSize; }
    bool operator==(const CanvasView&) const = default;
};

// The hotspot marker's block for a cell of cellSize, from (offset, offset) of bitmaps 100 and
// 101: their top-left corner, or their middle for cells up to kMaxSmallMarkCellSize.
int markerOffset(int cellSize);

// The cellSize x cellSize block of a bitmap that a cell larger than kDrawnCellSize shows:
// its top-left kDrawnCellSize square with the last row and column repeated, or, for the
// hotspot marker (enlarge true), that square enlarged, each pixel of the block showing pixel
// (x * kDrawnCellSize / cellSize, y * kDrawnCellSize / cellSize). Taken within the bitmap
// where it is smaller.
Bitmap enlargedBlock(const Bitmap& bitmap, int cellSize, bool enlarge);

// The off-screen canvas and its composition. backbuf is the square the window shows, its
// edge the one given: 32 cells of the largest size the window has room for.
class Canvas {
  public:
    static constexpr int kDefaultShown = 704;  // 32 cells of kDrawnCellSize
    static constexpr int kOriginX = 10;        // where the square goes in the window
    static constexpr int kOriginY = 10;

    explicit Canvas(BuiltinBitmaps bitmaps, int shown = kDefaultShown);

    // The edge of backbuf; setShown makes it edge x edge (at least 1), and the next frame
    // composes everything.
    int shown() const { return backbuf_.width; }
    void setShown(int edge);

    // Brings backbuf up to the picture of document shown as view and returns the rectangle
    // of backbuf that changed, empty when nothing did. The picture is that of copying the
    // bitmaps one by one: the background, each cell's bitmap (cellKindInfo(kind).bitmap)
    // at (cellSize * column, cellSize * row), the hotspot marker through its mask at the
    // hotspot's cell, and the grid frame through its mask over every cell when the grid
    // shows; every block cellSize x cellSize from the bitmap's top-left corner, the marker's
    // from markerOffset(cellSize). Cells larger than kDrawnCellSize copy enlargedBlock of each
    // bitmap instead, when the bitmaps have their built-in sizes. A square larger than the
    // background shows the background with its last row and column repeated.
    // The first call, and any call with a view that looks different (another cell size, or
    // the grid shown where it was not or the other way round), composes everything.
    // Otherwise only the squares of the cells that changed, and of the old and the new
    // hotspot, are composed again.
    //
    // With under (another frame, shown faintly beneath), each transparent cell of document
    // whose cell in under is not transparent shows its cell bitmap made faint right after it
    // is copied, before the marker and the grid: every pixel p becomes, per colour channel,
    // (3 * p + screenPixel(under's kind, p)) / 4 rounded down. Without it the picture is
    // exactly the one above.
    PixelRect frame(const Document& document, const CanvasView& view,
                    const Document* under = nullptr);

    // Composes everything unconditionally; a following frame with the same document, view
    // and under changes nothing.
    void compose(const Document& document, const CanvasView& view, const Document* under = nullptr);

    const Bitmap& backbuf() const { return backbuf_; }
    const BuiltinBitmaps& bitmaps() const { return bitmaps_; }

  private:
    static constexpr int kMaxCellSize = CanvasView::kMaxCellSize;

    // The bitmaps a cell of one size copies its blocks from.
    struct Sources {
        std::array<const Bitmap*, 4> cell{};
        const Bitmap* marker = nullptr;
        const Bitmap* markerMask = nullptr;
        int markerOffset = 0;
        const Bitmap* frameImage = nullptr;
        const Bitmap* frameMask = nullptr;
    };
    // The enlarged blocks for one cell size above kDrawnCellSize.
    struct Enlarged {
        int cellSize = 0;  // 0: none yet
        std::array<Bitmap, 4> cell;
        Bitmap marker, markerMask, frameImage, frameMask;
    };
    Sources sourcesFor(int cellSize);

    // The four cell bitmaps' top-left cellSize x cellSize squares, each with the grid frame already
    // drawn over it when the grid shows: a cell of bitmap n is then one copy of tile n - 1.
    // Then the transparent cell's made faint by black, white and inverse beneath.
    static constexpr int kFaintTiles = 4;
    static constexpr int kTileCount = 7;
    struct Tiles {
        int cellSize = 0;  // 0: not prepared yet
        bool grid = false;
        std::array<std::uint32_t, kTileCount * kMaxCellSize * kMaxCellSize> pixels{};
        // sameAsAbove[n][y]: row y of tile n equals its row y - 1.
        std::array<std::array<bool, kMaxCellSize>, kTileCount> sameAsAbove{};
        std::uint32_t* row(int tile, int y) { return &pixels[offset(tile, y)]; }
        const std::uint32_t* row(int tile, int y) const { return &pixels[offset(tile, y)]; }
        static std::size_t offset(int tile, int y) {
            return static_cast<std::size_t>((tile * kMaxCellSize + y) * kMaxCellSize);
        }
    };

    // Whether view can be composed from tiles and cell by cell: every bitmap at least as
    // large as that assumes, and a cell size the tiles hold whose cells fit the square.
    bool byTiles(const CanvasView& view) const;
    // frame's work when only the drawing may have changed and byTiles(view) holds.
    PixelRect composeChanges(const Document& document, const CanvasView& view,
                             const Document* under);
    void composeByBlits(const Document& document, const CanvasView& view);
    void composeByRows(const Document& document, const CanvasView& view);
    // The tile a cell shows: its kind's, or for a transparent cell over a drawn one of the
    // frame beneath, one of the faint tiles kFaintTiles.. (black, white, inverse beneath).
    int tileAt(const Document& document, const Document* under, int column, int row) const;
    const Document* lastUnder() const { return hasUnder_ ? &lastUnder_ : nullptr; }
    void prepareTiles(const CanvasView& view);
    // Composes again the cellSize x cellSize square at (cellSize * column, cellSize * row),
    // a cell's or, for a hotspot past the drawing, one beside the cells, over a picture that
    // is composed everywhere else. byTiles(view) must hold.
    void composeSquare(int column, int row, const Document& document, const CanvasView& view);
    // The pixels composeSquare can change there.
    PixelRect squareTouched(int column, int row, int cellSize) const;
    PixelRect whole() const { return {0, 0, shown(), shown()}; }

    BuiltinBitmaps bitmaps_;
    Bitmap backdrop_;  // the background as large as the square, where it is smaller
    Enlarged enlarged_;
    Bitmap backbuf_;
    Document last_;       // what backbuf shows, once composed_
    Document lastUnder_;  // the frame shown beneath it, where hasUnder_
    bool hasUnder_ = false;
    const Document* under_ = nullptr;  // the frame beneath during one composition
    CanvasView lastView_;
    bool composed_ = false;
    bool standardSizes_ = false;   // cells, marker and frame at least kDrawnCellSize square
    bool backgroundFits_ = false;  // the background covers the square
    Tiles tiles_;
    // backgroundSameAsAbove_[y]: the background's row y equals its row y - 1 over the shown
    // square's width; found when first needed (empty until then), with backgroundFits_ only.
    std::vector<bool> backgroundSameAsAbove_;
    void findRepeatedBackgroundRows();
    const Bitmap& background() const {
        return backdrop_.width > 0 ? backdrop_ : bitmaps_.background;
    }
};

}  // namespace curedit
