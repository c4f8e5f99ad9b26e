#include "cursorfile/directory.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "cursorfile/bytes.h"

namespace curedit {

namespace {

// The directory header: reserved (2 bytes), type (2), entry count (2); then 16 bytes an entry.
using Entry = Result<DirectoryImage>;

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kIconType = 1;
constexpr std::uint32_t kCursorType = 2;

// Within an entry.
constexpr std::size_t kEntryHotspotX = 4;  // an icon's colour planes
constexpr std::size_t kEntryHotspotY = 6;  // an icon's bits per pixel
constexpr std::size_t kEntryImageOffset = 12;

// Within a bitmap header (BITMAPINFOHEADER and its longer successors).
constexpr std::size_t kBitmapHeaderMinSize = 40;
constexpr std::size_t kBitmapWidth = 4;
constexpr std::size_t kBitmapHeight = 8;  // the XOR image and the AND mask together
constexpr std::size_t kBitmapBitsPerPixel = 14;
constexpr std::size_t kBitmapCompression = 16;
constexpr std::size_t kBitmapColoursUsed = 32;

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the IHDR chunk: length (4 bytes, big-endian), "IHDR", width, height,
// bit depth, colour type, three more bytes, CRC.
constexpr std::size_t kPngIhdrEnd = 8 + 8 + 13 + 4;

std::string sizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " × " + std::to_string(height);
}

std::uint32_t readBigEndian32(ByteView bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) << 24 |
           static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

bool isPng(ByteView image) {
    return image.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), image.begin());
}

// A PNG entry, its size and depth checked from IHDR before libpng decodes it. Rows of libpng's
// BGRA output become 0xAARRGGBB; the PNG's own alpha is the mask (an image without alpha is
// opaque, as PNG defines it).
Entry readPng(ByteView image) {
    if (image.size() < kPngIhdrEnd) return Entry::failure("PNG обрезан");
    if (readBigEndian32(image, 8) != 13 || !hasTag(image, 12, "IHDR"))
        return Entry::failure("PNG повреждён");
    const std::uint32_t width = readBigEndian32(image, 16);
    const std::uint32_t height = readBigEndian32(image, 20);
    const int bitDepth = image[24];
    // Channels by colour type: grey, -, RGB, palette index, grey and alpha, -, RGB and alpha.
    constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const int channels = image[25] < std::size(kChannels) ? kChannels[image[25]] : 0;
    if (channels == 0) return Entry::failure("PNG повреждён");
    if (width == 0 || height == 0) return Entry::failure("PNG повреждён");
    if (width > kMaxDirectoryImageEdge || height > kMaxDirectoryImageEdge)
        return Entry::failure("размер " + sizeText(width, height) + " больше " +
                              sizeText(kMaxDirectoryImageEdge, kMaxDirectoryImageEdge));

    // The simplified interface reports libpng's errors through its return value and message,
    // so no error ever unwinds through this code.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> bgra(std::size_t{width} * height * 4);
    bool decoded = png_image_begin_read_from_memory(&png, image.data(), image.size()) != 0 &&
                   png.width == width && png.height == height;
    if (decoded) {
        png.format = PNG_FORMAT_BGRA;
        decoded = png_image_finish_read(&png, nullptr, bgra.data(), 0, nullptr) != 0;
    }
    png_image_free(&png);  // already freed after a failure or a finished read; harmless then
    if (!decoded) return Entry::failure("PNG повреждён");

    DirectoryImage entry;
    SourceImage& source = entry.image;
    source.width = static_cast<int>(width);
    source.height = static_cast<int>(height);
    source.bitsPerPixel = bitDepth * channels;
    source.pixels.resize(std::size_t{width} * height);
    for (std::size_t i = 0; i < source.pixels.size(); ++i) {
        const std::uint8_t* p = &bgra[4 * i];
        source.pixels[i] =
            std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
    return entry;
}

// A bitmap entry: header, palette for depths up to 8, the XOR image, then the AND mask; both
// bottom row first, each row padded to 4 bytes, leftmost pixel in the highest bits.
Entry readBitmap(ByteView image) {
    if (image.size() < 4) return Entry::failure("растр обрезан");
    const std::uint32_t headerSize = read32(image, 0);
    if (headerSize < kBitmapHeaderMinSize) return Entry::failure("неизвестный формат растра");
    if (!holds(image, 0, headerSize)) return Entry::failure("растр обрезан");
    const std::int64_t width = readSigned32(image, kBitmapWidth);
    const std::int64_t heightField = readSigned32(image, kBitmapHeight);
    const int bitsPerPixel = static_cast<int>(read16(image, kBitmapBitsPerPixel));
    const std::uint32_t coloursUsed = read32(image, kBitmapColoursUsed);

    if (read32(image, kBitmapCompression) != 0) return Entry::failure("растр сжат");
    if (width <= 0 || heightField <= 0 || heightField % 2 != 0)
        return Entry::failure("неверный размер растра (" + sizeText(width, heightField) + ")");
    const std::int64_t height = heightField / 2;
    if (width > kMaxDirectoryImageEdge || height > kMaxDirectoryImageEdge)
        return Entry::failure("размер " + sizeText(width, height) + " больше " +
                              sizeText(kMaxDirectoryImageEdge, kMaxDirectoryImageEdge));
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
        bitsPerPixel != 32)
        return Entry::failure("глубина цвета " + std::to_string(bitsPerPixel) +
                              " бит не поддерживается");
    std::uint32_t paletteSize = 0;
    if (bitsPerPixel <= 8) {
        const std::uint32_t most = 1u << bitsPerPixel;
        if (coloursUsed > most)
            return Entry::failure("в палитре " + std::to_string(coloursUsed) +
                                  " цветов, а не больше " + std::to_string(most));
        paletteSize = coloursUsed == 0 ? most : coloursUsed;
    }
    const std::size_t xorStride = static_cast<std::size_t>((width * bitsPerPixel + 31) / 32 * 4);
    const std::size_t andStride = static_cast<std::size_t>((width + 31) / 32 * 4);
    const std::size_t paletteOffset = headerSize;
    const std::size_t xorOffset = paletteOffset + 4 * std::size_t{paletteSize};
    const std::size_t andOffset = xorOffset + xorStride * static_cast<std::size_t>(height);
    if (!holds(image, andOffset, andStride * static_cast<std::size_t>(height)))
        return Entry::failure("растр обрезан");

    std::vector<std::uint32_t> palette(paletteSize);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = read32(image, paletteOffset + 4 * i) & 0xFFFFFF;  // the fourth byte is unused

    DirectoryImage entry;
    SourceImage& source = entry.image;
    source.width = static_cast<int>(width);
    source.height = static_cast<int>(height);
    source.bitsPerPixel = bitsPerPixel;
    const std::size_t count = static_cast<std::size_t>(width * height);
    source.pixels.resize(count);
    source.andMask.resize(count);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::size_t fileRow = static_cast<std::size_t>(height) - 1 - y;
        const std::uint8_t* xorRow = &image[xorOffset + fileRow * xorStride];
        const std::uint8_t* andRow = &image[andOffset + fileRow * andStride];
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            std::uint32_t pixel = 0;
            if (bitsPerPixel <= 8) {
                const std::size_t bit = x * static_cast<std::size_t>(bitsPerPixel);
                const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
                const std::uint32_t index = (xorRow[bit / 8] >> shift) & ((1u << bitsPerPixel) - 1);
                pixel = index < palette.size() ? palette[index] : 0;  // past the palette: black
            } else {
                const std::uint8_t* p = &xorRow[x * static_cast<std::size_t>(bitsPerPixel / 8)];
                pixel = std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
                if (bitsPerPixel == 32) pixel |= std::uint32_t{p[3]} << 24;
            }
            const std::size_t at = y * static_cast<std::size_t>(width) + x;
            source.pixels[at] = pixel;
            source.andMask[at] = (andRow[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    entry.blackAndWhite = bitsPerPixel == 1 && palette.size() == 2 && palette[0] == 0x000000 &&
                          palette[1] == 0xFFFFFF;
    return entry;
}

}  // namespace

bool isDirectoryHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || read16(bytes, 0) != 0) return false;
    const std::uint32_t type = read16(bytes, 2);
    return type == kIconType || type == kCursorType;
}

