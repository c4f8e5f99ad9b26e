#include "core/canvas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace curedit {

void blit(Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy, int w, int h,
          RasterOp op) {
    // Clip the block against the source, then against the destination, moving both corners
    // together so that the pixels that remain keep their pairing.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    w = std::min({w, src.width - sx, dst.width - dx});
    h = std::min({h, src.height - sy, dst.height - dy});
    if (w <= 0 || h <= 0) return;

    for (int y = 0; y < h; ++y) {
        const std::uint32_t* from = &src.pixels[static_cast<std::size_t>(sy + y) * src.width + sx];
        std::uint32_t* to = &dst.pixels[static_cast<std::size_t>(dy + y) * dst.width + dx];
        switch (op) {
            case RasterOp::Copy:
                std::copy(from, from + w, to);
                break;
            case RasterOp::And:
                for (int x = 0; x < w; ++x) to[x] &= from[x];
                break;
            case RasterOp::Or:
                for (int x = 0; x < w; ++x) to[x] |= from[x];
                break;
        }
    }
}

const Bitmap* BuiltinBitmaps::byNumber(int number) const {
    return const_cast<BuiltinBitmaps*>(this)->byNumber(number);
}

Bitmap* BuiltinBitmaps::byNumber(int number) {
    switch (number) {
        case 1:
        case 2:
        case 3:
        case 4:
            return &cell[static_cast<std::size_t>(number - 1)];
        case 5:
            return &background;
        case 100:
            return &marker;
        case 101:
            return &markerMask;
        case 102:
            return &toolPicture;
        case 200:
            return &frameImage;
        case 201:
            return &frameMask;
        default:
            return nullptr;
    }
}

