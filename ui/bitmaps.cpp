/*
 * Hands the canvas its built-in bitmaps from pixel arrays compiled into the program, and copies a
 * bitmap into a QImage for widgets. The embedded table is matched to kBuiltinBitmaps by number
 * while compiling, so the run-time look-up has no failure path.
 */
#include "ui/bitmaps.h"

#include <cstring>

namespace curedit {
namespace {

struct EmbeddedBitmap {
    int number;
    int width;
    int height;
    const std::uint32_t* pixels;
};

#include "ui/embeddedbitmaps.inc"

constexpr const EmbeddedBitmap* embedded(int number) {
    for (const EmbeddedBitmap& e : kEmbeddedBitmaps)
        if (e.number == number) return &e;
    return nullptr;
}

// The build takes every res/bitmap<n>.bmp; a file the list lacks, or of another size, stops it.
constexpr bool embeddedAsListed() {
    // The loop below looks up listed bitmaps only, so an extra embedded one shows just in the
    // count.
    if (std::size(kEmbeddedBitmaps) != kBuiltinBitmaps.size()) return false;
    for (const BuiltinBitmapInfo& info : kBuiltinBitmaps) {
        const EmbeddedBitmap* e = embedded(info.number);
        if (!e || e->width != info.width || e->height != info.height) return false;
    }
    return true;
}
static_assert(embeddedAsListed(), "res/bitmap<n>.bmp and kBuiltinBitmaps disagree");

}  // namespace

BuiltinBitmaps builtinBitmaps() {
    BuiltinBitmaps out;
    // The static_assert above guarantees that embedded() finds each number, so its result is
    // dereferenced unchecked.
    for (const BuiltinBitmapInfo& info : kBuiltinBitmaps)
        info.member(out) = Bitmap::wrapping(info.width, info.height, embedded(info.number)->pixels);
    return out;
}

QImage toImage(const Bitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    // Source rows lie back to back: at width 22, row 3 starts at pixel 66.
    for (int y = 0; y < bitmap.height; ++y)
        std::memcpy(image.scanLine(y), &bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width],
                    static_cast<std::size_t>(bitmap.width) * sizeof(std::uint32_t));
    return image;
}

}  // namespace curedit
