#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/status.h"
#include "cursorfile/files.h"
#include "cursorfile/layout.h"

namespace curedit {

// A Windows cursor file holding one monochrome 32 x 32 image (layout.h): directory (6 bytes),
// one directory entry (16), bitmap header (40), two-colour palette (8), XOR mask (128),
// AND mask (128).
inline constexpr std::size_t kCursorFileSize = layout::kFileSize;
using CursorBytes = std::array<std::uint8_t, kCursorFileSize>;

// The 326 bytes of the cursor that the drawing describes. The hotspot must be within
// 0..255: painting keeps it in 0..31, a loaded file may hold more.
CursorBytes encodeCursor(const Document& document);

// The cursor of the drawing, written with writeFileAtomically (files.h). A hotspot outside 0..255
// is refused, since the file's layout could not hold it.
Status writeCursorFile(const std::filesystem::path& path, const Document& document,
                       const FileOps& ops = systemFileOps());

// Files larger than this are refused by their size alone, without being read: a cursor of
// one 32 x 32 image is 326 bytes.
inline constexpr std::uintmax_t kMaxCursorFileBytes = 64 * 1024;

// Reads a cursor from the bytes of a file; the name is only for the error message.
// Accepted: a cursor file (reserved 0, type 2, at least one image) whose first entry is
// 32 x 32 and points at offset 22 to a 40-byte bitmap header of width 32, height 64,
// one plane, one bit per pixel, no compression and a two-colour palette, so that the XOR
// mask is bytes 70..197 and the AND mask the last 128 bytes of a 326-byte file. The
// colour count, image size and colours-used fields may hold any of their usual values.
// The hotspot is the low bytes at offsets 10 and 12, kept as they are.
Result<Document> decodeCursor(const std::vector<std::uint8_t>& bytes, const std::string& name);

}  // namespace curedit
