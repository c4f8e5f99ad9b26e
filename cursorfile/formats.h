#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cursor.h"
#include "core/status.h"
#include "core/text.h"
#include "cursorfile/opencursor.h"

// The file formats a cursor is written in and read from, each described once: what the command
// line, the save dialog, set folders and kept drawings name and write.

namespace curedit {

struct FileFormat {
    // As the command line names it after --to: "cur", "ani", "png", "xcursor".
    std::string_view name;
    // Its files' extension, dot included; "" for Xcursor, whose files are named after a role.
    std::string_view extension;
    // Holds every frame of an animation; a still format holds only the first.
    bool animated;
    // The bytes of a file of the format, as the command line writes it (a PNG at scale 1, at
    // kPngResolutionWithoutScreen); name is only for the messages.
    Result<std::vector<std::uint8_t>> (*encode)(const Cursor& cursor, const std::string& name);
    // The cursor in such bytes, recognised by the bytes as every reader does; name is only for
    // the messages.
    Result<OpenedCursor> (*decode)(const std::vector<std::uint8_t>& bytes, const std::string& name);
};

// Every format, in the order the command line lists them: cur, ani, png, xcursor. A format
// is this table's entry: compare them by address.
std::span<const FileFormat> fileFormats();

// The format of that name; nullptr for any other.
const FileFormat* formatByName(std::string_view name);
// The format a path's extension names, in any case; nullptr for none (an Xcursor file is never
// known by its name).
const FileFormat* formatOfPath(std::string_view path);
// The format whose reader takes the bytes without Qt: a cursor container (an icon or cursor
// directory is cur, "RIFF"…"ACON" ani, "Xcur" xcursor) or a PNG; nullptr for anything else.
const FileFormat* formatOfBytes(const std::vector<std::uint8_t>& bytes);

// The entries of the table, for code that means one of them.
const FileFormat& curFormat();
const FileFormat& aniFormat();
const FileFormat& pngFormat();
const FileFormat& xcursorFormat();

// What a save writes, keeping the whole cursor: ani for an animation (more than one frame is
// the caller's test), else the exact cur.
const FileFormat& formatFor(bool animated);
// The file a save of a cursor named roleName (a role's X11 or Windows name) writes: roleName
// and formatFor(animated)'s extension.
std::string roleFileName(std::string_view roleName, bool animated);
// A file name without the extension a save gives it (".cur" or ".ani", in any case); any other
// name as it is.
std::string_view withoutSavedExtension(std::string_view name);

// The names of the formats for a message: «cur, ani, png или xcursor».
Text formatNamesText();

}  // namespace curedit
