#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/status.h"
#include "cursorfile/files.h"
#include "cursorfile/picture.h"
#include "cursorfile/pngimage.h"

namespace curedit {

// The PNG form of a drawing, its palette (kPngPalette) and its hotspot entry
// (kHotspotTextKey) are in cursorfile/picture.h, where the Qt-free reader finds them too.
QString hotspotText(Hotspot hotspot);
// parseHotspotEntry of the text.
std::optional<Hotspot> parseHotspotText(const QString& text);

// Enlarged copies are at most kMaxPngScale (cursorfile/pngimage.h) times the drawing.

// The drawing as an indexed 8-bit image of 32 * scale pixels a side, each cell scale x scale
// pixels of its palette entry, with the colour table kPngPalette and the hotspot text. A scale
// outside 1..kMaxPngScale gives a null image.
QImage cursorImage(const Document& document, int scale = 1);

// Writes cursorImage as a PNG file, atomically: a temporary file in the target's folder renamed
// over it, nothing left behind on failure. The message names the file and the reason; a
// scale outside 1..kMaxPngScale is refused before anything is written.
Status writeCursorPng(const QString& path, const Document& document, int scale = 1,
                      const FileOps& ops = systemFileOps());

// The bytes writeCursorPng writes, for a file or a pipe; refused as it refuses, the message
// naming name.
Result<std::vector<std::uint8_t>> encodeCursorPng(const Document& document, int scale,
                                                  const std::string& name);

}  // namespace curedit
