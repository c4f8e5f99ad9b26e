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

// One image of an Xcursor file as its chunk's header describes it: its size, the nominal
// size it is listed under, and where its chunk lies.
struct XcursorEntry {
    ImageShape shape;  // 32 bits per pixel
    int nominalSize = 0;
    std::size_t position = 0;
};

// Every image of an Xcursor file, in the order of its table of contents, from the headers
// alone: the header, the table and every image chunk's header are checked here, before
// libXcursor sees a byte: a 16-byte header, at most kMaxXcursorTableEntries table entries,
// each image chunk with a 36-byte header matching its table entry, 1..kMaxXcursorImageEdge
// on a side, its hotspot inside it, its pixels within the file, and all pixels together no
// more than the file holds (so that entries sharing one chunk cannot multiply the work).
//
// Refused, with a reason (not a whole sentence, the caller names the file): a file
// that fails any of these checks, and one with no image.
Result<std::vector<XcursorEntry>> readXcursorTable(std::span<const std::uint8_t> bytes);

// The image of one entry readXcursorTable gave for the same bytes, read by libXcursor: its
// pixels (premultiplied, 32 bits) and its hotspot. Refused when libXcursor cannot read it.
Result<SourceImage> decodeXcursorImage(std::span<const std::uint8_t> bytes,
                                       const XcursorEntry& entry);

}  // namespace curedit
