#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/status.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/picture.h"
#include "cursorfile/pngdecode.h"

// The PNG form of a drawing, and the import of a PNG file (decoded by pngdecode.h).

namespace curedit {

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
