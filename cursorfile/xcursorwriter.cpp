#include "cursorfile/xcursorwriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/painting.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"

// Last: Xlib, which it includes, defines macros named like our own types.
#include <X11/Xcursor/Xcursor.h>
#undef Status
#undef Bool
#undef None

namespace curedit {

namespace {

namespace fs = std::filesystem;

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

// An Xcursor file in memory, for libXcursor to write into: the file then reaches the disk
// the one way every file of the editor does.
struct MemoryFile {
    std::vector<unsigned char> bytes;
    std::size_t position = 0;

    static int write(XcursorFile* file, unsigned char* data, int length) {
        auto* self = static_cast<MemoryFile*>(file->closure);
        const auto size = static_cast<std::size_t>(length);
        if (self->bytes.size() < self->position + size) self->bytes.resize(self->position + size);
        std::copy(data, data + size, self->bytes.begin() + static_cast<long>(self->position));
        self->position += size;
        return length;
    }
    static int seek(XcursorFile* file, long offset, int whence) {
        auto* self = static_cast<MemoryFile*>(file->closure);
        const long base = whence == SEEK_CUR   ? static_cast<long>(self->position)
                          : whence == SEEK_END ? static_cast<long>(self->bytes.size())
                                               : 0;
        if (base + offset < 0) return -1;
        self->position = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static int read(XcursorFile*, unsigned char*, int) { return -1; }
};

struct ImagesDeleter {
    void operator()(XcursorImages* images) const { XcursorImagesDestroy(images); }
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
        for (int y = 0; y < picture.side; ++y)
            for (int x = 0; x < picture.side; ++x)
                picture.pixels[static_cast<std::size_t>(y * picture.side + x)] =
                    pixelOf(document, x / n, y / n);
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
    std::vector<std::array<XcursorPicture, 3>> frames;
    for (const Frame& frame : cursor.frames()) {
        // One hotspot for all: a frame that holds another takes the first one's.
        Document drawing = frame.document;
        drawing.setHotspot(hotspot);
        frames.push_back(xcursorPictures(drawing));
    }
    const bool animated = cursor.frameCount() > 1;
    std::unique_ptr<XcursorImages, ImagesDeleter> images(
        XcursorImagesCreate(static_cast<int>(3 * frames.size())));
    if (!images)
        return Bytes::failure(
            fileFailure(FileAction::Save, name, errnoReason(ENOMEM, FileAction::Save)));
    for (std::size_t size = 0; size < 3; ++size)
        for (std::size_t f = 0; f < frames.size(); ++f) {
            const XcursorPicture& picture = frames[f][size];
            XcursorImage* image = XcursorImageCreate(picture.side, picture.side);
            if (!image)
                return Bytes::failure(
                    fileFailure(FileAction::Save, name, errnoReason(ENOMEM, FileAction::Save)));
            // Owned by images from here on.
            images->images[images->nimage++] = image;
            image->size = static_cast<XcursorDim>(picture.nominalSize);
            image->xhot = static_cast<XcursorDim>(picture.xhot);
            image->yhot = static_cast<XcursorDim>(picture.yhot);
            image->delay = animated ? static_cast<XcursorUInt>(cursor.frame(f).ms) : 0;
            std::copy(picture.pixels.begin(), picture.pixels.end(), image->pixels);
        }

    MemoryFile memory;
    XcursorFile file{&memory, &MemoryFile::read, &MemoryFile::write, &MemoryFile::seek};
    // libXcursor's own writer, into memory: no comments, just the images.
    std::unique_ptr<XcursorComments, decltype(&XcursorCommentsDestroy)> comments(
        XcursorCommentsCreate(0), &XcursorCommentsDestroy);
    if (!comments || !XcursorXcFileSave(&file, comments.get(), images.get()))
        return Bytes::failure(
            fileFailure(FileAction::Save, name, errnoReason(EIO, FileAction::Save)));
    return std::move(memory.bytes);
}

Status writeXcursorFile(const fs::path& path, const Document& document, const FileOps& ops) {
    const auto bytes = encodeXcursor(document, path.string());
    if (!bytes) return bytes.status();
    return writeFileAtomically(path, bytes->data(), bytes->size(), ops);
}

Status writeXcursorFile(const fs::path& path, const Cursor& cursor, const FileOps& ops) {
    const auto bytes = encodeXcursor(cursor, path.string());
    if (!bytes) return bytes.status();
    return writeFileAtomically(path, bytes->data(), bytes->size(), ops);
}

}  // namespace curedit
