#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <optional>

#include "core/document.h"
#include "core/status.h"
#include "cursorfile/files.h"

namespace curedit {

// The PNG form of a drawing: an indexed image whose four palette entries stand for the four
// kinds, so that any image program shows it and it comes back unchanged. The entries, in this
// order, with their palette index:
struct PngColour {
    CellKind kind;
    int index;
    QRgb colour;  // 0xAARRGGBB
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
QString hotspotText(Hotspot hotspot);
// The hotspot an entry names: two decimal numbers in 0..31 with a comma between them and
// nothing else. Anything else is nullopt.
std::optional<Hotspot> parseHotspotText(const QString& text);

// Enlarged copies are at most 128 times the drawing: 4096 pixels a side, what import takes.
inline constexpr int kMaxPngScale = 128;

// The drawing as an indexed 8-bit image of 32 * scale pixels a side, each cell scale x scale
// pixels of its palette entry, with the colour table kPngPalette and the hotspot text. A scale
// outside 1..kMaxPngScale gives a null image.
QImage cursorImage(const Document& document, int scale = 1);

// Writes cursorImage as a PNG file, atomically: a temporary file in the target's folder renamed
// over it, nothing left behind on failure. The message names the file and the reason, in
// Russian; a scale outside 1..kMaxPngScale is refused before anything is written.
Status writeCursorPng(const QString& path, const Document& document, int scale = 1,
                      const FileOps& ops = systemFileOps());

}  // namespace curedit
