/*
 * Gives a buffer its own copy of wrapped pixels, combines blocks of bitmaps, and computes the
 * overlap and the enclosing rectangle of two areas. blit clips first and touches pixels
 * afterwards, so a destination over wrapped pixels is copied only when something is to be written.
 */
#include "core/pixels.h"

#include <algorithm>

namespace curedit {

void PixelBuffer::copyWrapped() {
    // The copy must come before the pointer is cleared, since it reads through it.
    own_.assign(wrapped_, wrapped_ + wrappedCount_);
    wrapped_ = nullptr;
    wrappedCount_ = 0;
}

bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
    // Read through const references, so comparing leaves wrapped pixels wrapped; buffers of
    // different sizes are unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void blit(Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy, int w, int h,
          RasterOp op) {
    // Clip the block against the source, then against the destination, moving both corners
    // together so that the pixels that remain keep their pairing.
    if (sx < 0) {
        // sx is negative here: sx = -3, w = 10, dx = 5 become sx = 0, w = 7, dx = 8.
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
    // A corner past the right or bottom edge makes the size negative, which the test below
    // catches.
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

PixelRect PixelRect::intersected(const PixelRect& other) const {
    const int left = std::max(x, other.x), top = std::max(y, other.y);
    const int right = std::min(x + width, other.x + other.width);
    const int bottom = std::min(y + height, other.y + other.height);
    // Rectangles that only touch share no pixel: right then equals left.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

PixelRect PixelRect::united(const PixelRect& other) const {
    // Two empty rectangles give {}, whatever corners they had.
    if (other.empty()) return empty() ? PixelRect{} : *this;
    if (empty()) return other;
    const int left = std::min(x, other.x), top = std::min(y, other.y);
    const int right = std::max(x + width, other.x + other.width);
    const int bottom = std::max(y + height, other.y + other.height);
    return {left, top, right - left, bottom - top};
}

}  // namespace curedit
