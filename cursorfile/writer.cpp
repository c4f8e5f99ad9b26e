#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "core/painting.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/fileerrors.h"

namespace curedit {

namespace {

// Little-endian field writers: the file's layout must not depend on the host.
void put16(CursorBytes& bytes, std::size_t offset, std::uint32_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void put32(CursorBytes& bytes, std::size_t offset, std::uint32_t value) {
    put16(bytes, offset, value & 0xFFFF);
    put16(bytes, offset + 2, value >> 16);
}

// One mask, 32 rows of 4 bytes, bottom row first, leftmost column in bit 7; bitOf gives a
// cell's bit of this mask.
template <class BitOf>
void putMask(CursorBytes& bytes, std::size_t offset, const Document& document, BitOf bitOf) {
    for (int fileRow = 0; fileRow < kCursorSize; ++fileRow) {
        const int row = kCursorSize - 1 - fileRow;
        for (int byteInRow = 0; byteInRow < 4; ++byteInRow) {
            std::uint8_t value = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (bitOf(cellKindInfo(document.cell(8 * byteInRow + bit, row))) != 0)
                    value |= static_cast<std::uint8_t>(0x80 >> bit);
            }
            bytes[offset + layout::kMaskRowBytes * fileRow + byteInRow] = value;
        }
    }
}

// Painting keeps the hotspot in 0..31, but a loaded file may hold any low byte, and saving
// it again must keep it. Anything else would not fit the header's fields as a file holds them.
bool hotspotInRange(Hotspot hotspot) {
    return hotspot.x >= 0 && hotspot.x <= 255 && hotspot.y >= 0 && hotspot.y <= 255;
}

// Where a save to path lands: path itself, or the file a chain of symbolic links leads to,
// so that saving over a link replaces what it points at and keeps the link. A chain that
// does not end (a loop) is left to fail where it stands.
std::filesystem::path followLinks(std::filesystem::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) break;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// A name no other save uses at the same time; O_EXCL guards against the rest.
std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return ".curedit-" + std::to_string(::getpid()) + "-" + std::to_string(ticks) + "-" +
           std::to_string(counter++) + ".tmp";
}

bool writeAll(const FileOps& ops, int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const long written = ops.write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            // A regular file that takes nothing would loop for ever.
            errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable. Best effort: by now the target already holds the new
// bytes, so a failure here is not a failed save.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

CursorBytes encodeCursor(const Document& document) {
    using namespace layout;
    CursorBytes bytes{};
    // Cursor directory.
    put16(bytes, kReserved, 0);    // reserved
    put16(bytes, kType, 2);        // resource type: cursor
    put16(bytes, kImageCount, 1);  // number of images
    // Directory entry of the one image.
    bytes[kEntryWidth] = 32;    // image width
    bytes[kEntryHeight] = 32;   // image height
    bytes[kEntryColours] = 0;   // colour count: 0 as usual for cursors
    bytes[kEntryReserved] = 0;  // reserved
    put16(bytes, kHotspotX,
          static_cast<std::uint32_t>(document.hotspot().x));  // hotspot x, from the left
    put16(bytes, kHotspotY,
          static_cast<std::uint32_t>(document.hotspot().y));  // hotspot y, from the top
    put32(bytes, kEntryImageBytes, 304);  // size of the image data: header, palette and both masks
    put32(bytes, kEntryImageOffset, kImage);  // offset of the image data
    // Bitmap information header.
    put32(bytes, kHeaderSize, kBitmapHeaderBytes);  // header size
    put32(bytes, kWidth, 32);                       // width
    put32(bytes, kHeight, 64);           // height: the XOR mask and the AND mask together
    put16(bytes, kPlanes, 1);            // planes
    put16(bytes, kBitsPerPixel, 1);      // bits per pixel
    put32(bytes, kCompression, 0);       // compression: none
    put32(bytes, kImageSize, 256);       // image size: both masks
    put32(bytes, kResolutionX, 0);       // horizontal resolution
    put32(bytes, kResolutionY, 0);       // vertical resolution
    put32(bytes, kColoursUsed, 0);       // colours used: all two
    put32(bytes, kColoursImportant, 0);  // important colours
    // Palette: entry 0 black, entry 1 white, each blue, green, red, reserved.
    put32(bytes, kPalette, 0x00000000);
    put32(bytes, kPalette + 4, 0x00FFFFFF);
    putMask(bytes, kXorMask, document, [](const CellKindInfo& info) { return info.xorBit; });
    putMask(bytes, kAndMask, document, [](const CellKindInfo& info) { return info.andBit; });
    return bytes;
}

FileOps systemFileOps() {
    return FileOps{
        [](int fd, const void* data, std::size_t size) -> long { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
    };
}

Status writeCursorFile(const std::filesystem::path& path, const Document& document,
                       const FileOps& ops) {
    const Hotspot hotspot = document.hotspot();
    if (!hotspotInRange(hotspot)) {
        return Status::failure(fileFailure(FileAction::Save, path.string(),
                                           "активная точка " + positionText(hotspot.x, hotspot.y) +
                                               " не помещается в файл курсора"));
    }
    const CursorBytes bytes = encodeCursor(document);
    return writeFileAtomically(path, bytes.data(), bytes.size(), ops);
}

Status writeFileAtomically(const std::filesystem::path& requested, const std::uint8_t* data,
                           std::size_t size, const FileOps& ops) {
    const std::string name = requested.string();
    auto fail = [&](const std::string& reason) {
        return Status::failure(fileFailure(FileAction::Save, name, reason));
    };
    if (name.empty() || name.find('\0') != std::string::npos || !requested.has_filename() ||
        requested.filename() == "." || requested.filename() == "..")
        return fail("недопустимое имя файла");
    const std::filesystem::path path = followLinks(requested);

    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

    // Replacing by rename would get past a file the user made read-only; writing over it in
    // place would not, so neither does this.
    struct stat existing {};
    const bool replacing = ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (replacing && ::access(path.c_str(), W_OK) != 0)
        return fail(reasonForErrno(errno, FileAction::Save));

    // The temporary file lives beside the target so that the rename stays on one disk.
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / temporaryName();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(reasonForErrno(errno, FileAction::Save));
    }
    if (fd < 0) return fail(reasonForErrno(EEXIST, FileAction::Save));

    auto discard = [&](int err) {
        ::unlink(temporary.c_str());
        return fail(reasonForErrno(err, FileAction::Save));
    };
    // A replaced file keeps its permissions, as it would if it were written over in place.
    if (replacing && ::fchmod(fd, existing.st_mode & 0777) != 0) {
        const int err = errno;
        ops.close(fd);
        return discard(err);
    }
    if (!writeAll(ops, fd, data, size) || ops.fsync(fd) != 0) {
        const int err = errno;
        ops.close(fd);
        return discard(err);
    }
    if (ops.close(fd) != 0) return discard(errno);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) return discard(errno);
    syncFolder(folder);
    return Status::success();
}

}  // namespace curedit
