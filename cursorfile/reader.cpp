#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cursorfile/bytes.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/fileerrors.h"

namespace curedit {

namespace {

std::string bytesText(std::uintmax_t count) { return std::to_string(count) + " байт"; }

// An entry's width or height byte: 0 stands for 256.
int entryEdge(std::uint8_t value) { return value == 0 ? 256 : value; }

// Why the bytes are not a cursor this editor can show, or "" when they are.
std::string whyNotACursor(const std::vector<std::uint8_t>& bytes) {
    const std::size_t size = bytes.size();
    if (size == 0) return "файл пуст";
    if (size < layout::kDirectoryEnd) return "файл слишком короткий (" + bytesText(size) + ")";

    const std::uint32_t reserved = read16(bytes, layout::kReserved);
    const std::uint32_t type = read16(bytes, layout::kType);
    // An icon's bytes 10..13 hold planes and bit depth, not a hotspot.
    if (reserved == 0 && type == 1) return "это значок, а не курсор";
    if (reserved != 0 || type != 2) return "это не файл курсора";
    if (read16(bytes, layout::kImageCount) == 0) return "в файле нет ни одного изображения";

    const int width = entryEdge(bytes[layout::kEntryWidth]);
    const int height = entryEdge(bytes[layout::kEntryHeight]);
    if (width != kCursorSize || height != kCursorSize)
        return "изображение размером " + std::to_string(width) + " × " + std::to_string(height) +
               ", а нужно 32 × 32";

    const std::uint32_t offset = read32(bytes, layout::kEntryImageOffset);
    if (offset < layout::kDirectoryEnd || offset >= size)
        return "изображение указано за пределами файла (смещение " + std::to_string(offset) + ")";
    if (size - offset < layout::kBitmapHeaderBytes) return "файл обрезан (" + bytesText(size) + ")";

    if (read32(bytes, offset) != layout::kBitmapHeaderBytes)
        return "неизвестный формат изображения";
    if (read32(bytes, offset + 4) != 32 || read32(bytes, offset + 8) != 64)
        return "растр изображения не 32 × 32";
    const std::uint32_t planes = read16(bytes, offset + 12);
    const std::uint32_t bitsPerPixel = read16(bytes, offset + 14);
    if (bitsPerPixel != 1)
        return "изображение не одноцветное (бит на точку: " + std::to_string(bitsPerPixel) + ")";
    if (planes != 1) return "неверное число плоскостей изображения: " + std::to_string(planes);
    if (read32(bytes, offset + 16) != 0) return "изображение сжато";
    const std::uint32_t coloursUsed = read32(bytes, offset + 32);
    if (coloursUsed != 0 && coloursUsed != 2) return "в палитре изображения не два цвета";

    // The masks are taken from fixed places, so the image must sit exactly there.
    if (offset != layout::kImage) return "изображение лежит не на своём месте";
    if (size < kCursorFileSize)
        return "файл обрезан (" + bytesText(size) + " из " + std::to_string(kCursorFileSize) + ")";
    if (size > kCursorFileSize) return "после изображения есть лишние данные";
    return "";
}

// Reads at most limit + 1 bytes, so that a file grown past the limit is noticed without
// reading it all.
// The buffer starts at the size the file had when it was opened (expected), and grows only if
// the file turns out longer, so a small file never costs a buffer of the limit's size.
bool readUpTo(int fd, std::size_t limit, std::size_t expected, std::vector<std::uint8_t>& bytes) {
    bytes.assign(std::min(expected, limit) + 1, 0);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
        if (filled == bytes.size() && filled <= limit)
            bytes.resize(std::min(limit + 1, 2 * bytes.size()), 0);
    }
    bytes.resize(filled);
    return true;
}

}  // namespace

Result<Document> decodeCursor(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    const std::string reason = whyNotACursor(bytes);
    if (!reason.empty())
        return Result<Document>::failure(fileFailure(FileAction::Open, name, reason));
    Document document;
    // Masks run bottom row first, 4 bytes a row, leftmost column in bit 7.
    for (int fileRow = 0; fileRow < kCursorSize; ++fileRow) {
        const int row = kCursorSize - 1 - fileRow;
        for (int column = 0; column < kCursorSize; ++column) {
            const std::size_t byte = layout::kMaskRowBytes * fileRow + column / 8;
            const int bit = 7 - column % 8;
            const int xorBit = (bytes[layout::kXorMask + byte] >> bit) & 1;
            const int andBit = (bytes[bytes.size() - layout::kMaskBytes + byte] >> bit) & 1;
            document.setCell(column, row, cellKindForBits(andBit, xorBit));
        }
    }
    // High bytes at 11 and 13 are not read: the low byte alone is the hotspot. A value past
    // 31 is kept as the file has it, so saving the file again keeps it too.
    document.setHotspot({bytes[layout::kHotspotX], bytes[layout::kHotspotY]});
    return document;
}

Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                std::uintmax_t maxBytes) {
    using Bytes = std::vector<std::uint8_t>;
    const std::string name = path.string();
    auto refuse = [&](const std::string& reason) {
        return Result<Bytes>::failure(fileFailure(FileAction::Open, name, reason));
    };
    if (name.empty() || name.find('\0') != std::string::npos)
        return refuse("недопустимое имя файла");

    // Looked at before opening: opening a FIFO could wait for a writer for ever, and a huge
    // file is refused without reading it.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return refuse(reasonForErrno(errno, FileAction::Open));
    if (S_ISDIR(info.st_mode)) return refuse("это каталог");
    if (!S_ISREG(info.st_mode)) return refuse("это не обычный файл");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return refuse("файл слишком велик (" +
                      bytesText(static_cast<std::uintmax_t>(info.st_size)) + ")");

    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(reasonForErrno(errno, FileAction::Open));
    // The path may have been replaced since stat; judge what was actually opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse("это не обычный файл");
    }
    Bytes bytes;
    const bool read = readUpTo(fd, static_cast<std::size_t>(maxBytes),
                               static_cast<std::size_t>(info.st_size), bytes);
    const int readError = errno;
    ::close(fd);
    if (!read) return refuse(reasonForErrno(readError, FileAction::Open));
    if (bytes.size() > maxBytes) return refuse("файл слишком велик");
    return bytes;
}

}  // namespace curedit
