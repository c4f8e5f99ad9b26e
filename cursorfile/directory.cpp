/*
 * Reads the directory of a Windows cursor or icon file and turns its entries, bitmap or PNG, into
 * images. Work is split in two: readDirectory looks only at headers and gives a shape, offset and
 * hotspot for each entry it can read, and decodeDirectoryImage later unpacks the pixels of one
 * such entry from the same bytes. Both steps pass bitmaps through readBitmapLayout, whose bounds
 * checks the pixel loop relies on. DirectoryDecoder wraps the second step with a budget shared by
 * its calls and a memory of failures. The file-wide state is one atomic counter of decoding
 * attempts.
 */
#include "cursorfile/directory.h"

#include <algorithm>
#include <atomic>

#include "cursorfile/bytes.h"
#include "cursorfile/pngdecode.h"

namespace curedit {

namespace {

// The directory header: reserved (2 bytes), type (2), entry count (2); then 16 bytes an entry.
using Entry = Result<DirectoryEntry>;
using Image = Result<DirectoryImage>;

// Relaxed order is enough, since the number stands alone and no other data is published through
// it.
std::atomic<std::uint64_t> imagesDecoded{0};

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

// Signed 64-bit parameters let the wrong-size message show a header's fields as they stand,
// negative ones included.
std::string sizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " × " + std::to_string(height);
}

Text tooLarge(std::int64_t width, std::int64_t height) {
    return Text(CUREDIT_TEXT("CursorDirectory", "размер %1 больше %2"),
                {Text::verbatim(sizeText(width, height)),
                 Text::verbatim(sizeText(kMaxDirectoryImageEdge, kMaxDirectoryImageEdge))});
}

// A PNG entry, by its IHDR.
Entry readPngEntry(ByteView image) {
    const Result<PngHeader> header = readPngHeader(image);
    if (!header) return Entry::failure(header.text());
    // The limit comes before the narrowing casts below, which would otherwise be given any width
    // the header claims.
    if (header->width > kMaxDirectoryImageEdge || header->height > kMaxDirectoryImageEdge)
        return Entry::failure(tooLarge(header->width, header->height));
    DirectoryEntry entry;
    entry.shape = {static_cast<int>(header->width), static_cast<int>(header->height),
                   header->bitsPerPixel};
    return entry;
}

// Where a bitmap entry's parts lie: header, palette for depths up to 8, the XOR image, then
// the AND mask; both bottom row first, each row padded to 4 bytes, leftmost pixel in the
// highest bits.
struct BitmapLayout {
    std::int64_t width = 0, height = 0;
    int bitsPerPixel = 0;
    // Offsets count from the start of the image, not of the file. paletteSize is a number of
    // colours of 4 bytes each, while the strides are in bytes.
    std::size_t paletteOffset = 0, paletteSize = 0;
    std::size_t xorOffset = 0, xorStride = 0;
    std::size_t andOffset = 0, andStride = 0;
};

// A bitmap's header, checked so that every part lies within image.
Result<BitmapLayout> readBitmapLayout(ByteView image) {
    using Layout = Result<BitmapLayout>;
    // The header's own size is its first field, so 4 bytes must be there before it can be read.
    if (image.size() < 4) return Layout::failure(CUREDIT_TEXT("CursorDirectory", "растр обрезан"));
    const std::uint32_t headerSize = read32(image, 0);
    // The minimum of 40 also covers each fixed field read below, the last of which ends at byte
    // 36. A longer header is accepted, and its size then moves the palette.
    if (headerSize < kBitmapHeaderMinSize)
        return Layout::failure(CUREDIT_TEXT("CursorDirectory", "неизвестный формат растра"));
    if (!holds(image, 0, headerSize))
        return Layout::failure(CUREDIT_TEXT("CursorDirectory", "растр обрезан"));
    BitmapLayout layout;
    layout.width = readSigned32(image, kBitmapWidth);
    const std::int64_t heightField = readSigned32(image, kBitmapHeight);
    layout.bitsPerPixel = static_cast<int>(read16(image, kBitmapBitsPerPixel));
    const int bitsPerPixel = layout.bitsPerPixel;
    const std::uint32_t coloursUsed = read32(image, kBitmapColoursUsed);

    if (read32(image, kBitmapCompression) != 0)
        return Layout::failure(CUREDIT_TEXT("CursorDirectory", "растр сжат"));
    // The height field counts the XOR image and the AND mask together, so it must be even: 64
    // means a 32-row image. Zero and negative heights are refused here, so the rest can take rows
    // as stored bottom first.
    if (layout.width <= 0 || heightField <= 0 || heightField % 2 != 0)
        return Layout::failure(Text(CUREDIT_TEXT("CursorDirectory", "неверный размер растра (%1)"),
                                    {Text::verbatim(sizeText(layout.width, heightField))}));
    layout.height = heightField / 2;
    // Bounding both edges here also keeps the stride and offset products below small.
    if (layout.width > kMaxDirectoryImageEdge || layout.height > kMaxDirectoryImageEdge)
        return Layout::failure(tooLarge(layout.width, layout.height));
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
        bitsPerPixel != 32)
        return Layout::failure(
            Text(CUREDIT_TEXT("CursorDirectory", "глубина цвета %1 бит не поддерживается"),
                 {Text::number(bitsPerPixel)}));
    // A count of 0 stands for the full palette: 2, 16 or 256 colours at 1, 4 or 8 bits. At 24 and
    // 32 bits paletteSize stays 0, so the XOR image follows the header directly.
    if (bitsPerPixel <= 8) {
        const std::uint32_t most = 1u << bitsPerPixel;
        if (coloursUsed > most)
            return Layout::failure(
                Text(CUREDIT_TEXT("CursorDirectory", "в палитре %1 цветов, а не больше %2"),
                     {Text::number(coloursUsed), Text::number(most)}));
        layout.paletteSize = coloursUsed == 0 ? most : coloursUsed;
    }
    // Rounds a row's bits up to whole 32-bit words, then counts bytes: 17 pixels at 4 bits are 68
    // bits, (68 + 31) / 32 = 3 words, 12 bytes.
    layout.xorStride = static_cast<std::size_t>((layout.width * bitsPerPixel + 31) / 32 * 4);
    layout.andStride = static_cast<std::size_t>((layout.width + 31) / 32 * 4);
    layout.paletteOffset = headerSize;
    layout.xorOffset = layout.paletteOffset + 4 * layout.paletteSize;
    // For a 32 x 32 one-bit image with a 40-byte header and two colours, the palette is at 40, the
    // XOR image at 48 and the AND mask at 48 + 4 * 32 = 176, ending at 304.
    layout.andOffset =
        layout.xorOffset + layout.xorStride * static_cast<std::size_t>(layout.height);
    // The AND mask lies last, so if it fits, the palette and the XOR image before it fit too. It
    // is required at every depth, 32 bits included.
    if (!holds(image, layout.andOffset, layout.andStride * static_cast<std::size_t>(layout.height)))
        return Layout::failure(CUREDIT_TEXT("CursorDirectory", "растр обрезан"));
    return layout;
}

