#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editorstate.h"
#include "status.h"

namespace curedit {

// A Windows cursor file holding one monochrome 32 x 32 image: directory (6 bytes), one
// directory entry (16), bitmap header (40), two-colour palette (8), XOR mask (128),
// AND mask (128). Masks run bottom row first, 4 bytes a row, leftmost column in bit 7.
inline constexpr std::size_t kCursorFileSize = 326;
using CursorBytes = std::array<std::uint8_t, kCursorFileSize>;

// The 326 bytes of the cursor that the state's visible cells and hotspot describe.
// The hotspot must be within 0..255: painting keeps it in 0..31, a loaded file may hold more.
CursorBytes encodeCursor(const EditorState& state);

// Writes the cursor to path so that a failure never leaves a damaged file behind: the
// bytes go to a temporary file in the same folder, which is flushed to disk and then
// renamed over path. On failure the temporary file is removed, an existing file at path
// keeps its bytes, and the message names path and the reason. A hotspot outside 0..255 is
// refused, since the file's layout could not hold it.
Status writeCursorFile(const std::filesystem::path& path, const EditorState& state);

// The system calls the writer makes on the temporary file, each returning what the POSIX
// call of that name returns and setting errno on failure. Tests replace them to make a
// write, flush or close fail part-way.
struct FileOps {
    std::function<long(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
};
FileOps systemFileOps();

// writeCursorFile through the given calls.
Status writeCursorFile(const std::filesystem::path& path, const EditorState& state,
                       const FileOps& ops);

// Does nothing and returns nullopt unless a save is pending (qqq). Otherwise writes the
// cursor to flname in the working folder, clears qqq whatever the outcome, and returns
// how the save went.
std::optional<Status> perevod(EditorState& state);

// What a cursor file says: the hotspot's low bytes and the two masks, [column][row] 1..32.
struct CursorPicture {
    int hotx = 0;
    int hoty = 0;
    Grid<std::uint8_t> andmask{};
    Grid<std::uint8_t> xormask{};
};

// Files larger than this are refused by their size alone, without being read: a cursor of
// one 32 x 32 image is 326 bytes.
inline constexpr std::uintmax_t kMaxCursorFileBytes = 64 * 1024;

// Reads a cursor from the bytes of a file; the name is only for the error message.
// Accepted: a cursor file (reserved 0, type 2, at least one image) whose first entry is
// 32 x 32 and points at offset 22 to a 40-byte bitmap header of width 32, height 64,
// one plane, one bit per pixel, no compression and a two-colour palette, so that the XOR
// mask is bytes 70..197 and the AND mask the last 128 bytes of a 326-byte file. The
// colour count, image size and colours-used fields may hold any of their usual values.
// The hotspot is the low bytes at offsets 10 and 12; one beyond 31 is refused, as no
// 32 x 32 cursor can have it. On refusal out is left as it was.
Status decodeCursor(const std::vector<std::uint8_t>& bytes, const std::string& name,
                    CursorPicture& out);

// Loads the cursor file at path into the visible cells and the hotspot. Refused before
// opening: a path that is missing, not a regular file (a folder, a FIFO, a device) or
// larger than kMaxCursorFileBytes. The file is opened without blocking and read to its
// end, and the bytes actually read are checked, so a file that shrinks or grows meanwhile
// is judged by what it held. On failure the state is left exactly as it was.
Status loadCursorFile(const std::filesystem::path& path, EditorState& state);

// Does nothing and returns nullopt unless an open is pending (flopn not empty). Otherwise
// loads flopn, clears it whatever the outcome, and returns how the load went; the caller
// redraws after a successful load.
std::optional<Status> openPending(EditorState& state);

}  // namespace curedit
