#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/cursor.h"
#include "core/document.h"
#include "core/status.h"
#include "cursorfile/files.h"

namespace curedit {

// One image of an Xcursor file: a square of side × side pixels, row by row from the top,
// each pixel premultiplied ARGB as 0xAARRGGBB. The hotspot is a pixel position.
struct XcursorPicture {
    int nominalSize = 0;  // the size the desktop asks for when it picks this image
    int side = 0;
    int xhot = 0;
    int yhot = 0;
    std::vector<std::uint32_t> pixels;  // side * side values
};

inline constexpr std::uint32_t kXcursorBlack = 0xFF000000;
inline constexpr std::uint32_t kXcursorWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kXcursorTransparent = 0x00000000;

// The three images an exported cursor holds, in the file's order: nominal sizes 32, 64 and
// 96, each cell drawn as n × n pixels (n = 1, 2, 3) and the hotspot at the top-left pixel of
// its cell, (n·x, n·y). Xcursor has no inverting pixels, so an inverse cell becomes part of a
// black-and-white checker of whole cells: black where column + row is even, white elsewhere.
std::array<XcursorPicture, 3> xcursorPictures(const Document& document);

// Whether any cell is inverse, i.e. whether an export changes how the cursor looks.
bool hasInverseCells(const Document& document);
bool hasInverseCells(const Cursor& cursor);

// What the user is told when an exported drawing had inverse cells.
inline constexpr TextKey kInverseCellsText =
    CUREDIT_TEXT("XcursorWriter",
                 "Xcursor не умеет инвертировать: инверсивные клетки записаны шахматным узором "
                 "чёрного и белого.");

// The bytes of the Xcursor file of xcursorPictures' three images, delay 0. A hotspot outside
// the drawing (0..31) is refused, since an Xcursor hotspot must lie inside its image; the
// message then reads "Не удалось сохранить файл «name»: reason".
Result<std::vector<std::uint8_t>> encodeXcursor(const Document& document, const std::string& name);
// An animation's Xcursor file: every frame's three images, all frames at 32 first, then at
// 64, then at 96, each with its frame's time in milliseconds as its delay. A
// still cursor gives encodeXcursor's bytes of its drawing.
Result<std::vector<std::uint8_t>> encodeXcursor(const Cursor& cursor, const std::string& name);

// Writes encodeXcursor's bytes with writeFileAtomically (files.h): a failure leaves nothing
// behind and an existing file at path as it was; the message then names path and the reason.
// Telling the user about inverse cells is the caller's part.
Status writeXcursorFile(const std::filesystem::path& path, const Document& document,
                        const FileOps& ops = systemFileOps());
Status writeXcursorFile(const std::filesystem::path& path, const Cursor& cursor,
                        const FileOps& ops = systemFileOps());

}  // namespace curedit
