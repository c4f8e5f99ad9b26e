#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/status.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/picture.h"
#include "cursorfile/pngdecode.h"

namespace curedit {

// Images larger than these, as their headers declare them, are refused before decoding.
inline constexpr int kMaxImportSide = 4096;
inline constexpr std::int64_t kMaxImportDecodedBytes = 64 * 1024 * 1024;

// A PNG file decoded by libpng as Qt's image reader would give it: the same pixels once in
// 0xAARRGGBB (16-bit samples rounded to 8 bits), the same bits per pixel for the notice (1
// for one-bit grey and palette images, 8 for other palette and grey images, 24 for RGB, 32
// with alpha; of 16-bit samples 16 for grey, 48 for RGB, 64 with alpha or a transparent
// colour), and the last "hotspot" text entry, before or after the image data, among the first
// 32 ancillary chunks and at most 64 KiB inflated (so that compressed text cannot make the
// reader inflate without bound). No gamma is applied.
// Refused with «Не удалось открыть файл «name»: reason», judged from the header before a pixel
// is decoded: wider or higher than kMaxImportSide, or more than kMaxImportDecodedBytes in the
// form Qt would decode it to; and files libpng cannot decode («изображение повреждено»).
Result<Picture> decodePngPicture(std::span<const std::uint8_t> bytes, const std::string& name);

// Enlarged copies are at most 128 times the drawing: 4096 pixels a side, what import takes.
inline constexpr int kMaxPngScale = 128;

// The resolution the PNG form records: 100 dots per inch, what Qt's writer records where there
// is no screen, as the command line's PNG always had.
inline constexpr int kPngDotsPerMeter = 3937;

// The PNG form of a drawing (the palette of picture.h, the hotspot entry) as the bytes of a
// file, encoded by libpng as Qt's PNG writer encodes the same indexed image: IHDR of 32 *
// scale pixels a side, 8-bit palette; PLTE of the four entries; tRNS of the first; pHYs of
// dotsPerMeter; tEXt "hotspot" = "x,y"; the rows, each cell scale x scale pixels of its
// entry. A scale outside 1..kMaxPngScale is refused, the message naming name.
Result<std::vector<std::uint8_t>> encodePngForm(const Document& document, int scale,
                                                int dotsPerMeter, const std::string& name);

// decodePngPicture, then importPicture.
Result<OpenedCursor> importPng(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace curedit