Entry readBitmapEntry(ByteView image) {
    const Result<BitmapLayout> layout = readBitmapLayout(image);
    if (!layout) return Entry::failure(layout.text());
    DirectoryEntry entry;
    entry.shape = {static_cast<int>(layout->width), static_cast<int>(layout->height),
                   layout->bitsPerPixel};
    return entry;
}

// Has no failure path: layout must come from readBitmapLayout on this same image, because the rows
// and the palette are indexed here with no further bounds checks.
DirectoryImage decodeBitmap(ByteView image, const BitmapLayout& layout) {
    const int bitsPerPixel = layout.bitsPerPixel;
    const auto width = static_cast<std::size_t>(layout.width);
    const auto height = static_cast<std::size_t>(layout.height);
    std::vector<std::uint32_t> palette(layout.paletteSize);
    for (std::size_t i = 0; i < palette.size(); ++i)  // the fourth byte is unused
        palette[i] = read32(image, layout.paletteOffset + 4 * i) & 0xFFFFFF;

    DirectoryImage entry;
    SourceImage& source = entry.image;
    source.width = static_cast<int>(width);
    source.height = static_cast<int>(height);
    source.bitsPerPixel = bitsPerPixel;
    source.pixels.resize(width * height);
    source.andMask.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        // Flips the rows to top first: with height 32, output row 0 comes from file row 31.
        const std::size_t fileRow = height - 1 - y;
        const std::uint8_t* xorRow = &image[layout.xorOffset + fileRow * layout.xorStride];
        const std::uint8_t* andRow = &image[layout.andOffset + fileRow * layout.andStride];
        for (std::size_t x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            if (bitsPerPixel <= 8) {
                const std::size_t bit = x * static_cast<std::size_t>(bitsPerPixel);
                // Moves the pixel's bits to the bottom of the byte. At 4 bits, x = 0 gives shift 4
                // (the high half) and x = 1 gives shift 0; at 1 bit, x = 10 reads byte 1 with
                // shift 5.
                const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
                const std::uint32_t index = (xorRow[bit / 8] >> shift) & ((1u << bitsPerPixel) - 1);
                pixel = index < palette.size() ? palette[index] : 0;  // past the palette: black
            } else {
                const std::uint8_t* p = &xorRow[x * static_cast<std::size_t>(bitsPerPixel / 8)];
                // Bytes are stored blue, green, red, and become 0xRRGGBB. The top byte is filled
                // only at 32 bits, so at other depths alpha stays 0.
                pixel = std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
                if (bitsPerPixel == 32) pixel |= std::uint32_t{p[3]} << 24;
            }
            const std::size_t at = y * width + x;
            source.pixels[at] = pixel;
            source.andMask[at] = (andRow[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    // Holds only for the order black, then white; a one-bit image with the two swapped does not
    // count. The unused fourth byte was masked off above, so it cannot affect the comparison.
    entry.blackAndWhite = bitsPerPixel == 1 && palette.size() == 2 && palette[0] == 0x000000 &&
                          palette[1] == 0xFFFFFF;
    return entry;
}

}  // namespace

// Needs just the first 4 bytes and does not look at the entry count, so a true result does not
// promise a readable directory.
bool isDirectoryHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || read16(bytes, 0) != 0) return false;
    const std::uint32_t type = read16(bytes, 2);
    return type == kIconType || type == kCursorType;
}

