/*
 * Encodes a drawing as an 8-bit indexed PNG with its hotspot in a text entry, and turns PNG bytes
 * back into an opened cursor. For saving, the form is checked first, then the palette, text and
 * enlarged pixels are laid out in memory and handed to libpng, whose output gathers in one vector.
 * The destination is written only after that vector is complete. Import decodes the picture first
 * and leaves the making of frames to importPictureFrames.
 */
#include "cursorfile/pngimage.h"

#include <png.h>

#include <vector>

#include "cursorfile/libpngguard.h"

namespace curedit {

namespace {

// Appends what libpng writes to the vector it is given.
void appendToVector(png_structp png, png_bytep data, std::size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void flushNothing(png_structp) {}

// A failed creation of either struct leaves info null, so testing info alone is enough. The
// destructor copes with null pointers, and copying is barred because two owners would free the
// same structs.
struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Writer() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnLibpngError,
                                      ignoreLibpngWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~Writer() { png_destroy_write_struct(&png, &info); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
};

// The calls Qt's writer makes for an indexed image, in its order.
bool writeForm(Writer& w, std::vector<std::uint8_t>& out, png_uint_32 width, png_uint_32 height,
               PngResolution resolution, png_colorp palette, png_bytep transparency, png_textp text,
               png_bytep* rows) {
    // libpng does not allow its error handler to return, so a failing call abandons those after
    // it. By then out may hold part of a PNG, which encodePngForm drops.
    return withoutLibpngError(w.png, [&] {
        png_set_write_fn(w.png, &out, appendToVector, flushNothing);
        png_set_IHDR(w.png, w.info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(w.png, w.info, palette, static_cast<int>(kPngPalette.size()));
        png_set_tRNS(w.png, w.info, transparency, 1, nullptr);
        png_set_pHYs(w.png, w.info, static_cast<png_uint_32>(resolution.across),
                     static_cast<png_uint_32>(resolution.down), PNG_RESOLUTION_METER);
        // Set before png_write_info, so the text goes out ahead of the image data.
        png_set_text(w.png, w.info, text, 1);
        png_write_info(w.png, w.info);
        png_write_image(w.png, rows);
        png_write_end(w.png, w.info);
    });
}

bool withinDrawing(int cells) { return cells >= 1 && cells <= kCursorSize; }

}  // namespace

Result<std::vector<std::uint8_t>> encodePngForm(const Document& document, const PngForm& form,
                                                const std::string& name) {
    using Bytes = Result<std::vector<std::uint8_t>>;
    const int scale = form.scale;
    if (scale < 1 || scale > kMaxPngScale)
        return Bytes::failure(
            fileFailure(FileAction::Save, name,
                        Text(CUREDIT_TEXT("PngImage", "увеличение %1 вне допустимых 1…%2"),
                             {Text::number(scale), Text::number(kMaxPngScale)})));
    const auto notEncoded = [&name] {
        return Bytes::failure(fileFailure(FileAction::Save, name,
                                          CUREDIT_TEXT("PngImage", "не удалось закодировать PNG")));
    };
    // Checked before the casts to unsigned below; the upper bound also keeps the cell lookups
    // inside the drawing.
    if (!withinDrawing(form.columns) || !withinDrawing(form.rows)) return notEncoded();

    png_color palette[kPngPalette.size()];
    // Colours are placed by their index, not their position in kPngPalette, so the indices must
    // cover each slot of this uninitialised array. A colour 0xFF123456 becomes red 0x12, green
    // 0x34, blue 0x56.
    for (const PngColour& entry : kPngPalette)
        palette[entry.index] = {static_cast<png_byte>(entry.colour >> 16 & 0xFF),
                                static_cast<png_byte>(entry.colour >> 8 & 0xFF),
                                static_cast<png_byte>(entry.colour & 0xFF)};
    // Only the first entry is not opaque, so tRNS holds one alpha.
    png_byte transparency[1] = {static_cast<png_byte>(kPngPalette[0].colour >> 24)};
    static_assert(kPngPalette[0].index == 0 && (kPngPalette[1].colour >> 24) == 0xFF &&
                  (kPngPalette[2].colour >> 24) == 0xFF && (kPngPalette[3].colour >> 24) == 0xFF);

    std::string key = kHotspotTextKey;
    // In cells of the drawing, not enlarged pixels: a hotspot at 5, 7 is written as "5,7" at
    // whatever scale.
    std::string value =
        std::to_string(document.hotspot().x) + "," + std::to_string(document.hotspot().y);
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key.data();
    text.text = value.data();
    text.text_length = value.size();

    const auto width = static_cast<png_uint_32>(form.columns * scale);
    const auto height = static_cast<png_uint_32>(form.rows * scale);
    std::vector<std::uint8_t> pixels(std::size_t{width} * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = &pixels[std::size_t{y} * width];
        // Integer division repeats each cell scale times both ways: at scale 3, pixels 6 to 8 of a
        // row all come from column 2.
        for (png_uint_32 x = 0; x < width; ++x)
            rows[y][x] = static_cast<std::uint8_t>(
                pngColour(document.cell(static_cast<int>(x) / scale, static_cast<int>(y) / scale))
                    .index);
    }

    std::vector<std::uint8_t> out;
    Writer writer;
    if (!writer.info || !writeForm(writer, out, width, height, form.resolution, palette,
                                   transparency, &text, rows.data()))
        return notEncoded();
    return out;
}

Status writePngFile(const std::filesystem::path& path, const Document& document,
                    const PngForm& form, const FileOps& ops) {
    // A failed encoding returns here, before the path is touched.
    const Result<std::vector<std::uint8_t>> bytes = encodePngForm(document, form, path.string());
    if (!bytes) return bytes.status();
    return writeFileAtomically(path, bytes->data(), bytes->size(), ops);
}

Result<OpenedCursor> importPng(std::span<const std::uint8_t> bytes, const std::string& name,
                               PictureFrames frames) {
    Result<Picture> picture = decodePngPicture(bytes, name);
    // The reason already names the file, so it is passed on unchanged.
    if (!picture) return Result<OpenedCursor>::failure(picture.text());
    return importPictureFrames(picture.value(), frames);
}

}  // namespace curedit
