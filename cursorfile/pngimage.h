#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/status.h"
#include "cursorfile/files.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/picture.h"
#include "cursorfile/pngdecode.h"

// The PNG form of a drawing, and the import of a PNG file (decoded by pngdecode.h).

namespace curedit {

// Enlarged copies are at most 128 times the drawing: 4096 pixels a side, what import takes.
inline constexpr int kMaxPngScale = 128;

// The resolution a PNG form records, in dots per metre, across and down.
struct PngResolution {
    int across = 0;
    int down = 0;
};
// 100 dots per inch: what Qt records for an image where there is no screen, as the command
// line's PNG always had. The editor records its screen's (ui/pngexport.h).
inline constexpr PngResolution kPngResolutionWithoutScreen{3937, 3937};

// How a drawing is put into a PNG form.
struct PngForm {
    int scale = 1;  // each cell scale x scale pixels, 1..kMaxPngScale
    PngResolution resolution = kPngResolutionWithoutScreen;
    // Only the top left columns x rows cells, 1..32 each: a copy of a few cells.
    int columns = kCursorSize;
    int rows = kCursorSize;
};

// The PNG form of a drawing (the palette of picture.h, the hotspot entry) as the bytes of a
// file, encoded by libpng as Qt's PNG writer encodes the same indexed image: IHDR of
// columns * scale x rows * scale pixels, 8-bit palette; PLTE of the four entries; tRNS of the
// first; pHYs of the resolution; tEXt "hotspot" = "x,y"; the rows, each cell scale x scale
// pixels of its entry. A scale out of range is refused, the message naming name, and so are
// columns or rows out of range (as an image libpng cannot encode).
Result<std::vector<std::uint8_t>> encodePngForm(const Document& document, const PngForm& form,
                                                const std::string& name);

// Writes encodePngForm's bytes with writeFileAtomically: a failure leaves nothing behind and an
// existing file at path as it was; the message then names path and the reason.
Status writePngFile(const std::filesystem::path& path, const Document& document,
                    const PngForm& form, const FileOps& ops = systemFileOps());

// decodePngPicture, then importPictureFrames.
Result<OpenedCursor> importPng(std::span<const std::uint8_t> bytes, const std::string& name,
                               PictureFrames frames = PictureFrames::One);

}  // namespace curedit
