#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/cellkind.h"
#include "core/cursor.h"
#include "core/document.h"
#include "core/pixels.h"

namespace curedit {

// The drawing as a screen shows it: every pixel is given in Bitmap's format (0xFFRRGGBB),
// every rectangle (PixelRect, pixels.h) in pixels of the bitmap it refers to.

// The backgrounds made here; a line of text is drawn by the UI, which has the fonts, and
// comes in as a ready Bitmap.
enum class BackgroundKind {
    White,     // #FFFFFF
    Black,     // #000000
    Grey,      // #808080
    Checker,   // one-pixel checker: black where x + y is even, white elsewhere
    Gradient,  // horizontal: R = 255 * x / (width - 1) rounded down, G = 128, B = 255 - R
};

// A width x height background of that kind (both at least 1).
Bitmap makeBackground(BackgroundKind kind, int width, int height);

// The largest scale: each cell at most this many pixels wide. At scale n every cell of the
// drawing is n x n pixels, no smoothing, each pixel screenPixel of the background's pixel
// beneath it. The hotspot is never drawn.
inline constexpr int kMaxPreviewScale = 8;

// The cells (as a rectangle of columns and rows) where two drawings differ; empty when their
// cells are all alike. The hotspot is not compared.
PixelRect changedCells(const Document& before, const Document& after);

// What an animation shows some time after it started, going round and round: the frame,
// and the milliseconds until the next one (at least 1). Each frame shows for its own
// milliseconds; a cursor of one frame shows it for ever (msLeft 0).
struct AnimationMoment {
    std::size_t frame = 0;
    int msLeft = 0;
    bool operator==(const AnimationMoment&) const = default;
};
AnimationMoment animationAt(const Cursor& cursor, std::int64_t ms);

// Pictures of the drawing at one scale over several backgrounds of the drawing's size, kept
// up to date together by redrawing only the cells that change.
class PreviewRow {
  public:
    // Each background is (32 * scale) x (32 * scale), scale 1..kMaxPreviewScale; the pictures
    // start as the empty drawing, which is their backgrounds.
    PreviewRow(int scale, std::vector<Bitmap> backgrounds);

    // Shows document; returns the pixels that changed, the same in every picture (empty
    // when none did).
    PixelRect setDocument(const Document& document);
    // Puts the drawing over another background at index, of the same size as the one it
    // replaces (a text in another language, say); that whole picture changes.
    void setBackground(std::size_t index, Bitmap background);

    std::size_t size() const { return pictures_.size(); }
    const Bitmap& picture(std::size_t index) const { return pictures_[index]; }
    int scale() const { return scale_; }

  private:
    int scale_;
    std::vector<Bitmap> backgrounds_;
    std::vector<int> periods_;  // every how many rows each background's rows repeat
    std::vector<Bitmap> pictures_;
    std::vector<std::uint32_t> sprite_;  // the drawing's masks spread out to pixels
    Document shown_;
};

// The rectangles one change of a TryOnArea repainted: at most two, none empty, all inside
// the area.
struct Damage {
    std::array<PixelRect, 2> rects{};
    int count = 0;

    void add(PixelRect rect) {
        if (!rect.empty()) rects[static_cast<std::size_t>(count++)] = rect;
    }
    const PixelRect* begin() const { return rects.data(); }
    const PixelRect* end() const { return rects.data() + count; }
};

// The try-on area: a background with the drawing drawn where the pointer is and a mark where
// it was last clicked. Each change redraws only the pixels it touches, from the background
// up, and says which they were; the cursor and the mark are clipped to the area.
class TryOnArea {
  public:
    // The click mark: the clicked pixel and an arm on each of its four sides, from kMarkGap
    // to kMarkReach pixels away. Its nearest neighbours stay free, so the pixel stands out.
    static constexpr int kMarkGap = 2;
    static constexpr int kMarkReach = 6;
    static constexpr bool isMarkPixel(int dx, int dy) {
        const int distance = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
        return (dx == 0 || dy == 0) &&
               (distance == 0 || (distance >= kMarkGap && distance <= kMarkReach));
    }
    static constexpr std::uint32_t kMarkColour = rgb(255, 0, 0);

    // The drawing at scale (1..kMaxPreviewScale); the area is the background's size.
    explicit TryOnArea(Bitmap background, int scale = 1);

    // The pointer is at (x, y): the drawing is drawn with its hotspot cell's top-left pixel
    // there, that is with its own pixel (scale * hotspot x, scale * hotspot y) on (x, y).
    Damage moveTo(int x, int y);
    // The pointer has left: the drawing goes.
    Damage leave();
    // A click at (x, y): the mark moves there and stays until the next click.
    Damage click(int x, int y);
    // The drawing changed: only the cells that changed are redrawn, or the whole cursor
    // when the hotspot moved it.
    Damage setDocument(const Document& document);
    // Another background of the same size as the area: the drawing and the mark stay where
    // they are, and the whole picture changes.
    void setBackground(Bitmap background);

    const Bitmap& picture() const { return picture_; }
    const Bitmap& background() const { return background_; }

  private:
    struct Point {
        int x = 0;
        int y = 0;
    };

    // Where the drawing lies with the pointer at its place, unclipped.
    PixelRect cursorRect() const;
    static PixelRect markRect(Point mark);
    // Redraws those pixels from the background up and reports them.
    Damage recompose(PixelRect first, PixelRect second = {});
    void recomposeRect(PixelRect rect);

    Bitmap background_;
    Bitmap picture_;
    int scale_;
    Document document_;
    // The drawing's masks spread out to pixels: a move only combines them with the background.
    std::vector<std::uint32_t> sprite_;
    std::optional<Point> pointer_;
    std::optional<Point> mark_;
};

}  // namespace curedit
