#include "cursorfile/pngdecode.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cursorfile/bytes.h"
#include "cursorfile/files.h"
#include "cursorfile/libpngguard.h"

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

// ---- libpng --------------------------------------------------------------------------------

// How libpng is set up for a caller: a directory's entry as libpng's simplified reader reads
// one, to sRGB, faults libpng calls benign tolerated; a file as Qt's reader reads it, samples
// as stored, its text chunks bounded.
enum class Reading { DirectoryEntry, File };

// The bytes libpng reads from; running past the end is a libpng error like any other.
struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void readFromSource(png_structp png, png_bytep out, std::size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "cut short");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

constexpr png_alloc_size_t kMaxChunkBytes = 64 * 1024;
constexpr png_uint_32 kMaxTextChunks = 32;

// The read struct and its info, freed however the read ends.
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Reading reading;
    Source source;
    Reader(Reading how, ByteView bytes) : reading(how), source{bytes.data(), bytes.size(), 0} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnLibpngError,
                                     ignoreLibpngWarning);
        if (png) info = png_create_info_struct(png);
        if (!info) return;
        png_set_read_fn(png, &source, readFromSource);
        if (how == Reading::DirectoryEntry) {
            png_set_benign_errors(png, 1);
        } else {
            // Compressed text can inflate a thousandfold: a few chunks, each of a bounded
            // size, are all a hotspot entry needs; libpng drops the others unread.
            png_set_chunk_malloc_max(png, kMaxChunkBytes);
            png_set_chunk_cache_max(png, kMaxTextChunks);
        }
    }
    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

// What a file's header says, as libpng reads it up to the image data.
struct FileHeader {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    bool transparentColour = false;  // a tRNS chunk
    bool palette = false;            // a PLTE chunk of at most 256 entries
    bool interlaced = false;
};

bool readFileHeader(Reader& r, FileHeader& header) {
    return withoutLibpngError(r.png, [&] {
        // The text is read with the pixels, once.
        static const png_byte kText[] = "tEXt\0zTXt\0iTXt";
        png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kText, 3);
        png_read_info(r.png, r.info);
        int interlace = PNG_INTERLACE_NONE;
        png_get_IHDR(r.png, r.info, &header.width, &header.height, &header.bitDepth,
                     &header.colourType, &interlace, nullptr, nullptr);
        header.interlaced = interlace != PNG_INTERLACE_NONE;
        header.transparentColour = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
        png_colorp palette = nullptr;
        int entries = 0;
        header.palette = png_get_PLTE(r.png, r.info, &palette, &entries) != 0 && entries <= 256;
    });
}

// What Qt's reader decodes a file to, by its header: the bits a pixel takes in memory (for
// the memory limit) and the bits it counts as the image's depth (for the notice).
struct QtForm {
    int memoryBits;
    int bitPlanes;
};

QtForm qtForm(const FileHeader& h) {
    if (h.colourType == PNG_COLOR_TYPE_GRAY) {
        if (h.bitDepth == 1) return {1, 1};
        if (h.bitDepth == 16) return h.transparentColour ? QtForm{64, 64} : QtForm{16, 16};
        return {8, 8};
    }
    if (h.colourType == PNG_COLOR_TYPE_PALETTE && h.palette)
        return h.bitDepth == 1 ? QtForm{1, 1} : QtForm{8, 8};
    const bool alpha = (h.colourType & PNG_COLOR_MASK_ALPHA) != 0 || h.transparentColour;
    if (h.bitDepth == 16) return alpha ? QtForm{64, 64} : QtForm{64, 48};
    return alpha ? QtForm{32, 32} : QtForm{32, 24};
}

// The progressive reader's state: rows go straight into the image's pixels.
struct Progress {
    Reading reading;
    png_bytep* rows = nullptr;
    png_uint_32 width = 0;
    bool layoutOk = false;
    // The image is complete once libpng has reached its last row in the last pass that holds
    // pixels; IEND alone does not say so, libpng reaches it after too little data too.
    int lastPass = 0;
    png_uint_32 lastRow = 0;
    bool complete = false;
    bool ended = false;
};

// An entry's samples become 8-bit sRGB by the transformations libpng's simplified reader
// chooses for its BGRA (or, on a big-endian machine, ARGB) output, in its order.
void toSrgb(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    const bool deep = png_get_bit_depth(png, info) == 16;
    png_bytep alphas = nullptr;
    int transparent = 0;
    png_get_tRNS(png, info, &alphas, &transparent, nullptr);
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparent > 0;
    png_set_expand(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    // The gamma the file's samples have unless a chunk says: 16-bit ones are linear light.
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, deep ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
    if (deep) png_set_scale_16(png);
    constexpr bool little = std::endian::native == std::endian::little;
    if (!alpha) png_set_add_alpha(png, 0xFF, little ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if constexpr (little)
        png_set_bgr(png);
    else if (alpha)
        png_set_swap_alpha(png);
}

// A file's samples become 8 bits as Qt's reader makes them, without gamma.
void asStored(png_structp png, png_infop info) {
    // Qt reads 16-bit samples as they are and rounds them to 8 bits when converting.
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    png_set_expand(png);  // palette to RGB, grey to 8 bits, a transparent colour to alpha
    png_set_gray_to_rgb(png);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_BEFORE);
    }
}

// Every pixel becomes 8 bits of B, G, R, A in memory (0xAARRGGBB as a 32-bit word on a
// little-endian machine; A, R, G, B on a big-endian one).
void onInfo(png_structp png, png_infop info) {
    auto* progress = static_cast<Progress*>(png_get_progressive_ptr(png));
    if (progress->reading == Reading::DirectoryEntry)
        toSrgb(png, info);
    else
        asStored(png, info);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    progress->layoutOk = png_get_rowbytes(png, info) == std::size_t{progress->width} * 4;
    if (!progress->layoutOk) png_error(png, "unexpected layout");
}

void onRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
    auto* progress = static_cast<Progress*>(png_get_progressive_ptr(png));
    // Without a row: one this pass of an interlaced image does not hold.
    if (row) png_progressive_combine_row(png, progress->rows[number], row);
    if (pass == progress->lastPass && number == progress->lastRow) progress->complete = true;
}

void onEnd(png_structp png, png_infop) {
    static_cast<Progress*>(png_get_progressive_ptr(png))->ended = true;
}

// Rows of width 0xAARRGGBB pixels, one a row of image.
std::vector<png_bytep> rowsOf(SourceImage& image) {
    const auto width = static_cast<std::size_t>(image.width);
    image.pixels.resize(width * static_cast<std::size_t>(image.height));
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = reinterpret_cast<png_bytep>(&image.pixels[y * width]);
    return rows;
}

// bytes through libpng's progressive reader, a block at a time, up to IEND, into image (whose
// size the header gave). Data that follows the image's rows in IDAT is not inflated (once the
// rows are complete libpng takes the stream as ended), so a small file cannot make the reader
// inflate gigabytes. False when libpng cannot decode it.
bool readPixels(Reader& reader, ByteView bytes, bool interlaced, SourceImage& image) {
    std::vector<png_bytep> rows = rowsOf(image);
    const auto width = static_cast<png_uint_32>(image.width);
    const auto height = static_cast<png_uint_32>(image.height);
    Progress progress{reader.reading, rows.data(), width};
    progress.lastRow = height - 1;
    if (interlaced)
        for (int pass = 0; pass < 7; ++pass)
            if (PNG_PASS_COLS(width, pass) > 0 && PNG_PASS_ROWS(height, pass) > 0)
                progress.lastPass = pass;
    return withoutLibpngError(
               reader.png,
               [&] {
                   png_set_progressive_read_fn(reader.png, &progress, onInfo, onRow, onEnd);
                   constexpr std::size_t kBlock = 64 * 1024;
                   for (std::size_t at = 0; at < bytes.size() && !progress.ended; at += kBlock) {
                       const std::size_t size = std::min(kBlock, bytes.size() - at);
                       png_process_data(reader.png, reader.info,
                                        const_cast<png_bytep>(bytes.data() + at), size);
                   }
               }) &&
           progress.ended && progress.complete;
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

    SourceImage source;
    source.width = static_cast<int>(width);
    source.height = static_cast<int>(height);
    source.bitsPerPixel = header->bitsPerPixel;
    Reader reader(Reading::DirectoryEntry, {});
    if (!reader.info || !readPixels(reader, bounded, header->interlaced, source))
        return Decoded::failure(damaged());
    return source;
}

namespace {

Result<Picture> failure(const std::string& name, Text reason) {
    return Result<Picture>::failure(fileFailure(FileAction::Open, name, std::move(reason)));
}

Text outOfMemory() { return CUREDIT_TEXT("PngDecode", "не хватает памяти"); }

std::string latin1ToUtf8(const char* text, std::size_t size) {
    std::string utf8;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

}  // namespace

Result<Picture> decodePngPicture(std::span<const std::uint8_t> bytes, const std::string& name) {
    Reader reader(Reading::File, bytes);
    if (!reader.info) return failure(name, outOfMemory());
    FileHeader header;
    if (!isPng(bytes) || !readFileHeader(reader, header) || header.width == 0 || header.height == 0)
        return failure(name,
                       CUREDIT_TEXT("PngDecode", "заголовок изображения не называет его размер"));

    const Text size =
        Text::verbatim(std::to_string(header.width) + " × " + std::to_string(header.height));
    if (header.width > kMaxImportSide || header.height > kMaxImportSide)
        return failure(name,
                       Text(CUREDIT_TEXT("PngDecode", "изображение %1 больше допустимых %2 × %2"),
                            {size, Text::number(kMaxImportSide)}));
    const QtForm form = qtForm(header);
    const std::int64_t decodedBytes =
        (std::int64_t{header.width} * header.height * form.memoryBits + 7) / 8;
    if (decodedBytes > kMaxImportDecodedBytes)
        return failure(
            name, Text(CUREDIT_TEXT("PngDecode", "изображение %1 заняло бы в памяти больше %2 МиБ"),
                       {size, Text::number(kMaxImportDecodedBytes / (1024 * 1024))}));

    Picture picture;
    picture.format = "PNG";
    SourceImage& image = picture.image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.bitsPerPixel = form.bitPlanes;
    Reader decoder(Reading::File, {});
    if (!decoder.info) return failure(name, outOfMemory());
    if (!readPixels(decoder, bytes, header.interlaced, image))
        return failure(name, CUREDIT_TEXT("PngDecode", "изображение повреждено"));

    png_textp texts = nullptr;
    int count = 0;
    png_get_text(decoder.png, decoder.info, &texts, &count);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(texts[i].key, kHotspotTextKey) != 0) continue;
        // iTXt is UTF-8, tEXt and zTXt Latin-1; the last entry wins, as in Qt.
        if (texts[i].compression >= PNG_ITXT_COMPRESSION_NONE && texts[i].itxt_length > 0)
            picture.hotspotEntry = std::string(texts[i].text, texts[i].itxt_length);
        else
            picture.hotspotEntry = latin1ToUtf8(texts[i].text, texts[i].text_length);
    }
    return picture;
}

}  // namespace curedit
