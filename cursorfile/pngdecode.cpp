#include "cursorfile/pngdecode.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "cursorfile/bytes.h"

namespace curedit {

namespace {

using Header = Result<PngHeader>;
using Decoded = Result<SourceImage>;

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A chunk: length of its data (4 bytes, big-endian), type (4), data, CRC of type and data (4).
constexpr std::size_t kChunkOverhead = 12;
constexpr std::size_t kIhdrDataSize = 13;
constexpr std::size_t kIhdrEnd = kSignature.size() + kChunkOverhead + kIhdrDataSize;
// PNG's own bound on a chunk's length and an image's sides.
constexpr std::uint32_t kPngMaxValue = 0x7FFFFFFF;

// The first pixel and the step of each of the seven passes of an interlaced image.
struct Pass {
    std::uint32_t x, y, dx, dy;
};
constexpr std::array<Pass, 7> kPasses{{
    {0, 0, 8, 8},
    {4, 0, 8, 8},
    {0, 4, 4, 8},
    {2, 0, 4, 4},
    {0, 2, 2, 4},
    {1, 0, 2, 2},
    {0, 1, 1, 2},
}};

std::uint32_t readBigEndian32(ByteView bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) << 24 |
           static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Channels by colour type (grey, -, RGB, palette index, grey and alpha, -, RGB and alpha) and
// the bit depths each allows, as bits: bit n set when depth n is allowed.
struct ColourType {
    int channels;
    std::uint32_t depths;
};
constexpr std::uint32_t depthBits(std::initializer_list<int> depths) {
    std::uint32_t bits = 0;
    for (int depth : depths) bits |= 1u << depth;
    return bits;
}
constexpr std::array<ColourType, 7> kColourTypes{{
    {1, depthBits({1, 2, 4, 8, 16})},
    {0, 0},
    {3, depthBits({8, 16})},
    {1, depthBits({1, 2, 4, 8})},
    {2, depthBits({8, 16})},
    {0, 0},
    {4, depthBits({8, 16})},
}};

// Bytes of one row of width pixels of bitsPerPixel, with its filter byte; 0 for no pixels.
std::uint64_t filteredRowBytes(std::uint64_t width, int bitsPerPixel) {
    if (width == 0) return 0;
    return 1 + (width * static_cast<std::uint64_t>(bitsPerPixel) + 7) / 8;
}

std::uint64_t imageDataBytes(const PngHeader& header) {
    if (!header.interlaced)
        return header.height * filteredRowBytes(header.width, header.bitsPerPixel);
    std::uint64_t total = 0;
    for (const Pass& pass : kPasses) {
        const std::uint64_t width =
            header.width > pass.x ? (header.width - pass.x + pass.dx - 1) / pass.dx : 0;
        const std::uint64_t height =
            header.height > pass.y ? (header.height - pass.y + pass.dy - 1) / pass.dy : 0;
        total += height * filteredRowBytes(width, header.bitsPerPixel);
    }
    return total;
}

bool isType(ByteView png, std::size_t chunk, const char (&type)[5]) {
    return hasTag(png, chunk + 4, type);
}

// A chunk that can change what libpng decodes, or one libpng must refuse: kept as it is.
bool keptForDecoding(ByteView png, std::size_t chunk) {
    for (const char* type : {"PLTE", "tRNS", "gAMA", "cHRM", "sRGB", "iCCP", "sBIT"})
        if (std::equal(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(chunk) + 4))
            return true;
    return false;
}

// A critical chunk (upper-case first letter) PNG does not define: libpng refuses the file.
bool unknownCritical(ByteView png, std::size_t chunk) {
    return (png[chunk + 4] & 0x20) == 0 && !isType(png, chunk, "IHDR") &&
           !isType(png, chunk, "PLTE") && !isType(png, chunk, "IDAT") &&
           !isType(png, chunk, "IEND");
}

Text damaged() { return CUREDIT_TEXT("PngDecode", "PNG повреждён"); }

// Deflate never takes much more than its output: stored blocks add 5 bytes in up to 64 KiB.
// Image data that takes more without giving the rows is not an encoder's: reading stops
// there, so that many entries sharing one stretch of empty blocks cannot multiply the work.
std::uint64_t inputBudget(std::uint64_t output) { return 2 * output + 1024; }

// Inflates the image data of the IDAT chunks from the one at offset into rows, stopping as
// soon as rows is full; false when the data is damaged, takes more than inputBudget, or ends
// before the last row. The CRCs of the chunks read are checked once the rows are complete, as
// libpng checks those of every critical chunk.
bool inflateRows(ByteView png, std::size_t offset, std::vector<std::uint8_t>& rows) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    const std::uint64_t budget = inputBudget(rows.size());
    std::vector<std::size_t> chunksRead;
    std::size_t filled = 0;
    bool sound = true;
    bool ended = false;
    while (sound && !ended && filled < rows.size() && stream.total_in < budget &&
           holds(png, offset, kChunkOverhead) && isType(png, offset, "IDAT")) {
        const std::uint32_t length = readBigEndian32(png, offset);
        if (length > kPngMaxValue || !holds(png, offset + 8, std::uint64_t{length} + 4)) {
            sound = false;
            break;
        }
        chunksRead.push_back(offset);
        stream.next_in = const_cast<Bytef*>(png.data() + offset + 8);
        stream.avail_in =
            static_cast<uInt>(std::min<std::uint64_t>(length, budget - stream.total_in));
        while (stream.avail_in > 0 && filled < rows.size()) {
            stream.next_out = rows.data() + filled;
            stream.avail_out = static_cast<uInt>(rows.size() - filled);
            const int status = inflate(&stream, Z_NO_FLUSH);
            filled = rows.size() - stream.avail_out;
            // zlib reads on past the last row for as long as that needs no output: whatever
            // it finds there no longer matters.
            if (filled == rows.size()) break;
            if (status == Z_STREAM_END) {
                ended = true;
                break;
            }
            if (status != Z_OK) {
                sound = false;
                break;
            }
        }
        offset += kChunkOverhead + length;
    }
    inflateEnd(&stream);
    if (!sound || filled != rows.size()) return false;
    for (const std::size_t chunk : chunksRead) {
        const std::uint32_t length = readBigEndian32(png, chunk);
        if (crc32(0, png.data() + chunk + 4, length + 4) !=
            readBigEndian32(png, chunk + 8 + length))
            return false;
    }
    return true;
}

void appendChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
                 std::size_t length) {
    appendBigEndian32(out, static_cast<std::uint32_t>(length));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    appendBigEndian32(out, static_cast<std::uint32_t>(
                               crc32(0, out.data() + typeAt, static_cast<uInt>(length + 4))));
}

