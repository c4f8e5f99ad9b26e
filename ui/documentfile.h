/*
 * Converts between Document and EditorState so that cursors held as a Document can be encoded,
 * saved, loaded and decoded, and separately reads a file of limited size into memory. Writing
 * passes through stateOf to the EditorState overloads; reading comes back through documentOf, and
 * a failure hands on the lower call's message instead of a Document. Each call builds its own
 * temporary state, so a failed load leaves nothing half-filled with the caller.
 */
#pragma once

// The cursor file functions in the form that takes and gives a Document, built on the
// EditorState ones that cursorfile.h offers today. Once cursorfile.h declares these itself,
// this header goes and its includes become "cursorfile.h".

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cursorfile.h"
#include "document.h"
#include "editorstate.h"
#include "fileerrors.h"
#include "status.h"

namespace curedit {

namespace documentfile {

// Cells count from 0 in Document but from 1 in the EditorState calls, so cell (0, 0) is written as
// (1, 1). The hotspot is copied with no such shift, and documentOf must mirror both rules.
inline EditorState stateOf(const Document& document) {
    EditorState state = startUp();
    for (int column = 0; column < kCursorSize; ++column)
        for (int row = 0; row < kCursorSize; ++row)
            setCell(state, column + 1, row + 1, document.cell(column, row));
    state.hotx = document.hotspot().x;
    state.hoty = document.hotspot().y;
    return state;
}

inline Document documentOf(const EditorState& state) {
    Document document;
    for (int column = 0; column < kCursorSize; ++column)
        for (int row = 0; row < kCursorSize; ++row)
            document.setCell(column, row, cellKindAt(state, column + 1, row + 1));
    document.setHotspot({state.hotx, state.hoty});
    return document;
}

}  // namespace documentfile

inline CursorBytes encodeCursor(const Document& document) {
    return encodeCursor(documentfile::stateOf(document));
}

inline Status writeCursorFile(const std::filesystem::path& path, const Document& document) {
    return writeCursorFile(path, documentfile::stateOf(document));
}

inline Result<Document> loadCursorFile(const std::filesystem::path& path) {
    EditorState state = startUp();
    if (Status loaded = loadCursorFile(path, state); !loaded)
        return Result<Document>::failure(loaded.message());
    return documentfile::documentOf(state);
}

inline Result<Document> decodeCursor(const std::vector<std::uint8_t>& bytes,
                                     const std::string& name) {
    CursorPicture picture;
    if (Status decoded = decodeCursor(bytes, name, picture); !decoded)
        return Result<Document>::failure(decoded.message());
    // Only the two masks and the hotspot are carried over from picture; documentOf then reads the
    // cells through cellKindAt.
    EditorState state;
    state.andmask = picture.andmask;
    state.xormask = picture.xormask;
    state.hotx = picture.hotx;
    state.hoty = picture.hoty;
    return documentfile::documentOf(state);
}

// A whole file of at most maxBytes; missing paths, folders, FIFOs and devices are refused
// before opening, and the file is opened without blocking.
inline Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                       std::uintmax_t maxBytes) {
    auto refuse = [&](const std::string& reason) {
        return Result<std::vector<std::uint8_t>>::failure(
            fileFailure(FileAction::Open, path.string(), reason));
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return refuse(reasonForErrno(errno, FileAction::Open));
    if (!S_ISREG(info.st_mode))
        return refuse(S_ISDIR(info.st_mode) ? "это каталог" : "это не обычный файл");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return refuse("файл слишком велик");
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(reasonForErrno(errno, FileAction::Open));
    // The path may name something else by the time it is opened, so the type is checked again on
    // the descriptor itself.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse("это не обычный файл");
    }
    // The spare byte reveals a file that grew after the size check: with maxBytes 100, a read that
    // fills 101 bytes is refused below rather than cut to 100.
    std::vector<std::uint8_t> bytes(maxBytes + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        // A read interrupted by a signal delivered nothing, so it is repeated at the same offset.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // close may overwrite errno, so the read's error is kept first.
            const int error = errno;
            ::close(fd);
            return refuse(reasonForErrno(error, FileAction::Open));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (filled > maxBytes) return refuse("файл слишком велик");
    bytes.resize(filled);
    return bytes;
}

}  // namespace curedit
