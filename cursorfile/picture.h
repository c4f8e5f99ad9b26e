#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/document.h"
#include "cursorfile/convert.h"
#include "cursorfile/opencursor.h"

namespace curedit {

// The PNG form of a drawing: an indexed image whose four palette entries stand for the four
// kinds, so that any image program shows it and it comes back unchanged. The entries, in this
// order, with their palette index:
struct PngColour {
    CellKind kind;
    int index;
    std::uint32_t colour;  // 0xAARRGGBB
};
inline constexpr std::array<PngColour, 4> kPngPalette{{
    {CellKind::Transparent, 0, 0x00000000},
    {CellKind::Black, 1, 0xFF000000},
    {CellKind::White, 2, 0xFFFFFFFF},
    // The colour the editor shows inverse cells in: no other program can invert.
    {CellKind::Inverse, 3, 0xFF00FF00},
}};

const PngColour& pngColour(CellKind kind);

// The hotspot travels as the PNG text entry "hotspot" = "x,y", counted in cells whatever the
// image's scale.
inline constexpr char kHotspotTextKey[] = "hotspot";
// The hotspot an entry names: two decimal numbers in 0..31 with a comma between them and
// nothing else. Anything else is nullopt.
std::optional<Hotspot> parseHotspotEntry(std::string_view text);

// An image that is not a cursor container, decoded by whichever reader knows its format.
struct Picture {
    std::string format;  // as the notice names it: "PNG", "BMP", "JPEG"
    // pixels 0xAARRGGBB, not premultiplied, no AND mask; bitsPerPixel is what the notice
    // calls the image's bits per pixel. Where rows is set, image.pixels may be empty and the
    // pixels come a row at a time from rows (width pixels each), so that a reader of a large
    // image need not hold a copy of it: the rows are asked for from the top, by the palette check
    // and then once each by the conversion.
    SourceImage image;
    std::function<const std::uint32_t*(int y)> rows;
    // The size the file declares, where its pixels were read scaled down (a large JPEG); 0 for
    // the image's own.
    int declaredWidth = 0;
    int declaredHeight = 0;
    // The text entry "hotspot" (UTF-8), when the image has one.
    std::optional<std::string> hotspotEntry;
};

// The drawing import takes from a picture, always converted (a picture is no cursor file):
// - an image of 32n x 32n pixels, each n x n block one of kPngPalette's colours (any pixel of
//   alpha 0 counts as transparent), maps back cell by cell, with no notice when the image
//   also has a valid hotspot entry;
// - any other image goes through convertImage, with a notice naming the format, the size and
//   the bits per pixel.
// The hotspot is the entry's, in cells; without one, or with one that parseHotspotEntry
// refuses, it is (0, 0) and the notice says so.
OpenedCursor importPicture(const Picture& picture);

// How a picture becomes frames: as one drawing, or as a horizontal strip of square frames.
enum class PictureFrames { One, Strip };

// With Strip, an image n times as wide as it is high (n from 2 to kMaxFrames) is n frames, the
// squares from the left, each by importPicture's rule with the picture's hotspot entry; the
// notice says how it was cut, then what the first frame's says. Any other picture, and every
// picture with One, is importPicture's.
OpenedCursor importPictureFrames(const Picture& picture, PictureFrames frames);

}  // namespace curedit
