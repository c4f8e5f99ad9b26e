#pragma once

#include <cstdint>
#include <span>

#include "core/status.h"
#include "cursorfile/convert.h"

namespace curedit {

// True when bytes begin with the PNG signature.
bool isPng(std::span<const std::uint8_t> bytes);

// What a PNG's IHDR chunk says, read without decoding anything.
struct PngHeader {
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0;
    int colourType = 0;
    bool interlaced = false;
    // Bit depth times channels: what the choice among a file's images looks at.
    int bitsPerPixel = 0;
    // The bytes the image's rows inflate to: one filter byte and the packed pixels a row, for
    // each of the seven passes of an interlaced image.
    std::uint64_t imageDataBytes = 0;
};

// The IHDR chunk right after the signature, checked as libpng would before decoding: size
// not 0, a known colour type with a bit depth it allows, compression, filter and interlace
// methods PNG defines. Refused with «PNG обрезан» or «PNG повреждён».
Result<PngHeader> readPngHeader(std::span<const std::uint8_t> png);

// Decodes a PNG whose sides are at most maxEdge into 0xAARRGGBB pixels (top row first; a PNG
// without alpha is opaque, as PNG defines it) and bitsPerPixel. libpng decodes it as it
// always did, but its image data is first inflated here only as far as the rows reach, and
// libpng is given those rows alone: data past the last row, however much it would inflate
// to, is never inflated, and chunks that cannot change a pixel (text, unknown) are not read.
// Image data that takes more than twice the rows' bytes (and 1 KiB) without giving them all
// is refused there: no encoder writes that. So the work is bounded by the image's size.
//
// Refused with a reason: «размер W × H больше M × M» above maxEdge, «PNG обрезан»,
// «PNG повреждён» (also for image data that ends before the last row).
Result<SourceImage> decodePng(std::span<const std::uint8_t> png, std::uint32_t maxEdge);

}  // namespace curedit
