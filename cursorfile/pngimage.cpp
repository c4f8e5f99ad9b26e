#include "cursorfile/pngimage.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <utility>
#include <vector>

#include "cursorfile/files.h"

namespace curedit {

namespace {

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

// libpng's messages are English and for developers; the reason shown is ours.
void ignoreWarning(png_structp, png_const_charp) {}
void jumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

constexpr png_alloc_size_t kMaxChunkBytes = 64 * 1024;
constexpr png_uint_32 kMaxTextChunks = 32;

// The read struct and its info, freed however the read ends.
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Source source;
    Reader(std::span<const std::uint8_t> bytes) : source{bytes.data(), bytes.size(), 0} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
        if (png) info = png_create_info_struct(png);
        if (!info) return;
        png_set_read_fn(png, &source, readFromSource);
        // Compressed text can inflate a thousandfold: a few chunks, each of a bounded size,
        // are all a hotspot entry needs; libpng drops the others unread.
        png_set_chunk_malloc_max(png, kMaxChunkBytes);
        png_set_chunk_cache_max(png, kMaxTextChunks);
    }
    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

// What Qt's reader decodes an image to, by its header: the bits a pixel takes in memory (for
// the memory limit) and the bits it counts as the image's depth (for the notice).
struct QtForm {
    int memoryBits;
    int bitPlanes;
};

struct Header {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    bool transparentColour = false;  // a tRNS chunk
    bool palette = false;            // a PLTE chunk of at most 256 entries
    bool interlaced = false;
};

QtForm qtForm(const Header& h) {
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

// The steps that may end in a libpng error: each arms its own jump and touches only plain
// data, so that no destructor is skipped. Each returns false after an error.
bool readHeader(Reader& r, Header& header) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    // The text is read with the pixels, once.
    static const png_byte kText[] = "tEXt\0zTXt\0iTXt";
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kText, 3);
    // The pixels are checked against the limits below; libpng's own limits stay as they are.
    png_read_info(r.png, r.info);
    int interlace = PNG_INTERLACE_NONE;
    png_get_IHDR(r.png, r.info, &header.width, &header.height, &header.bitDepth, &header.colourType,
                 &interlace, nullptr, nullptr);
    header.interlaced = interlace != PNG_INTERLACE_NONE;
    header.transparentColour = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    png_colorp palette = nullptr;
    int entries = 0;
    header.palette = png_get_PLTE(r.png, r.info, &palette, &entries) != 0 && entries <= 256;
    return true;
}

// The progressive reader's state: rows go straight into the picture's pixels.
struct Progress {
    png_bytep* rows = nullptr;
    png_uint_32 width = 0;
    int bitDepth = 0;
    bool layoutOk = false;
    // The image is complete once libpng has reached its last row in the last pass that holds
    // pixels; IEND alone does not say so, libpng reaches it after too little data too.
    int lastPass = 0;
    png_uint_32 lastRow = 0;
    bool complete = false;
    bool ended = false;
};

// Every sample becomes 8 bits of B, G, R, A in memory (0xAARRGGBB as a 32-bit word on a
// little-endian machine; A, R, G, B on a big-endian one).
void onInfo(png_structp png, png_infop info) {
    auto* progress = static_cast<Progress*>(png_get_progressive_ptr(png));
    // Qt reads 16-bit samples as they are and rounds them to 8 bits when converting.
    if (progress->bitDepth == 16) png_set_scale_16(png);
    png_set_expand(png);  // palette to RGB, grey to 8 bits, a transparent colour to alpha
    png_set_gray_to_rgb(png);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_BEFORE);
    }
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

// The whole file through libpng's progressive reader, a block at a time, up to IEND. Data
// that follows the image's rows in IDAT is not inflated (once the rows are complete libpng
// takes the stream as ended), so a small file cannot make the reader inflate gigabytes.
bool readRows(std::span<const std::uint8_t> bytes, png_structp png, png_infop info,
              Progress& progress) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_progressive_read_fn(png, &progress, onInfo, onRow, onEnd);
    constexpr std::size_t kBlock = 64 * 1024;
    for (std::size_t at = 0; at < bytes.size() && !progress.ended; at += kBlock) {
        const std::size_t size = std::min(kBlock, bytes.size() - at);
        png_process_data(png, info, const_cast<png_bytep>(bytes.data() + at), size);
    }
    return progress.ended && progress.complete;
}

