#pragma once

#include <cstdint>
#include <vector>

#include "core/cellkind.h"

namespace curedit {

// Pixels as a screen holds them, for the canvas and the previews alike.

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

// A rectangle of pixels: columns x .. x + width - 1, rows y .. y + height - 1.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixels in both; an empty result is always {}.
    PixelRect intersected(const PixelRect& other) const;
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    PixelRect united(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
};

// What one cursor pixel does to the screen pixel under it: the screen keeps the bits of the
// background that the AND bit lets through and flips those the XOR bit says, as 32-bit masks.
struct PixelEffect {
    std::uint32_t keep;
    std::uint32_t flip;
};

constexpr PixelEffect pixelEffect(CellKind kind) {
    const CellKindInfo& info = cellKindInfo(kind);
    // Where nothing of the background is kept the top byte must still come out 0xFF.
    return {info.andBit ? 0xFFFFFFFFu : 0u,
            (info.xorBit ? 0x00FFFFFFu : 0u) | (info.andBit ? 0u : 0xFF000000u)};
}

// What a screen shows for one cursor pixel over a background pixel: black and white as they
// are, transparent as the background unchanged, inverse as the background with every colour
// channel inverted (0xFFFFFF XOR its colour).
constexpr std::uint32_t screenPixel(CellKind kind, std::uint32_t background) {
    const PixelEffect effect = pixelEffect(kind);
    return (background & effect.keep) ^ effect.flip;
}

}  // namespace curedit
