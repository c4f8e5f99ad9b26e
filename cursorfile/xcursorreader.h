#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/status.h"
#include "cursorfile/convert.h"

namespace curedit {

inline constexpr int kMaxXcursorImageEdge = 1024;
// As many table entries as libXcursor itself takes.
inline constexpr std::uint32_t kMaxXcursorTableEntries = 0x10000;

// True when bytes begin with the Xcursor magic "Xcur".
bool isXcursor(std::span<const std::uint8_t> bytes);

// One image of an Xcursor file: its pixels (premultiplied, 32 bits), its hotspot, and the
// nominal size it is listed under.
struct XcursorEntry {
    SourceImage image;
    int nominalSize = 0;
};

// Every image of an Xcursor file, in the order of its table of contents, read by libXcursor.
// Before libXcursor sees the bytes, the header, the table and every image chunk's header are
// checked here: a 16-byte header, at most kMaxXcursorTableEntries table entries, each image
// chunk with a 36-byte header matching its table entry, 1..kMaxXcursorImageEdge on a side,
// its hotspot inside it, its pixels within the file, and all pixels together no more than
// the file holds (so that entries sharing one chunk cannot multiply the memory taken).
//
// Refused, with a Russian reason (not a whole sentence, the caller names the file): a file
// that fails any of these checks or that libXcursor cannot read, and one with no image.
Result<std::vector<XcursorEntry>> readXcursor(std::span<const std::uint8_t> bytes);

}  // namespace curedit
