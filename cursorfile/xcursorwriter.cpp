#include "xcursorwriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "fileerrors.h"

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

// A name no other write uses at the same time; O_EXCL guards against the rest.
std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return ".curedit-" + std::to_string(::getpid()) + "-" + std::to_string(ticks) + "-" +
           std::to_string(counter++) + ".tmp";
}

// Makes the rename itself durable. Best effort: by now the target already holds the new
// bytes, so a failure here is not a failed write.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Fills the freshly created, empty temporary file, open as fd at temporary; returns 0 or
// the errno value of what went wrong.
using Fill = std::function<int(int fd, const fs::path& temporary)>;

// The one way both writers reach the disk: temporary file beside path, fill, fsync, rename.
Status replaceFile(const fs::path& path, const Fill& fill) {
    const std::string name = path.string();
    auto fail = [&](int err) {
        return Status::failure(
            fileFailure(FileAction::Save, name, reasonForErrno(err, FileAction::Save)));
    };
    if (name.empty() || !path.has_filename() || path.filename() == "." || path.filename() == "..")
        return fail(EINVAL);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");

    // Replacing by rename would get past a file the user made read-only; writing over it in
    // place would not, so neither does this.
    struct stat existing {};
    const bool replacing = ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (replacing && ::access(path.c_str(), W_OK) != 0) return fail(errno);

    // Beside the target, so that the rename stays on one disk.
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / temporaryName();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(errno);
    }
    if (fd < 0) return fail(EEXIST);

    int err = 0;
    // A replaced file keeps its permissions, as it would if it were written over in place.
    if (replacing && ::fchmod(fd, existing.st_mode & 0777) != 0) err = errno;
    if (err == 0) err = fill(fd, temporary);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temporary.c_str());
        return fail(err);
    }
    syncFolder(folder);
    return Status::success();
}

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

Status writeXcursorFile(const fs::path& path, const Document& document) {
    const Hotspot hotspot = document.hotspot();
    if (!Document::contains(hotspot.x, hotspot.y)) {
        return Status::failure(fileFailure(
            FileAction::Save, path.string(),
            "активная точка (" + std::to_string(hotspot.x) + ", " + std::to_string(hotspot.y) +
                ") лежит вне рисунка, а в Xcursor она должна быть внутри изображения"));
    }

    const auto pictures = xcursorPictures(document);
    std::unique_ptr<XcursorImages, ImagesDeleter> images(
        XcursorImagesCreate(static_cast<int>(pictures.size())));
    if (!images)
        return Status::failure(
            fileFailure(FileAction::Save, path.string(), reasonForErrno(ENOMEM, FileAction::Save)));
    for (const XcursorPicture& picture : pictures) {
        XcursorImage* image = XcursorImageCreate(picture.side, picture.side);
        if (!image)
            return Status::failure(fileFailure(FileAction::Save, path.string(),
                                               reasonForErrno(ENOMEM, FileAction::Save)));
        // Owned by images from here on.
        images->images[images->nimage++] = image;
        image->size = static_cast<XcursorDim>(picture.nominalSize);
        image->xhot = static_cast<XcursorDim>(picture.xhot);
        image->yhot = static_cast<XcursorDim>(picture.yhot);
        image->delay = 0;
        std::copy(picture.pixels.begin(), picture.pixels.end(), image->pixels);
    }

    return replaceFile(path, [&](int, const fs::path& temporary) {
        // The library writes the file by name; the fsync through our descriptor of the same
        // file then makes it durable.
        errno = 0;
        if (XcursorFilenameSaveImages(temporary.c_str(), images.get())) return 0;
        return errno != 0 ? errno : EIO;
    });
}

Status writeFileAtomically(const fs::path& path, std::string_view bytes) {
    return replaceFile(path, [&](int fd, const fs::path&) {
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, left);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) return errno;
            // A regular file that takes nothing would loop for ever.
            if (written == 0) return EIO;
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        return 0;
    });
}

}  // namespace curedit
