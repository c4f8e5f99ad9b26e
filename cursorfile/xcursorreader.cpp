/*
 * Reads Xcursor files in two steps, so that libXcursor gets to see only chunks checked beforehand.
 * readXcursorTable checks the magic, the table and every image chunk's header against the size of
 * the source, and returns one entry per image without decoding pixels. decodeXcursorImage then
 * takes one such entry, builds a small file in memory around its chunk and lets libXcursor decode
 * it through the callbacks over MemoryFile. Entries must therefore come from readXcursorTable on
 * the same source, because the second step does not repeat the checks on sizes.
 */
#include "cursorfile/xcursorreader.h"

// After our own headers: Xlib, which Xcursor.h pulls in, defines Status and Bool as macros.
#include <X11/Xcursor/Xcursor.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "cursorfile/bytes.h"
#include "cursorfile/libxcursor.h"

namespace curedit {

namespace {

using Entries = Result<std::vector<XcursorEntry>>;

// The file header: magic, header size, version, table entry count; then the table, each
// entry type, subtype (an image's nominal size), position of its chunk.
constexpr std::size_t kFileHeaderSize = 16;
// Type at byte 0, subtype at 4 and position at 8 of each entry; the offsets below rely on this.
constexpr std::size_t kTableEntrySize = 12;
// An image chunk: header size, type, subtype, version, then width, height, x and y of the
// hotspot, delay; then width * height pixels of 4 bytes.
constexpr std::size_t kImageHeaderSize = 36;
constexpr std::uint32_t kImageType = 0xfffd0002;

Text damaged(Text detail) {
    return Text(CUREDIT_TEXT("XcursorReader", "файл Xcursor повреждён: %1"), {std::move(detail)});
}

// The bytes from offset, when the source holds them all.
bool readPiece(const XcursorSource& source, std::uint64_t offset, std::span<std::uint8_t> into) {
    // Compared by subtraction, which cannot wrap once offset <= size is known, while offset +
    // length could. With 100 bytes, 12 bytes from offset 90 are refused because 12 > 10.
    return offset <= source.size && into.size() <= source.size - offset &&
           source.read(offset, into);
}

// Why libXcursor must not be given these bytes, or an empty text when every chunk it will read
// is sound; the images found are added to entries.
Text whyNotSound(const XcursorSource& source, std::vector<XcursorEntry>& entries) {
    // Each check relies on those before it, so their order matters. The magic is not looked at
    // here, as readXcursorTable has already done that. After a failure entries may hold the images
    // found up to then.
    std::array<std::uint8_t, kFileHeaderSize> header{};
    if (!readPiece(source, 0, header)) return CUREDIT_TEXT("XcursorReader", "файл Xcursor обрезан");
    if (read32(header, 4) != kFileHeaderSize)
        return damaged(
            Text(CUREDIT_COUNTED_TEXT("XcursorReader",
                                      "заголовок %n байт|заголовок %n байт|заголовок %n байт"),
                 read32(header, 4)));
    const std::uint32_t tableEntries = read32(header, 12);
    // The count comes straight from the file, so it is limited before it decides how much memory
    // the table takes.
    if (tableEntries > kMaxXcursorTableEntries)
        return damaged(Text(CUREDIT_TEXT("XcursorReader", "в оглавлении %1 записей"),
                            {Text::number(tableEntries)}));
    std::vector<std::uint8_t> table(std::size_t{tableEntries} * kTableEntrySize);
    if (!readPiece(source, kFileHeaderSize, table))
        return damaged(CUREDIT_TEXT("XcursorReader", "оглавление за пределами файла"));

    std::uint64_t pixelBytes = 0;
    std::size_t imageCount = 0;
    std::array<std::uint8_t, kImageHeaderSize> chunk{};
    for (std::size_t i = 0; i < tableEntries; ++i) {
        const std::size_t entry = kTableEntrySize * i;
        if (read32(table, entry) != kImageType) continue;  // comments are not read
        // Counts image entries only, from one, so a message names the second image as 2 even when
        // a comment stands before it in the table.
        ++imageCount;
        const std::uint32_t position = read32(table, entry + 8);
        if (!readPiece(source, position, chunk))
            return damaged(Text(CUREDIT_TEXT("XcursorReader", "изображение %1 за пределами файла"),
                                {Text::number(static_cast<std::int64_t>(imageCount))}));
        // The chunk repeats its type and nominal size, and both must agree with the table. This
        // also catches a position that points into the middle of other data.
        if (read32(chunk, 0) != kImageHeaderSize || read32(chunk, 4) != kImageType ||
            read32(chunk, 8) != read32(table, entry + 4))
            return damaged(
                Text(CUREDIT_TEXT("XcursorReader", "изображение %1 не совпадает с оглавлением"),
                     {Text::number(static_cast<std::int64_t>(imageCount))}));
        const std::uint32_t width = read32(chunk, 16);
        const std::uint32_t height = read32(chunk, 20);
        if (width == 0 || height == 0)
            return damaged(Text(CUREDIT_TEXT("XcursorReader", "изображение %1 пустое"),
                                {Text::number(static_cast<std::int64_t>(imageCount))}));
        // Checked before the size is computed; the limit also keeps the later conversion of width
        // and height to int in range.
        if (width > kMaxXcursorImageEdge || height > kMaxXcursorImageEdge)
            return Text(
                CUREDIT_TEXT("XcursorReader",
                             "изображение %1 файла Xcursor размером %2 × %3 больше %4 × %4"),
                {Text::number(static_cast<std::int64_t>(imageCount)), Text::number(width),
                 Text::number(height), Text::number(kMaxXcursorImageEdge)});
        if (read32(chunk, 24) > width || read32(chunk, 28) > height)
            return damaged(Text(CUREDIT_TEXT("XcursorReader", "активная точка вне изображения %1"),
                                {Text::number(static_cast<std::int64_t>(imageCount))}));
        // Widened first, so that the product is formed in 64 bits. A 32 x 32 image gives 4096.
        const std::uint64_t size = std::uint64_t{width} * height * 4;
        if (std::uint64_t{position} + kImageHeaderSize + size > source.size)
            return damaged(Text(CUREDIT_TEXT("XcursorReader", "изображение %1 обрезано"),
                                {Text::number(static_cast<std::int64_t>(imageCount))}));
        // Several entries may point at one chunk, each fitting the file by itself while together
        // they ask for far more memory. Two entries sharing a 32 x 32 chunk in a file of 4172
        // bytes add up to 8192, more than the file can hold without overlap.
        pixelBytes += size;
        if (pixelBytes > source.size)
            return damaged(
                CUREDIT_TEXT("XcursorReader", "изображения накладываются друг на друга"));
        // Reached only when the chunk has passed every check above. The last value is the delay,
        // kept here because decodeXcursorImage does not return it.
        entries.push_back({{static_cast<int>(width), static_cast<int>(height), 32},
                           static_cast<int>(read32(table, entry + 4)),
                           position,
                           read32(chunk, 32)});
    }
    if (imageCount == 0) return CUREDIT_TEXT("XcursorReader", "в файле нет ни одного изображения");
    return Text();
}

// libXcursor reads through these over the bytes in memory, never past them.
struct MemoryFile {
    // A view, not a copy: the bytes must outlive the load. position stays within 0..bytes.size(),
    // which readMemory needs for its subtraction.
    ByteView bytes;
    std::size_t position = 0;
};

int readMemory(XcursorFile* file, unsigned char* buffer, int length) {
    auto* memory = static_cast<MemoryFile*>(file->closure);
    if (length < 0) return -1;
    // Near the end fewer bytes are delivered than asked for, and none at the end. The returned
    // count is how libXcursor notices that data has run out.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(length),
                                                    memory->bytes.size() - memory->position);
    std::copy_n(memory->bytes.begin() + static_cast<std::ptrdiff_t>(memory->position), count,
                buffer);
    memory->position += count;
    return static_cast<int>(count);
}

// The structure needs a write callback, but loading has nothing to write, so any attempt is
// answered with failure.
int writeNothing(XcursorFile*, unsigned char*, int) { return -1; }

int seekMemory(XcursorFile* file, long offset, int whence) {
    auto* memory = static_cast<MemoryFile*>(file->closure);
    long base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<long>(memory->position);
    else if (whence == SEEK_END)
        base = static_cast<long>(memory->bytes.size());
    else if (whence != SEEK_SET)
        return -1;
    // Tested before adding, so base + offset can neither overflow nor leave the buffer. With 100
    // bytes and the position at 40, SEEK_CUR accepts offsets from -40 to 60; the end itself is a
    // valid position.
    if (offset < -base || offset > static_cast<long>(memory->bytes.size()) - base) return -1;
    memory->position = static_cast<std::size_t>(base + offset);
    return static_cast<int>(memory->position);
}

}  // namespace