// The PNG libpng is given: the signature, IHDR and the chunks kept for decoding as they were,
// the rows stored uncompressed in one IDAT, IEND. Empty when the original cannot be decoded.
std::vector<std::uint8_t> boundedCopy(ByteView png, const PngHeader& header) {
    std::vector<std::uint8_t> out(png.begin(), png.begin() + kIhdrEnd);
    std::size_t offset = kIhdrEnd;
    while (true) {
        if (!holds(png, offset, kChunkOverhead)) return {};
        const std::uint32_t length = readBigEndian32(png, offset);
        if (length > kPngMaxValue || !holds(png, offset, kChunkOverhead + std::uint64_t{length}))
            return {};
        if (isType(png, offset, "IDAT")) break;
        if (isType(png, offset, "IEND") || isType(png, offset, "IHDR") ||
            unknownCritical(png, offset))
            return {};
        if (keptForDecoding(png, offset))
            out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(offset),
                       png.begin() + static_cast<std::ptrdiff_t>(offset + kChunkOverhead + length));
        offset += kChunkOverhead + length;
    }

    std::vector<std::uint8_t> rows(imageDataBytes(header));
    if (!inflateRows(png, offset, rows)) return {};
    // Stored, not compressed: libpng only copies them out again.
    std::vector<std::uint8_t> stored(compressBound(static_cast<uLong>(rows.size())));
    uLongf storedSize = static_cast<uLongf>(stored.size());
    if (compress2(stored.data(), &storedSize, rows.data(), static_cast<uLong>(rows.size()),
                  Z_NO_COMPRESSION) != Z_OK)
        return {};
    appendChunk(out, "IDAT", stored.data(), storedSize);
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

