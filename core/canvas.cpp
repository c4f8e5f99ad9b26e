#include "canvas.h"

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

namespace {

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
}

bool Canvas::frame(const EditorState& state) {
    Inputs now = inputsOf(state);
    if (composed_ && now == last_) return false;
    compose(state);
    return true;
}

Canvas::Inputs Canvas::inputsOf(const EditorState& state) {
    Inputs in;
    in.csize = state.csize;
    in.setb = state.setb;
    in.hotx = state.hotx;
    in.hoty = state.hoty;
    for (int c = 1; c <= kGridMax; ++c)
        for (int r = 1; r <= kGridMax; ++r) in.cellpic[c - 1][r - 1] = state.cellpic[c][r];
    return in;
}

void Canvas::compose(const EditorState& state) {
    const bool inRange = state.csize >= kMinCellSize && state.csize <= kMaxCellSize &&
                         state.hotx >= 0 && state.hotx < kGridMax && state.hoty >= 0 &&
                         state.hoty < kGridMax;
    if (standardSizes_ && inRange)
        composeByRows(state);
    else
        composeByBlits(state);
    last_ = inputsOf(state);
    composed_ = true;
}

// The composition as its definition states it, one block transfer after another.
void Canvas::composeByBlits(const EditorState& state) {
    const int s = state.csize;
    blit(backbuf_, 0, 0, bitmaps_.background, 0, 0, kShown, kShown, RasterOp::Copy);
    for (int c = 1; c <= kGridMax; ++c)
        for (int r = 1; r <= kGridMax; ++r)
            if (const Bitmap* pic = bitmaps_.byNumber(state.cellpic[c][r]))
                blit(backbuf_, s * (c - 1), s * (r - 1), *pic, 0, 0, s, s, RasterOp::Copy);
    blit(backbuf_, s * state.hotx, s * state.hoty, bitmaps_.markerMask, 0, 0, s, s, RasterOp::And);
    blit(backbuf_, s * state.hotx, s * state.hoty, bitmaps_.marker, 0, 0, s, s, RasterOp::Or);
    if (s >= 8 && state.setb) {
        for (int c = 1; c <= kGridMax; ++c)
            for (int r = 1; r <= kGridMax; ++r) {
                blit(backbuf_, s * (c - 1), s * (r - 1), bitmaps_.frameMask, 0, 0, s, s,
                     RasterOp::And);
                blit(backbuf_, s * (c - 1), s * (r - 1), bitmaps_.frameImage, 0, 0, s, s,
                     RasterOp::Or);
            }
    }
}

void Canvas::prepareTiles(int csize, bool grid) {
    if (tiles_.csize == csize && tiles_.grid == grid) return;
    const int s = csize;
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
    tiles_.csize = csize;
    tiles_.grid = grid;
}

void Canvas::composeCell(int column, int row, const EditorState& state, bool grid) {
    const int s = state.csize;
    const int x = s * column, y = s * row;
    // What lies under the cell when it holds no bitmap, or one smaller than the cell.
    blit(backbuf_, x, y, bitmaps_.background, x, y, s, s, RasterOp::Copy);
    if (const Bitmap* pic = bitmaps_.byNumber(state.cellpic[column + 1][row + 1]))
        blit(backbuf_, x, y, *pic, 0, 0, s, s, RasterOp::Copy);
    if (column == state.hotx && row == state.hoty) {
        blit(backbuf_, x, y, bitmaps_.markerMask, 0, 0, s, s, RasterOp::And);
        blit(backbuf_, x, y, bitmaps_.marker, 0, 0, s, s, RasterOp::Or);
    }
    if (grid) {
        blit(backbuf_, x, y, bitmaps_.frameMask, 0, 0, s, s, RasterOp::And);
        blit(backbuf_, x, y, bitmaps_.frameImage, 0, 0, s, s, RasterOp::Or);
    }
}

// The same picture as composeByBlits, built row by row. The cells do not overlap, so each
// cell's pixels depend on that cell alone: a cell of kind n is tile n, and a row of cells
// whose tiles all repeat their previous row repeats the previous canvas row. The few cells
// that are no plain cell kind, and the hotspot cell, are drawn over afterwards on their own.
void Canvas::composeByRows(const EditorState& state) {
    const int s = state.csize;
    const bool grid = s >= 8 && state.setb;
    prepareTiles(s, grid);

    const int covered = kGridMax * s;  // edge of the square the cells cover
    const std::size_t rowBytes = static_cast<std::size_t>(covered) * sizeof(std::uint32_t);
    bool special = false;  // some cell holds no plain cell kind
    for (int r = 0; r < kGridMax; ++r) {
        std::array<int, kGridMax> tile;
        unsigned kinds = 0;
        for (int c = 0; c < kGridMax; ++c) {
            const int pic = state.cellpic[c + 1][r + 1];
            const bool plain = pic >= 1 && pic <= 4;
            tile[static_cast<std::size_t>(c)] = plain ? pic - 1 : -1;
            if (plain) kinds |= 1u << (pic - 1);
            special = special || !plain;
        }
        for (int y = 0; y < s; ++y) {
            std::uint32_t* out = &backbuf_.at(0, r * s + y);
            bool repeat = y > 0;
            for (int n = 0; n < 4 && repeat; ++n)
                if (kinds & (1u << n))
                    repeat =
                        tiles_
                            .sameAsAbove[static_cast<std::size_t>(n)][static_cast<std::size_t>(y)];
            if (repeat) {
                std::memcpy(out, out - kWidth, rowBytes);
                continue;
            }
            for (int c = 0; c < kGridMax; ++c)
                if (const int n = tile[static_cast<std::size_t>(c)]; n >= 0)
                    std::memcpy(out + c * s, tiles_.row(n, y), s * sizeof(std::uint32_t));
        }
    }

    // The background around the cells.
    const Bitmap& bg = bitmaps_.background;
    const std::size_t restBytes =
        static_cast<std::size_t>(kShown - covered) * sizeof(std::uint32_t);
    if (restBytes > 0) {
        for (int y = 0; y < covered; ++y)
            std::memcpy(&backbuf_.at(covered, y),
                        &bg.pixels[static_cast<std::size_t>(y) * bg.width + covered], restBytes);
        for (int y = covered; y < kShown; ++y)
            std::memcpy(&backbuf_.at(0, y), &bg.pixels[static_cast<std::size_t>(y) * bg.width],
                        kShown * sizeof(std::uint32_t));
    }

    if (special)
        for (int c = 0; c < kGridMax; ++c)
            for (int r = 0; r < kGridMax; ++r) {
                const int pic = state.cellpic[c + 1][r + 1];
                if ((pic < 1 || pic > 4) && !(c == state.hotx && r == state.hoty))
                    composeCell(c, r, state, grid);
            }
    composeCell(state.hotx, state.hoty, state, grid);
}

}  // namespace curedit
