#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "editorstate.h"

namespace curedit {

// A plain RGB32 raster: pixel (x, y) is pixels[y * width + x], rows top to bottom, each
// pixel 0xFFRRGGBB, the memory layout of QImage::Format_RGB32. The top byte is always 0xFF.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

constexpr std::uint32_t rgb(int r, int g, int b) {
    return 0xFF000000u | (std::uint32_t(r & 0xFF) << 16) | (std::uint32_t(g & 0xFF) << 8) |
           std::uint32_t(b & 0xFF);
}

// Raster operations, per pixel and per 8-bit colour channel.
enum class RasterOp {
    Copy,  // destination = source
    And,   // destination = source AND destination
    Or,    // destination = source OR destination
};

// Combines the w x h block of src whose top-left corner is (sx, sy) into dst at (dx, dy).
// The block is clipped to both bitmaps; pixels outside either are left alone.
void blit(Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy, int w, int h,
          RasterOp op);

// The built-in bitmaps, known by number:
//   1..4  22 x 22 cell bitmaps (black, white, red = transparent, green = inverse)
//   5     704 x 704 canvas background
//   100   22 x 22 hotspot marker,     101 its mask
//   102   73 x 73 hotspot picture of the palette
//   200   30 x 30 grid cell frame,    201 its mask
struct BuiltinBitmaps {
    static constexpr std::array<int, 10> kNumbers{1, 2, 3, 4, 5, 100, 101, 102, 200, 201};

    // The bitmap of that number, or nullptr for a number that is not built in.
    const Bitmap* byNumber(int number) const;
    Bitmap* byNumber(int number);

    std::array<Bitmap, 4> cell;  // cell[n - 1] is bitmap n
    Bitmap background;           // 5
    Bitmap marker;               // 100
    Bitmap markerMask;           // 101
    Bitmap toolPicture;          // 102
    Bitmap frameImage;           // 200
    Bitmap frameMask;            // 201
};

// The off-screen canvas and its composition.
class Canvas {
  public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr int kShown = 704;   // the top-left kShown x kShown square goes to the window
    static constexpr int kOriginX = 10;  // where that square goes in the window
    static constexpr int kOriginY = 10;

    explicit Canvas(BuiltinBitmaps bitmaps);

    // Composes background, cells, hotspot marker and grid overlay into backbuf, exactly as
    // copying the bitmaps one by one in that order would. Returns false, without touching
    // backbuf, when nothing the picture depends on changed since the last call.
    bool frame(const EditorState& state);

    // Composes unconditionally, as the first call of frame would.
    void compose(const EditorState& state);

    const Bitmap& backbuf() const { return backbuf_; }
    const BuiltinBitmaps& bitmaps() const { return bitmaps_; }

  private:
    // Everything the picture depends on; frame compares it with the last composed one.
    struct Inputs {
        int csize = 0;
        bool setb = false;
        int hotx = 0;
        int hoty = 0;
        std::array<std::array<std::uint8_t, kGridMax>, kGridMax> cellpic{};  // [c - 1][r - 1]
        bool operator==(const Inputs&) const = default;
    };
    static Inputs inputsOf(const EditorState& state);

    // The four cell bitmaps' top-left csize x csize squares, each with the grid frame already
    // drawn over it when the grid shows: a cell of kind n is then one copy of tile n.
    struct Tiles {
        int csize = 0;  // 0: not prepared yet
        bool grid = false;
        std::array<std::uint32_t, 4 * kMaxCellSize * kMaxCellSize> pixels{};
        // sameAsAbove[n][y]: row y of tile n equals its row y - 1.
        std::array<std::array<bool, kMaxCellSize>, 4> sameAsAbove{};
        std::uint32_t* row(int tile, int y) { return &pixels[offset(tile, y)]; }
        const std::uint32_t* row(int tile, int y) const { return &pixels[offset(tile, y)]; }
        static std::size_t offset(int tile, int y) {
            return static_cast<std::size_t>((tile * kMaxCellSize + y) * kMaxCellSize);
        }
    };

    void composeByBlits(const EditorState& state);
    void composeByRows(const EditorState& state);
    void prepareTiles(int csize, bool grid);
    // One cell (0-based column and row) exactly as the blit-by-blit order draws it.
    void composeCell(int column, int row, const EditorState& state, bool grid);

    BuiltinBitmaps bitmaps_;
    Bitmap backbuf_;
    Inputs last_;
    bool composed_ = false;       // backbuf holds a composed picture of last_
    bool standardSizes_ = false;  // every bitmap at least as large as composing by rows assumes
    Tiles tiles_;
};

}  // namespace curedit
