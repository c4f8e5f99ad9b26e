#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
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
// The hotspot must be within 0..31.
CursorBytes encodeCursor(const EditorState& state);

// Writes the cursor to path so that a failure never leaves a damaged file behind: the
// bytes go to a temporary file in the same folder, which then replaces path.
Status writeCursorFile(const std::filesystem::path& path, const EditorState& state);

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

// Reads a cursor from the bytes of a file; the name is only for the error message.
Status decodeCursor(const std::vector<std::uint8_t>& bytes, const std::string& name,
                    CursorPicture& out);

// Loads the cursor file at path into the visible cells and the hotspot. On failure the
// state is left exactly as it was.
Status loadCursorFile(const std::filesystem::path& path, EditorState& state);

// Does nothing and returns nullopt unless an open is pending (flopn not empty). Otherwise
// loads flopn, clears it whatever the outcome, and returns how the load went; the caller
// redraws after a successful load.
std::optional<Status> openPending(EditorState& state);

}  // namespace curedit