bool isXcursor(std::span<const std::uint8_t> bytes) { return hasTag(bytes, 0, "Xcur"); }

// The lambda copies the span but not the bytes behind it, so the caller must keep them alive as
// long as the source is used.
XcursorSource xcursorInMemory(std::span<const std::uint8_t> bytes) {
    return {bytes.size(), [bytes](std::uint64_t offset, std::span<std::uint8_t> into) {
                if (!holds(bytes, offset, into.size())) return false;
                std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), into.size(),
                            into.begin());
                return true;
            }};
}

Result<std::vector<XcursorEntry>> readXcursorTable(const XcursorSource& source) {
    std::array<std::uint8_t, 4> magic{};
    // The magic is read on its own first, so a short or foreign file is reported as not being
    // Xcursor, rather than as a cut off or damaged one.
    if (!readPiece(source, 0, magic) || !isXcursor(magic))
        return Entries::failure(CUREDIT_TEXT("XcursorReader", "это не файл Xcursor"));
    std::vector<XcursorEntry> entries;
    // On failure the entries gathered so far are dropped: the caller gets either all images or
    // none.
    if (Text why = whyNotSound(source, entries); !why.empty())
        return Entries::failure(std::move(why));
    return entries;
}

Result<SourceImage> decodeXcursorImage(const XcursorSource& source, const XcursorEntry& entry) {
    // libXcursor is given a file of this one image: the header, one table entry, the chunk.
    const std::size_t chunkSize =
        kImageHeaderSize + std::size_t{4} * static_cast<std::size_t>(entry.shape.width) *
                               static_cast<std::size_t>(entry.shape.height);
    std::vector<std::uint8_t> single;
    // Written out low byte first, whatever the host's byte order, so the first value gives the
    // bytes 58 63 75 72, "Xcur". The last value points to the chunk right behind the header and
    // the single table entry, at 16 + 12 = 28.
    for (const std::uint32_t value :
         {std::uint32_t{0x72756358} /* "Xcur" */, std::uint32_t{kFileHeaderSize},
          std::uint32_t{0x10000}, std::uint32_t{1}, kImageType,
          static_cast<std::uint32_t>(entry.nominalSize),
          std::uint32_t{kFileHeaderSize + kTableEntrySize}})
        for (int shift = 0; shift < 32; shift += 8)
            single.push_back(static_cast<std::uint8_t>(value >> shift));
    // Room for the chunk, which is then read straight into place. A 32 x 32 image makes a file of
    // 28 + 36 + 4096 = 4160 bytes. The chunk can be moved unchanged because its header stores no
    // file position.
    single.resize(single.size() + chunkSize);
    if (!readPiece(source, entry.position,
                   std::span(single).subspan(kFileHeaderSize + kTableEntrySize)))
        return Result<SourceImage>::failure(
            damaged(CUREDIT_TEXT("XcursorReader", "libXcursor не смогла его прочитать")));

    // The library may be unavailable; its own explanation is then passed on instead of calling the
    // file damaged.
    const Result<LibXcursor>& library = libXcursor();
    if (!library) return Result<SourceImage>::failure(library.text());
    MemoryFile memory{single};
    XcursorFile file{&memory, readMemory, writeNothing, seekMemory};
    // The images are released by the function from the same library that allocated them, on every
    // return below.
    const std::unique_ptr<XcursorImages, void (*)(XcursorImages*)> loaded(
        library->loadAllImages(&file), library->destroyImages);
    if (!loaded || loaded->nimage != 1)
        return Result<SourceImage>::failure(
            damaged(CUREDIT_TEXT("XcursorReader", "libXcursor не смогла его прочитать")));
    const ::XcursorImage& from = *loaded->images[0];
    SourceImage image;
    image.width = static_cast<int>(from.width);
    image.height = static_cast<int>(from.height);
    image.bitsPerPixel = 32;
    image.premultiplied = true;
    image.hotspot = {static_cast<int>(from.xhot), static_cast<int>(from.yhot)};
    // Copied, because the images loaded are freed when this function returns.
    image.pixels.assign(from.pixels, from.pixels + std::size_t{from.width} * from.height);
    return image;
}

}  // namespace curedit
