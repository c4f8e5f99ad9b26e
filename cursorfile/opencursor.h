#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/cursor.h"
#include "core/status.h"
#include "core/text.h"

namespace curedit {

// Files larger than this are refused by their size alone, without being read: multi-size
// cursors of today run to a few hundred KiB. An Xcursor file is never read whole
// (openXcursorFile), so this does not bound it.
inline constexpr std::uintmax_t kMaxOpenFileBytes = 16 * 1024 * 1024;

// A cursor as opened from a file, and what the opening says of it: what every reader and the
// image import give, whichever format the file was.
struct OpenedCursor {
    // Every frame of an animation, each with its time, all with the first frame's hotspot; one
    // frame for anything else.
    Cursor cursor;
    // Not an exact copy of the file: saving it again would not give the same bytes, so a save
    // must not go over the file unasked. Exact is the standard 326-byte cursor with its
    // hotspot in 0..31, and an animated cursor that the editor would write byte for byte; a
    // picture (a PNG included) is never a copy of a cursor file.
    bool converted = false;
    // Empty when nothing was changed; else one sentence of what the file held and what was
    // taken, e.g. «В файле 3 изображения (32 × 32, 48 × 48, 64 × 64); открыто 32 × 32, 1 бит»
    // or «Изображение 32 × 32, 32 бита на точку, переведено в чёрно-белое». It also names the
    // entries passed over and a hotspot that was moved. Shown in the language spoken when it
    // is shown.
    Text notice;

    // The first frame's drawing: a still cursor's only one.
    const Document& drawing() const { return cursor.frame(0).document; }
};

// True when the bytes start like a container the cursor readers take: "RIFF"…"ACON" (an
// animated cursor), "Xcur" (an Xcursor file) or a directory header (reserved 0, type 1 or
// 2). A reader of other images lets the cursor readers go first on these.
bool isCursorContainer(const std::vector<std::uint8_t>& bytes);

// Opens the bytes of a file as a cursor; name is only for the messages. The standard
// 326-byte cursor is taken exactly (decodeCursor), only its hotspot clamped to 0..31; any
// other container is recognised by its bytes, never by the name: an animated cursor (every
// frame by the same rule, each step of its order a frame of its own with its time, every
// frame with the first frame's hotspot; not converted when saving it again gives the same
// bytes), an Xcursor file (its first image of nominal size 32, else by chooseImage), or an
// icon or cursor directory (by chooseImage among the entries that can be read). The image
// taken goes through convertImage. Refusals read «Не удалось открыть файл «name»: reason»,
// the reason naming what the file is («анимированный курсор без кадров», «в файле нет ни
// одного изображения», …).
Result<OpenedCursor> decodeAnyCursor(const std::vector<std::uint8_t>& bytes,
                                     const std::string& name);

// An Xcursor file opened where it lies, whatever its size: only its table, its images'
// headers and the images taken are read, so a theme's large busy cursor opens like any other.
// nullopt when the file cannot be opened or does not begin as an Xcursor file: reading it
// whole says why, or what else it is.
std::optional<Result<OpenedCursor>> openXcursorFile(const std::filesystem::path& path);

// openXcursorFile, else readFileBytes with kMaxOpenFileBytes and decodeAnyCursor.
Result<OpenedCursor> openCursorFile(const std::filesystem::path& path);

}  // namespace curedit
