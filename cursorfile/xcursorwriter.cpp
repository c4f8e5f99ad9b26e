#include "cursorfile/xcursorwriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "core/painting.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"

namespace curedit {

namespace {

namespace fs = std::filesystem;

// Xcursor pixels cannot invert the screen, so an inverse cell becomes part of a black and white
// checker. The parity is that of the cell, so the checker's squares grow with the scale.
std::uint32_t pixelOf(const Document& document, int column, int row) {
    switch (document.cell(column, row)) {
        case CellKind::Black:
            return kXcursorBlack;
        case CellKind::White:
            return kXcursorWhite;
        case CellKind::Transparent:
            return kXcursorTransparent;
        case CellKind::Inverse:
            return (column + row) % 2 == 0 ? kXcursorBlack : kXcursorWhite;
    }
    return kXcursorTransparent;  // unreachable: every kind is handled above
}

// One row of cells at scale n: 32·n pixels, each cell's pixel n times.
void putLine(const Document& document, int row, int n, std::uint32_t* line) {
    for (int column = 0; column < kCursorSize; ++column)
        std::fill_n(line + column * n, n, pixelOf(document, column, row));
}

// The Xcursor file's layout, as libXcursor writes it with no comments: a header (magic,
// header size, version, table entries), a table entry an image (type, nominal size,
// position), then each image's chunk: a header (its size, type, nominal size, version,
// width, height, hotspot x and y, delay) and its pixels, all little-endian 32-bit words.
constexpr std::uint32_t kMagic = 0x72756358;  // "Xcur"
constexpr std::uint32_t kFileHeaderWords = 4;
constexpr std::uint32_t kFileVersion = 0x10000;
constexpr std::uint32_t kTableEntryWords = 3;
constexpr std::uint32_t kImageType = 0xfffd0002;
constexpr std::uint32_t kImageHeaderWords = 9;
constexpr std::uint32_t kImageVersion = 1;

// Words written in order into bytes prepared for them, little-endian whatever the host.
struct WordWriter {
    std::uint8_t* at;
    void put(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            *at++ = static_cast<std::uint8_t>(value >> shift);
    }
    // The picture at scale n, row by row from the top: each row of cells once, then copied.
    void putPixels(const Document& document, int n) {
        const auto side = static_cast<std::size_t>(kCursorSize * n);
        std::array<std::uint32_t, 3 * kCursorSize> line;
        for (int row = 0; row < kCursorSize; ++row) {
            putLine(document, row, n, line.data());
            const std::uint8_t* first = at;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(at, line.data(), 4 * side);
                at += 4 * side;
            } else {
                for (std::size_t i = 0; i < side; ++i) put(line[i]);
            }
            for (int copy = 1; copy < n; ++copy, at += 4 * side) std::memcpy(at, first, 4 * side);
        }
    }
};

}  // namespace

std::array<XcursorPicture, 3> xcursorPictures(const Document& document) {
    std::array<XcursorPicture, 3> pictures;
    for (int n = 1; n <= 3; ++n) {
        XcursorPicture& picture = pictures[static_cast<std::size_t>(n - 1)];
        picture.nominalSize = kCursorSize * n;
        picture.side = kCursorSize * n;
        picture.xhot = document.hotspot().x * n;
        picture.yhot = document.hotspot().y * n;
        picture.pixels.resize(static_cast<std::size_t>(picture.side * picture.side));
        for (int row = 0; row < kCursorSize; ++row) {
            const auto line = picture.pixels.begin() + row * n * picture.side;
            putLine(document, row, n, &*line);
            for (int copy = 1; copy < n; ++copy)
                std::copy_n(line, picture.side, line + copy * picture.side);
        }
    }
    return pictures;
}

bool hasInverseCells(const Document& document) {
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            if (document.cell(column, row) == CellKind::Inverse) return true;
    return false;
}

bool hasInverseCells(const Cursor& cursor) {
    return std::any_of(cursor.frames().begin(), cursor.frames().end(),
                       [](const Frame& frame) { return hasInverseCells(frame.document); });
}

Result<std::vector<std::uint8_t>> encodeXcursor(const Document& document, const std::string& name) {
    return encodeXcursor(Cursor(document), name);
}

Result<std::vector<std::uint8_t>> encodeXcursor(const Cursor& cursor, const std::string& name) {
    using Bytes = Result<std::vector<std::uint8_t>>;
    const Hotspot hotspot = cursor.frame(0).document.hotspot();
    if (!Document::contains(hotspot.x, hotspot.y)) {
        return Bytes::failure(
            fileFailure(FileAction::Save, name,
                        Text(CUREDIT_TEXT("XcursorWriter",
                                          "активная точка %1 лежит вне рисунка, а в Xcursor она "
                                          "должна быть внутри изображения"),
                             {Text::verbatim(positionText(hotspot.x, hotspot.y))})));
    }
    // The size first, so that the bytes are allocated once and written in one pass.
    const std::size_t frames = cursor.frameCount();
    const auto chunkBytes = [](int n) {
        return 4 *
               (kImageHeaderWords + static_cast<std::size_t>(kCursorSize * n * kCursorSize * n));
    };
    const std::size_t tableEnd = 4 * (kFileHeaderWords + 3 * frames * kTableEntryWords);
    std::vector<std::uint8_t> bytes(tableEnd +
                                    frames * (chunkBytes(1) + chunkBytes(2) + chunkBytes(3)));
    WordWriter out{bytes.data()};
    out.put(kMagic);
    out.put(4 * kFileHeaderWords);
    out.put(kFileVersion);
    out.put(static_cast<std::uint32_t>(3 * frames));
    // All frames at 32 first, then at 64, then at 96.
    std::size_t position = tableEnd;
    for (int n = 1; n <= 3; ++n)
        for (std::size_t f = 0; f < frames; ++f, position += chunkBytes(n)) {
            out.put(kImageType);
            out.put(static_cast<std::uint32_t>(kCursorSize * n));
            out.put(static_cast<std::uint32_t>(position));
        }
    const bool animated = frames > 1;
    for (int n = 1; n <= 3; ++n)
        for (std::size_t f = 0; f < frames; ++f) {
            const Frame& frame = cursor.frame(f);
            out.put(4 * kImageHeaderWords);
            out.put(kImageType);
            out.put(static_cast<std::uint32_t>(kCursorSize * n));
            out.put(kImageVersion);
            out.put(static_cast<std::uint32_t>(kCursorSize * n));
            out.put(static_cast<std::uint32_t>(kCursorSize * n));
            // One hotspot for all: a frame that holds another takes the first one's.
            out.put(static_cast<std::uint32_t>(hotspot.x * n));
            out.put(static_cast<std::uint32_t>(hotspot.y * n));
            out.put(animated ? static_cast<std::uint32_t>(frame.ms) : 0);
            out.putPixels(frame.document, n);
        }
    return bytes;
}

Status writeXcursorFile(const fs::path& path, const Document& document, const FileOps& ops) {
    const auto bytes = encodeXcursor(document, path.string());
    // Returns before the disk is touched, so an existing file at path stays as it was.
    if (!bytes) return bytes.status();
    return writeFileAtomically(path, bytes->data(), bytes->size(), ops);
}

Status writeXcursorFile(const fs::path& path, const Cursor& cursor, const FileOps& ops) {
    const auto bytes = encodeXcursor(cursor, path.string());
    if (!bytes) return bytes.status();
    return writeFileAtomically(path, bytes->data(), bytes->size(), ops);
}

}  // namespace curedit