Result<Directory> readDirectory(std::span<const std::uint8_t> bytes) {
    if (!isDirectoryHeader(bytes)) return Result<Directory>::failure("это не файл курсора");
    if (bytes.size() < kHeaderSize) return Result<Directory>::failure("файл обрезан");
    Directory directory;
    directory.icon = read16(bytes, 2) == kIconType;
    directory.declaredCount = static_cast<int>(read16(bytes, 4));
    if (directory.declaredCount == 0)
        return Result<Directory>::failure("в файле нет ни одного изображения");

    const int looked = std::min(directory.declaredCount, kMaxDirectoryEntries);
    for (int i = 0; i < looked; ++i) {
        const std::size_t at = kHeaderSize + kEntrySize * static_cast<std::size_t>(i);
        if (!holds(bytes, at, kEntrySize)) {
            directory.images.push_back(Entry::failure("запись каталога за пределами файла"));
            continue;
        }
        const std::uint32_t offset = read32(bytes, at + kEntryImageOffset);
        if (offset >= bytes.size()) {
            directory.images.push_back(Entry::failure("указано за пределами файла (смещение " +
                                                      std::to_string(offset) + ")"));
            continue;
        }
        const ByteView image = ByteView(bytes).subspan(offset);
        Entry entry = isPng(image) ? readPng(image) : readBitmap(image);
        if (entry && !directory.icon)
            entry->image.hotspot = {static_cast<int>(read16(bytes, at + kEntryHotspotX)),
                                    static_cast<int>(read16(bytes, at + kEntryHotspotY))};
        directory.images.push_back(std::move(entry));
    }
    return directory;
}

}  // namespace curedit