Result<Directory> readDirectory(std::span<const std::uint8_t> bytes) {
    if (!isDirectoryHeader(bytes))
        return Result<Directory>::failure(CUREDIT_TEXT("CursorDirectory", "это не файл курсора"));
    // The test above passes with 4 or 5 bytes, but the count read below ends at byte 6.
    if (bytes.size() < kHeaderSize)
        return Result<Directory>::failure(CUREDIT_TEXT("CursorDirectory", "файл обрезан"));
    Directory directory;
    directory.icon = read16(bytes, 2) == kIconType;
    directory.declaredCount = static_cast<int>(read16(bytes, 4));
    if (directory.declaredCount == 0)
        return Result<Directory>::failure(
            CUREDIT_TEXT("CursorDirectory", "в файле нет ни одного изображения"));

    // Caps the work for a file that declares a huge count; declaredCount still keeps the number
    // the file gave.
    const int looked = std::min(directory.declaredCount, kMaxDirectoryEntries);
    for (int i = 0; i < looked; ++i) {
        const std::size_t at = kHeaderSize + kEntrySize * static_cast<std::size_t>(i);
        // A bad entry is recorded as a failure in its own place, so positions in entries match
        // those in the file's directory and later entries are still looked at.
        if (!holds(bytes, at, kEntrySize)) {
            directory.entries.push_back(Entry::failure(
                CUREDIT_TEXT("CursorDirectory", "запись каталога за пределами файла")));
            continue;
        }
        const std::uint32_t offset = read32(bytes, at + kEntryImageOffset);
        if (offset >= bytes.size()) {
            directory.entries.push_back(Entry::failure(
                Text(CUREDIT_TEXT("CursorDirectory", "указано за пределами файла (смещение %1)"),
                     {Text::number(offset)})));
            continue;
        }
        // The view runs to the end of the file: the size stated in the directory entry is not
        // consulted, and the image's own header decides how much is needed.
        const ByteView image = ByteView(bytes).subspan(offset);
        Entry entry = isPng(image) ? readPngEntry(image) : readBitmapEntry(image);
        if (entry) {
            entry->offset = offset;
            // In an icon these two fields hold planes and bit depth, so reading them as a hotspot
            // would give a meaningless point.
            if (!directory.icon)
                entry->hotspot = {static_cast<int>(read16(bytes, at + kEntryHotspotX)),
                                  static_cast<int>(read16(bytes, at + kEntryHotspotY))};
        }
        directory.entries.push_back(std::move(entry));
    }
    return directory;
}