Result<Picture> failure(const std::string& name, Text reason) {
    return Result<Picture>::failure(fileFailure(FileAction::Open, name, std::move(reason)));
}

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
    Reader reader(bytes);
    if (!reader.info) return failure(name, CUREDIT_TEXT("PngImage", "не хватает памяти"));
    Header header;
    if (!readHeader(reader, header) || header.width == 0 || header.height == 0)
        return failure(name,
                       CUREDIT_TEXT("PngImage", "заголовок изображения не называет его размер"));

    const Text sizeText =
        Text::verbatim(std::to_string(header.width) + " × " + std::to_string(header.height));
    if (header.width > kMaxImportSide || header.height > kMaxImportSide)
        return failure(name,
                       Text(CUREDIT_TEXT("PngImage", "изображение %1 больше допустимых %2 × %2"),
                            {sizeText, Text::number(kMaxImportSide)}));
    const QtForm form = qtForm(header);
    const std::int64_t decodedBytes =
        (std::int64_t{header.width} * header.height * form.memoryBits + 7) / 8;
    if (decodedBytes > kMaxImportDecodedBytes)
        return failure(
            name, Text(CUREDIT_TEXT("PngImage", "изображение %1 заняло бы в памяти больше %2 МиБ"),
                       {sizeText, Text::number(kMaxImportDecodedBytes / (1024 * 1024))}));

    Picture picture;
    picture.format = "PNG";
    SourceImage& image = picture.image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.bitsPerPixel = form.bitPlanes;
    image.pixels.resize(std::size_t{header.width} * header.height);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(&image.pixels[std::size_t{y} * header.width]);
    Reader decoder({});
    if (!decoder.info) return failure(name, CUREDIT_TEXT("PngImage", "не хватает памяти"));
    Progress progress{rows.data(), header.width, header.bitDepth};
    progress.lastRow = header.height - 1;
    if (header.interlaced)
        for (int pass = 0; pass < 7; ++pass)
            if (PNG_PASS_COLS(header.width, pass) > 0 && PNG_PASS_ROWS(header.height, pass) > 0)
                progress.lastPass = pass;
    if (!readRows(bytes, decoder.png, decoder.info, progress))
        return failure(name, CUREDIT_TEXT("PngImage", "изображение повреждено"));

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

namespace {

// Appends what libpng writes to the vector it is given.
void appendToVector(png_structp png, png_bytep data, std::size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void flushNothing(png_structp) {}

struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Writer() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~Writer() { png_destroy_write_struct(&png, &info); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
};

// The calls Qt's writer makes for an indexed image, in its order. Only plain data is touched
// after the jump is armed.
bool writeForm(Writer& w, std::vector<std::uint8_t>& out, png_uint_32 side, int dotsPerMeter,
               png_colorp palette, png_bytep transparency, png_textp text, png_bytep* rows) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &out, appendToVector, flushNothing);
    png_set_IHDR(w.png, w.info, side, side, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(w.png, w.info, palette, static_cast<int>(kPngPalette.size()));
    png_set_tRNS(w.png, w.info, transparency, 1, nullptr);
    png_set_pHYs(w.png, w.info, static_cast<png_uint_32>(dotsPerMeter),
                 static_cast<png_uint_32>(dotsPerMeter), PNG_RESOLUTION_METER);
    png_set_text(w.png, w.info, text, 1);
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows);
    png_write_end(w.png, w.info);
    return true;
}

}  // namespace

Result<std::vector<std::uint8_t>> encodePngForm(const Document& document, int scale,
                                                int dotsPerMeter, const std::string& name) {
    using Bytes = Result<std::vector<std::uint8_t>>;
    if (scale < 1 || scale > kMaxPngScale)
        return Bytes::failure(
            fileFailure(FileAction::Save, name,
                        Text(CUREDIT_TEXT("PngImage", "увеличение %1 вне допустимых 1…%2"),
                             {Text::number(scale), Text::number(kMaxPngScale)})));

    png_color palette[kPngPalette.size()];
    for (const PngColour& entry : kPngPalette)
        palette[entry.index] = {static_cast<png_byte>(entry.colour >> 16 & 0xFF),
                                static_cast<png_byte>(entry.colour >> 8 & 0xFF),
                                static_cast<png_byte>(entry.colour & 0xFF)};
    // Only the first entry is not opaque, so tRNS holds one alpha.
    png_byte transparency[1] = {static_cast<png_byte>(kPngPalette[0].colour >> 24)};
    static_assert(kPngPalette[0].index == 0 && (kPngPalette[1].colour >> 24) == 0xFF &&
                  (kPngPalette[2].colour >> 24) == 0xFF && (kPngPalette[3].colour >> 24) == 0xFF);

    std::string key = kHotspotTextKey;
    std::string value =
        std::to_string(document.hotspot().x) + "," + std::to_string(document.hotspot().y);
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key.data();
    text.text = value.data();
    text.text_length = value.size();

    const auto side = static_cast<png_uint_32>(kCursorSize * scale);
    std::vector<std::uint8_t> pixels(std::size_t{side} * side);
    std::vector<png_bytep> rows(side);
    for (png_uint_32 y = 0; y < side; ++y) {
        rows[y] = &pixels[std::size_t{y} * side];
        for (png_uint_32 x = 0; x < side; ++x)
            rows[y][x] = static_cast<std::uint8_t>(
                pngColour(document.cell(static_cast<int>(x) / scale, static_cast<int>(y) / scale))
                    .index);
    }

    std::vector<std::uint8_t> out;
    Writer writer;
    if (!writer.info ||
        !writeForm(writer, out, side, dotsPerMeter, palette, transparency, &text, rows.data()))
        return Bytes::failure(fileFailure(FileAction::Save, name,
                                          CUREDIT_TEXT("PngImage", "не удалось закодировать PNG")));
    return out;
}

Result<OpenedCursor> importPng(std::span<const std::uint8_t> bytes, const std::string& name) {
    Result<Picture> picture = decodePngPicture(bytes, name);
    if (!picture) return Result<OpenedCursor>::failure(picture.text());
    return importPicture(picture.value());
}

}  // namespace curedit