PixelRect PixelRect::intersected(const PixelRect& other) const {
    const int left = std::max(x, other.x), top = std::max(y, other.y);
    const int right = std::min(x + width, other.x + other.width);
    const int bottom = std::min(y + height, other.y + other.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

PixelRect PixelRect::united(const PixelRect& other) const {
    if (other.empty()) return empty() ? PixelRect{} : *this;
    if (empty()) return other;
    const int left = std::min(x, other.x), top = std::min(y, other.y);
    const int right = std::max(x + width, other.x + other.width);
    const int bottom = std::max(y + height, other.y + other.height);
    return {left, top, right - left, bottom - top};
}

namespace {

constexpr PixelRect kWhole{0, 0, Canvas::kWidth, Canvas::kHeight};
constexpr PixelRect kShownSquare{0, 0, Canvas::kShown, Canvas::kShown};

// The tile, and cell bitmap less one, that shows each cell kind, indexed by the kind's value.
constexpr std::array<int, 4> kTileOfKind = [] {
    std::array<int, 4> tile{};
    for (const CellKindInfo& info : kCellKinds)
        tile[static_cast<std::size_t>(info.kind)] = info.bitmap - 1;
    return tile;
}();

int tileOf(CellKind kind) { return kTileOfKind[static_cast<std::size_t>(kind)]; }

bool atLeast(const Bitmap& b, int w, int h) {
    return b.width >= w && b.height >= h &&
           b.pixels.size() == static_cast<std::size_t>(b.width) * b.height;
}

}  // namespace

Canvas::Canvas(BuiltinBitmaps bitmaps) : bitmaps_(std::move(bitmaps)), backbuf_(kWidth, kHeight) {
    const BuiltinBitmaps& b = bitmaps_;
    standardSizes_ = atLeast(b.background, kShown, kShown) &&
                     atLeast(b.marker, kMaxCellSize, kMaxCellSize) &&
                     atLeast(b.markerMask, kMaxCellSize, kMaxCellSize) &&
                     atLeast(b.frameImage, kMaxCellSize, kMaxCellSize) &&
                     atLeast(b.frameMask, kMaxCellSize, kMaxCellSize);
    for (const Bitmap& cell : b.cell)
        standardSizes_ = standardSizes_ && atLeast(cell, kMaxCellSize, kMaxCellSize);
    if (!standardSizes_) return;
    for (int y = 1; y < kShown; ++y) {
        const std::uint32_t* row =
            &b.background.pixels[static_cast<std::size_t>(y) * b.background.width];
        backgroundSameAsAbove_[static_cast<std::size_t>(y)] =
            std::equal(row, row + kShown, row - b.background.width);
    }
}

bool Canvas::byTiles(const CanvasView& view) const {
    return standardSizes_ && view.cellSize >= CanvasView::kMinCellSize &&
           view.cellSize <= kMaxCellSize;
}

PixelRect Canvas::frame(const Document& document, const CanvasView& view) {
    const int s = view.cellSize;
    const bool looksSame =
        composed_ && s == lastView_.cellSize && view.showsGrid() == lastView_.showsGrid();
    if (looksSame && byTiles(view)) return composeChanges(document, view);
    if (looksSame && document == last_) return {};
    compose(document, view);
    const Hotspot hot = document.hotspot();
    const PixelRect cells{0, 0, kCursorSize * s, kCursorSize * s};
    return kShownSquare.united(cells).intersected(kWhole).united(
        squareTouched(hot.x, hot.y, hot, s));
}

PixelRect Canvas::composeChanges(const Document& document, const CanvasView& view) {
    // Squares of the cell lattice, within the drawing or not.
    std::array<Cell, kCursorSize * kCursorSize + 2> squares;
    std::size_t n = 0;
    for (int row = 0; row < kCursorSize; ++row) {
        // Whole rows first: a loop without branches the compiler turns into a few vector
        // compares, so that an unchanged drawing costs next to nothing.
        unsigned differs = 0;
        for (int column = 0; column < kCursorSize; ++column)
            differs |= static_cast<unsigned>(document.cell(column, row)) ^
                       static_cast<unsigned>(last_.cell(column, row));
        if (differs == 0) continue;
        for (int column = 0; column < kCursorSize; ++column)
            if (document.cell(column, row) != last_.cell(column, row)) squares[n++] = {column, row};
    }
    const Hotspot was = last_.hotspot(), now = document.hotspot();
    if (was != now) {
        squares[n++] = {was.x, was.y};
        squares[n++] = {now.x, now.y};
    }
    if (n == 0) return {};

    // Square by square costs more than the whole composition well before every cell changed.
    const bool many = n > kCursorSize * kCursorSize / 4;
    if (many) {
        compose(document, view);
    } else {
        prepareTiles(view);
        last_ = document;
    }
    const int s = view.cellSize;
    PixelRect changed;
    for (std::size_t i = 0; i < n; ++i) {
        const Cell sq = squares[i];
        if (!many) composeSquare(sq.column, sq.row, document, view);
        changed = changed.united(squareTouched(sq.column, sq.row, now, s));
    }
    return changed;
}

PixelRect Canvas::squareTouched(int column, int row, Hotspot hotspot, int cellSize) {
    // Only the marker is drawn outside the shown square.
    const bool marker = hotspot == Hotspot{column, row};
    return PixelRect{cellSize * column, cellSize * row, cellSize, cellSize}.intersected(
        marker ? kWhole : kShownSquare);
}

void Canvas::compose(const Document& document, const CanvasView& view) {
    if (byTiles(view))
        composeByRows(document, view);
    else
        composeByBlits(document, view);
    last_ = document;
    lastView_ = view;
    composed_ = true;
}

// The composition as its definition states it, one block transfer after another.
void Canvas::composeByBlits(const Document& document, const CanvasView& view) {
    const int s = view.cellSize;
    blit(backbuf_, 0, 0, bitmaps_.background, 0, 0, kShown, kShown, RasterOp::Copy);
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r)
            blit(backbuf_, s * c, s * r,
                 bitmaps_.cell[static_cast<std::size_t>(tileOf(document.cell(c, r)))], 0, 0, s, s,
                 RasterOp::Copy);
    const Hotspot hot = document.hotspot();
    blit(backbuf_, s * hot.x, s * hot.y, bitmaps_.markerMask, 0, 0, s, s, RasterOp::And);
    blit(backbuf_, s * hot.x, s * hot.y, bitmaps_.marker, 0, 0, s, s, RasterOp::Or);
    if (view.showsGrid()) {
        for (int c = 0; c < kCursorSize; ++c)
            for (int r = 0; r < kCursorSize; ++r) {
                blit(backbuf_, s * c, s * r, bitmaps_.frameMask, 0, 0, s, s, RasterOp::And);
                blit(backbuf_, s * c, s * r, bitmaps_.frameImage, 0, 0, s, s, RasterOp::Or);
            }
    }
}

void Canvas::prepareTiles(const CanvasView& view) {
    const int s = view.cellSize;
    const bool grid = view.showsGrid();
    if (tiles_.cellSize == s && tiles_.grid == grid) return;
    for (int n = 0; n < 4; ++n) {
        Bitmap tile(s, s);
        blit(tile, 0, 0, bitmaps_.cell[static_cast<std::size_t>(n)], 0, 0, s, s, RasterOp::Copy);
        if (grid) {
            blit(tile, 0, 0, bitmaps_.frameMask, 0, 0, s, s, RasterOp::And);
            blit(tile, 0, 0, bitmaps_.frameImage, 0, 0, s, s, RasterOp::Or);
        }
        auto& same = tiles_.sameAsAbove[static_cast<std::size_t>(n)];
        for (int y = 0; y < s; ++y) {
            std::uint32_t* to = tiles_.row(n, y);
            std::copy_n(&tile.pixels[static_cast<std::size_t>(y) * s], s, to);
            same[static_cast<std::size_t>(y)] =
                y > 0 && std::equal(to, to + s, tiles_.row(n, y - 1));
        }
    }
    tiles_.cellSize = s;
    tiles_.grid = grid;
}

void Canvas::composeSquare(int column, int row, const Document& document, const CanvasView& view) {
    const int s = view.cellSize;
    const int x = s * column, y = s * row;
    const bool cell = Document::contains(column, row);
    const bool hot = document.hotspot() == Hotspot{column, row};
    if (cell) {
        const int tile = tileOf(document.cell(column, row));
        if (!hot) {
            for (int i = 0; i < s; ++i)
                std::memcpy(&backbuf_.at(x, y + i), tiles_.row(tile, i), s * sizeof(std::uint32_t));
            return;
        }
        blit(backbuf_, x, y, bitmaps_.cell[static_cast<std::size_t>(tile)], 0, 0, s, s,
             RasterOp::Copy);
    } else {
        // Beside the cells lies the background, and only within the shown square.
        const PixelRect under = PixelRect{x, y, s, s}.intersected(kShownSquare);
        blit(backbuf_, under.x, under.y, bitmaps_.background, under.x, under.y, under.width,
             under.height, RasterOp::Copy);
    }
    if (hot) {
        blit(backbuf_, x, y, bitmaps_.markerMask, 0, 0, s, s, RasterOp::And);
        blit(backbuf_, x, y, bitmaps_.marker, 0, 0, s, s, RasterOp::Or);
    }
    if (cell && view.showsGrid()) {
        blit(backbuf_, x, y, bitmaps_.frameMask, 0, 0, s, s, RasterOp::And);
        blit(backbuf_, x, y, bitmaps_.frameImage, 0, 0, s, s, RasterOp::Or);
    }
}

// The same picture as composeByBlits, built row by row. The cells do not overlap, so each
// cell's pixels depend on that cell alone: a cell of kind k is tile tileOf(k), and a row of
// cells whose tiles all repeat their previous row repeats the previous canvas row. The
// hotspot's square is drawn over afterwards on its own.
void Canvas::composeByRows(const Document& document, const CanvasView& view) {
    const int s = view.cellSize;
    prepareTiles(view);

    const int covered = kCursorSize * s;  // edge of the square the cells cover
    const std::size_t cellBytes = static_cast<std::size_t>(covered) * sizeof(std::uint32_t);
    const std::size_t restBytes =
        static_cast<std::size_t>(kShown - covered) * sizeof(std::uint32_t);
    // kShown pixels, but not as a constant: GCC copies a constant size inline (rep movsq),
    // which takes longer for these rows than the C library's memcpy.
    const std::size_t shownBytes = cellBytes + restBytes;
    const Bitmap& bg = bitmaps_.background;
    auto bgRow = [&bg](int y) { return &bg.pixels[static_cast<std::size_t>(y) * bg.width]; };
    // Where the background repeats its row above, so does the canvas beside the cells.
    auto bgRepeats = [this](int y) { return y > 0 && backgroundSameAsAbove_[y]; };

    for (int r = 0; r < kCursorSize; ++r) {
        std::array<int, kCursorSize> tile;
        unsigned tiles = 0;
        for (int c = 0; c < kCursorSize; ++c) {
            const int n = tileOf(document.cell(c, r));
            tile[static_cast<std::size_t>(c)] = n;
            tiles |= 1u << n;
        }
        for (int y = 0; y < s; ++y) {
            const int at = r * s + y;
            std::uint32_t* out = &backbuf_.at(0, at);
            bool repeat = y > 0;
            for (int n = 0; n < 4 && repeat; ++n)
                if (tiles & (1u << n))
                    repeat =
                        tiles_
                            .sameAsAbove[static_cast<std::size_t>(n)][static_cast<std::size_t>(y)];
            // Beside the cells, nothing, or the background repeating its row above.
            const bool beside = restBytes == 0 || bgRepeats(at);
            if (repeat && beside) {
                std::memcpy(out, out - kWidth, shownBytes);
                continue;
            }
            if (repeat)
                std::memcpy(out, out - kWidth, cellBytes);
            else
                for (int c = 0; c < kCursorSize; ++c)
                    std::memcpy(out + c * s, tiles_.row(tile[static_cast<std::size_t>(c)], y),
                                s * sizeof(std::uint32_t));
            if (restBytes > 0)
                std::memcpy(out + covered, (beside ? out - kWidth : bgRow(at)) + covered,
                            restBytes);
        }
    }
    // Below the cells, the background.
    for (int y = covered; y < kShown; ++y) {
        std::uint32_t* out = &backbuf_.at(0, y);
        std::memcpy(out, y > covered && bgRepeats(y) ? out - kWidth : bgRow(y), shownBytes);
    }

    const Hotspot hot = document.hotspot();
    composeSquare(hot.x, hot.y, document, view);
}

}  // namespace curedit
