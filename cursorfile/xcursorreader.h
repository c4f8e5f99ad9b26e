#pragma once

#include <cstdint>
#include <functional>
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

// An Xcursor file's bytes as its reader asks for them, a piece at a time: an Xcursor file of any
// size is read only where its table points, so that its size alone never refuses it.
struct XcursorSource {
    std::uint64_t size = 0;
    // Fills into with the bytes from offset; false when the file does not hold them.
    std::function<bool(std::uint64_t offset, std::span<std::uint8_t> into)> read;
};
// The bytes in memory as a source; they must outlive it.
XcursorSource xcursorInMemory(std::span<const std::uint8_t> bytes);

// One image of an Xcursor file as its chunk's header describes it: its size, the nominal
// size it is listed under, where its chunk lies and its delay in milliseconds.
struct XcursorEntry {
    ImageShape shape;  // 32 bits per pixel
    int nominalSize = 0;
    std::uint64_t position = 0;
    std::uint32_t delayMs = 0;
};

// Every image of an Xcursor file, in the order of its table of contents, from the headers
// alone: the header, the table and every image chunk's header are checked here, before
// libXcursor sees a byte: a 16-byte header, at most kMaxXcursorTableEntries table entries,
// each image chunk with a 36-byte header matching its table entry, 1..kMaxXcursorImageEdge
// on a side, its hotspot inside it or on its right or bottom edge (libXcursor takes x = width
// and y = height; the conversion moves it in), its pixels within the file, and all pixels
// together no more than the file holds (so that entries sharing one chunk cannot multiply the
// work). Only the table and the chunks' headers are read.
//
// Refused, with a reason (not a whole sentence, the caller names the file): a file
// that fails any of these checks, and one with no image.
Result<std::vector<XcursorEntry>> readXcursorTable(const XcursorSource& source);

// The image of one entry readXcursorTable gave for the same source, read by libXcursor: its
// pixels (premultiplied, 32 bits) and its hotspot. Refused when libXcursor cannot read it.
Result<SourceImage> decodeXcursorImage(const XcursorSource& source, const XcursorEntry& entry);

}  // namespace curedit
