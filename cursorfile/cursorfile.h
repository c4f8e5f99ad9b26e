#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/status.h"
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

// The system calls the writer makes on the temporary file, each returning what the POSIX
// call of that name returns and setting errno on failure. Tests replace them to make a
// write, flush or close fail part-way.
struct FileOps {
    std::function<long(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
};
FileOps systemFileOps();

// Writes bytes to path so that a failure never leaves a damaged file behind: they go to a
// temporary file in the target's folder, which is flushed to disk and then renamed over the
// target. A path that is a symbolic link is written through: the file it leads to gets the
// bytes and the link stays. A replaced file keeps its permission bits; a read-only one is
// not replaced. On failure the temporary file is removed, an existing file keeps its bytes,
// and the message ("Не удалось сохранить файл «path»: reason") names path and the reason.
Status writeFileAtomically(const std::filesystem::path& path, const std::uint8_t* data,
                           std::size_t size, const FileOps& ops = systemFileOps());

inline Status writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    return writeFileAtomically(path, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                               bytes.size());
}

// The cursor of the drawing, written with writeFileAtomically. A hotspot outside 0..255 is
// refused, since the file's layout could not hold it.
Status writeCursorFile(const std::filesystem::path& path, const Document& document,
                       const FileOps& ops = systemFileOps());

// Files larger than this are refused by their size alone, without being read: a cursor of
// one 32 x 32 image is 326 bytes.
inline constexpr std::uintmax_t kMaxCursorFileBytes = 64 * 1024;

// Reads a whole file of at most maxBytes. Refused before opening: a path that is missing,
// not a regular file (a folder, a FIFO, a device) or larger than maxBytes. The file is
// opened without blocking and read to its end, and the bytes actually read are what is
// returned, so a file that shrinks or grows meanwhile is judged by what it held. Messages
// read "Не удалось открыть файл «path»: reason".
Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                std::uintmax_t maxBytes);

// Reads a cursor from the bytes of a file; the name is only for the error message.
// Accepted: a cursor file (reserved 0, type 2, at least one image) whose first entry is
// 32 x 32 and points at offset 22 to a 40-byte bitmap header of width 32, height 64,
// one plane, one bit per pixel, no compression and a two-colour palette, so that the XOR
// mask is bytes 70..197 and the AND mask the last 128 bytes of a 326-byte file. The
// colour count, image size and colours-used fields may hold any of their usual values.
// The hotspot is the low bytes at offsets 10 and 12, kept as they are.
Result<Document> decodeCursor(const std::vector<std::uint8_t>& bytes, const std::string& name);

}  // namespace curedit
