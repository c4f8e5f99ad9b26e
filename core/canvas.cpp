#include "canvas.h"

#include <algorithm>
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

Canvas::Canvas(BuiltinBitmaps bitmaps) : bitmaps_(std::move(bitmaps)), backbuf_(kWidth, kHeight) {}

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
    last_ = inputsOf(state);
    composed_ = true;
}

}  // namespace curedit
