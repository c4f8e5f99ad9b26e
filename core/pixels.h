#pragma once

#include <cstdint>
#include <vector>

#include "core/cellkind.h"

namespace curedit {

// Pixels as a screen holds them, for the canvas and the previews alike.

// The pixels of a bitmap: its own, or read-only pixels kept elsewhere that outlive it (the
// built-in bitmaps, in the program's image), which are wrapped rather than copied. Only reading
// leaves wrapped pixels wrapped: the first write through a buffer copies them into its own, so
// they are never written. Reading through a non-const buffer counts as writing.
class PixelBuffer {
  public:
    PixelBuffer() = default;
    PixelBuffer(std::size_t count, std::uint32_t fill) : own_(count, fill) {}
    static PixelBuffer wrapping(const std::uint32_t* pixels, std::size_t count) {
        PixelBuffer buffer;
        buffer.wrapped_ = pixels;
        buffer.wrappedCount_ = count;
        return buffer;
    }

    // Whether the pixels are wrapped, not the buffer's own.
    bool wraps() const { return wrapped_ != nullptr; }

    std::size_t size() const { return wrapped_ ? wrappedCount_ : own_.size(); }
    bool empty() const { return size() == 0; }
    const std::uint32_t* data() const { return wrapped_ ? wrapped_ : own_.data(); }
    std::uint32_t* data() {
        if (wrapped_) copyWrapped();
        return own_.data();
    }
    const std::uint32_t* begin() const { return data(); }
    const std::uint32_t* end() const { return data() + size(); }
    std::uint32_t* begin() { return data(); }
    std::uint32_t* end() { return data() + size(); }
    const std::uint32_t& operator[](std::size_t i) const { return data()[i]; }
    std::uint32_t& operator[](std::size_t i) { return data()[i]; }

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);

  private:
    void copyWrapped();

    std::vector<std::uint32_t> own_;
    const std::uint32_t* wrapped_ = nullptr;
    std::size_t wrappedCount_ = 0;
};

// A plain RGB32 raster: pixel (x, y) is pixels[y * width + x], rows top to bottom, each
// pixel 0xFFRRGGBB, the memory layout of QImage::Format_RGB32. The top byte is always 0xFF.
struct Bitmap {
    int width = 0;
    int height = 0;
    PixelBuffer pixels;

    Bitmap() = default;
    Bitmap(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    // A bitmap over w x h pixels kept elsewhere, laid out as above, for as long as they live.
    static Bitmap wrapping(int w, int h, const std::uint32_t* pixels) {
        Bitmap bitmap;
        bitmap.width = w;
        bitmap.height = h;
        bitmap.pixels = PixelBuffer::wrapping(pixels, static_cast<std::size_t>(w) * h);
        return bitmap;
    }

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
