#include "cursorfile/convert.h"

#include <algorithm>
#include <utility>

namespace curedit {

namespace {

std::uint32_t alphaOf(std::uint32_t pixel) { return pixel >> 24; }

// 299 R + 587 G + 114 B: the luminance in thousandths, kept in integers so that the bound
// is exact.
std::int64_t weightedLuminance(std::uint32_t pixel) {
    return 299 * static_cast<std::int64_t>((pixel >> 16) & 0xFF) +
           587 * static_cast<std::int64_t>((pixel >> 8) & 0xFF) +
           114 * static_cast<std::int64_t>(pixel & 0xFF);
}

bool isDark(std::uint32_t pixel, bool premultiplied) {
    // Premultiplied colour is scaled by alpha; scaling the bound instead keeps integers.
    if (premultiplied)
        return 255 * weightedLuminance(pixel) < 128000 * std::int64_t{alphaOf(pixel)};
    return weightedLuminance(pixel) < 128000;
}

CellKind byAlpha(std::uint32_t pixel, bool premultiplied) {
    if (alphaOf(pixel) < 128) return CellKind::Transparent;
    return isDark(pixel, premultiplied) ? CellKind::Black : CellKind::White;
}

CellKind byAndMask(std::uint32_t pixel, std::uint8_t andBit) {
    if (andBit != 0) return (pixel & 0xFFFFFF) == 0 ? CellKind::Transparent : CellKind::Inverse;
    return isDark(pixel, false) ? CellKind::Black : CellKind::White;
}

// floor(value * 32 / extent), clamped to 0..31; extent is positive.
int scaleToGrid(int value, int extent) {
    const std::int64_t scaled = static_cast<std::int64_t>(value) * kCursorSize / extent;
    return static_cast<int>(std::clamp<std::int64_t>(scaled, 0, kCursorSize - 1));
}

// The source coordinate under the centre of cell index: floor((2 index + 1) extent / 64).
int cellCentre(int index, int extent) {
    return static_cast<int>((2 * static_cast<std::int64_t>(index) + 1) * extent /
                            (2 * kCursorSize));
}

}  // namespace

Document convertImage(const SourceImage& image) {
    Document document;
    const int width = image.width;
    const int height = image.height;
    if (width <= 0 || height <= 0) {
        document.setHotspot(clampedToDrawing(image.hotspot));
        return document;
    }
    document.setHotspot(
        {scaleToGrid(image.hotspot.x, width), scaleToGrid(image.hotspot.y, height)});

    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const bool hasMask = !image.andMask.empty();
    if (image.pixels.size() != count || (hasMask && image.andMask.size() != count)) return document;

    // The AND mask decides only while the alpha channel is unused, as in icons that predate
    // alpha; one pixel of alpha anywhere means the alpha channel is the image's mask.
    const bool useMask =
        hasMask && std::all_of(image.pixels.begin(), image.pixels.end(),
                               [](std::uint32_t pixel) { return alphaOf(pixel) == 0; });

    for (int row = 0; row < kCursorSize; ++row) {
        const std::size_t sourceRow = static_cast<std::size_t>(cellCentre(row, height));
        for (int column = 0; column < kCursorSize; ++column) {
            const std::size_t at = sourceRow * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(cellCentre(column, width));
            const std::uint32_t pixel = image.pixels[at];
            document.setCell(column, row,
                             useMask ? byAndMask(pixel, image.andMask[at])
                                     : byAlpha(pixel, image.premultiplied));
        }
    }
    return document;
}

std::size_t chooseImage(const std::vector<ImageShape>& shapes) {
    // The rule as one key, lowest best: its four cases in order, then what decides within each.
    auto rank = [](const ImageShape& shape) -> std::pair<int, std::int64_t> {
        const std::int64_t area = static_cast<std::int64_t>(shape.width) * shape.height;
        if (shape.width == kCursorSize && shape.height == kCursorSize)
            return shape.bitsPerPixel == 1 ? std::pair{0, std::int64_t{0}}
                                           : std::pair{1, -std::int64_t{shape.bitsPerPixel}};
        if (shape.width >= kCursorSize && shape.height >= kCursorSize) return {2, area};
        return {3, -area};
    };
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < shapes.size(); ++i)
        if (rank(shapes[i]) < rank(shapes[chosen])) chosen = i;  // strictly: ties keep the first
    return chosen;
}

}  // namespace curedit