// entry must be one that readDirectory read successfully from these same bytes, since its offset
// is used here without another check.
Result<DirectoryImage> decodeDirectoryImage(std::span<const std::uint8_t> bytes,
                                            const DirectoryEntry& entry) {
    // Counted before the work starts, so failed attempts are included, while requests that
    // DirectoryDecoder turns down are not.
    imagesDecoded.fetch_add(1, std::memory_order_relaxed);
    const ByteView image = ByteView(bytes).subspan(entry.offset);
    DirectoryImage decoded;
    if (isPng(image)) {
        Result<SourceImage> png = decodePng(image, kMaxDirectoryImageEdge);
        if (!png) return Image::failure(png.text());
        decoded.image = std::move(png).value();
    } else {
        // Worked out again because the entry keeps only the shape, not where the parts lie.
        const Result<BitmapLayout> layout = readBitmapLayout(image);
        if (!layout) return Image::failure(layout.text());
        decoded = decodeBitmap(image, layout.value());
    }
    decoded.image.hotspot = entry.hotspot;
    return decoded;
}

Result<DirectoryImage> DirectoryDecoder::decode(std::span<const std::uint8_t> bytes,
                                                const DirectoryEntry& entry) {
    // Failures are remembered by the address of the image data, so entries sharing one offset fail
    // together and a repeat costs nothing. The key means something only while the same buffer is
    // passed at each call.
    const std::uint8_t* at = bytes.data() + entry.offset;
    if (const auto known = failed_.find(at); known != failed_.end())
        return Image::failure(known->second);
    const ByteView image = ByteView(bytes).subspan(entry.offset);
    // Counts 4 bytes for each output pixel, so 256 x 256 costs 262144; the 64-bit casts come
    // before the multiplication. A PNG adds its imageDataBytes on top.
    std::uint64_t cost = std::uint64_t{4} * static_cast<std::uint64_t>(entry.shape.width) *
                         static_cast<std::uint64_t>(entry.shape.height);
    if (isPng(image))
        if (const Result<PngHeader> header = readPngHeader(image)) cost += header->imageDataBytes;
    // Once one image does not fit the budget, later ones are refused as well, even small ones that
    // would fit. This refusal is not stored in failed_.
    if (exhausted_ || cost > left_) {
        exhausted_ = true;
        return Image::failure(exhaustedText());
    }
    // Charged before decoding, so an image that turns out to be broken uses up its share too.
    left_ -= cost;
    Image decoded = decodeDirectoryImage(bytes, entry);
    if (!decoded) failed_.emplace(at, decoded.text());
    return decoded;
}

Text DirectoryDecoder::exhaustedText() const {
    return Text(CUREDIT_TEXT("CursorDirectory", "на изображения файла ушло бы больше %1 МиБ"),
                {Text::number(static_cast<std::int64_t>(kMaxFileDecodingBytes / (1024 * 1024)))});
}

std::uint64_t directoryImagesDecoded() { return imagesDecoded.load(std::memory_order_relaxed); }

}  // namespace curedit