std::string sizeText(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " × " + std::to_string(height);
}

}  // namespace

bool isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

Result<PngHeader> readPngHeader(std::span<const std::uint8_t> png) {
    if (png.size() < kIhdrEnd) return Header::failure(CUREDIT_TEXT("PngDecode", "PNG обрезан"));
    if (!isPng(png) || readBigEndian32(png, 8) != kIhdrDataSize || !hasTag(png, 12, "IHDR"))
        return Header::failure(damaged());
    PngHeader header;
    header.width = readBigEndian32(png, 16);
    header.height = readBigEndian32(png, 20);
    header.bitDepth = png[24];
    header.colourType = png[25];
    const ColourType type = png[25] < kColourTypes.size() ? kColourTypes[png[25]] : ColourType{};
    const bool depthAllowed = header.bitDepth < 32 && (type.depths >> header.bitDepth & 1) != 0;
    if (type.channels == 0 || !depthAllowed || png[26] != 0 || png[27] != 0 || png[28] > 1)
        return Header::failure(damaged());
    if (header.width == 0 || header.height == 0 || header.width > kPngMaxValue ||
        header.height > kPngMaxValue)
        return Header::failure(damaged());
    header.interlaced = png[28] == 1;
    header.bitsPerPixel = header.bitDepth * type.channels;
    header.imageDataBytes = imageDataBytes(header);
    return header;
}

Result<SourceImage> decodePng(std::span<const std::uint8_t> png, std::uint32_t maxEdge) {
    const Result<PngHeader> header = readPngHeader(png);
    if (!header) return Decoded::failure(header.text());
    const std::uint32_t width = header->width;
    const std::uint32_t height = header->height;
    if (width > maxEdge || height > maxEdge)
        return Decoded::failure(Text(
            CUREDIT_TEXT("PngDecode", "размер %1 больше %2"),
            {Text::verbatim(sizeText(width, height)), Text::verbatim(sizeText(maxEdge, maxEdge))}));
    // Far above any edge a caller allows; keeps the sizes below within zlib's counts.
    if (header->imageDataBytes > (std::uint64_t{1} << 30)) return Decoded::failure(damaged());
    const std::vector<std::uint8_t> bounded = boundedCopy(png, header.value());
    if (bounded.empty()) return Decoded::failure(damaged());

    // The simplified interface reports libpng's errors through its return value and message,
    // so no error ever unwinds through this code.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> bgra(std::size_t{width} * height * 4);
    bool decoded = png_image_begin_read_from_memory(&image, bounded.data(), bounded.size()) != 0 &&
                   image.width == width && image.height == height;
    if (decoded) {
        image.format = PNG_FORMAT_BGRA;
        decoded = png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr) != 0;
    }
    png_image_free(&image);  // already freed after a failure or a finished read; harmless then
    if (!decoded) return Decoded::failure(damaged());

    SourceImage source;
    source.width = static_cast<int>(width);
    source.height = static_cast<int>(height);
    source.bitsPerPixel = header->bitsPerPixel;
    source.pixels.resize(std::size_t{width} * height);
    for (std::size_t i = 0; i < source.pixels.size(); ++i) {
        const std::uint8_t* p = &bgra[4 * i];
        source.pixels[i] =
            std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
    return source;
}

}  // namespace curedit
