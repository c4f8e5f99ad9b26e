#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/status.h"
#include "cursorfile/convert.h"
#include "cursorfile/picture.h"

// The one PNG decoder, for PNG entries of icon and cursor directories and for PNG files: libpng
// decodes the pixels through its progressive reader, which stops at the last row, so that no
// data past the rows is ever inflated; each caller's limits are judged from the header before
// a pixel is decoded.

namespace curedit {

// PNG files larger than these, as their headers declare them, are refused before decoding.
inline constexpr int kMaxImportSide = 4096;
inline constexpr std::int64_t kMaxImportDecodedBytes = 64 * 1024 * 1024;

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

// Decodes a PNG entry of a directory whose sides are at most maxEdge into 0xAARRGGBB pixels
// (top row first; a PNG without alpha is opaque, as PNG defines it) and bitsPerPixel. The
// pixels are those libpng's simplified reader gives in sRGB: a gAMA chunk applied, 16-bit
// samples without one taken as linear light, faults libpng calls benign tolerated. Entries
// share their bytes, so the image data is first inflated here only as far as the rows reach,
// and libpng is given those rows alone: data past the last row, however much it would inflate
// to, is never inflated, and chunks that cannot change a pixel (text, unknown) are not read.
// Image data that takes more than twice the rows' bytes (and 1 KiB) without giving them all
// is refused there: no encoder writes that. So the work is bounded by the image's size.
//
// Refused with a reason: «размер W × H больше M × M» above maxEdge, «PNG обрезан»,
// «PNG повреждён» (also for image data that ends before the last row).
Result<SourceImage> decodePng(std::span<const std::uint8_t> png, std::uint32_t maxEdge);

// A PNG file decoded as Qt's image reader would give it: the same pixels once in 0xAARRGGBB
// (16-bit samples rounded to 8 bits, no gamma applied), the same bits per pixel for the notice
// (1 for one-bit grey and palette images, 8 for other palette and grey images, 24 for RGB, 32
// with alpha; of 16-bit samples 16 for grey, 48 for RGB, 64 with alpha or a transparent
// colour), and the last "hotspot" text entry, before or after the image data, among the first
// 32 ancillary chunks and at most 64 KiB inflated (so that compressed text cannot make the
// reader inflate without bound).
// Refused with «Не удалось открыть файл «name»: reason», judged from the header before a pixel
// is decoded: wider or higher than kMaxImportSide, or more than kMaxImportDecodedBytes in the
// form Qt would decode it to; and files libpng cannot decode («изображение повреждено»).
Result<Picture> decodePngPicture(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace curedit
