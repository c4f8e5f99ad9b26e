#include "cursorfile/picture.h"

#include <string>
#include <vector>

#include "core/painting.h"
#include "core/plural.h"

namespace curedit {

namespace {

// "бит" after a count: 1 бит, 2 бита, 5 бит, 21 бит, 24 бита.
std::string bitsWord(int count) { return std::string(pluralForm(count, "бит", "бита", "бит")); }

// The kind a pixel of the PNG palette stands for; nullopt for any other colour. Any pixel of
// alpha 0 is transparent, whatever colour an editor left under it.
std::optional<CellKind> paletteKind(std::uint32_t pixel) {
    if ((pixel >> 24) == 0) return CellKind::Transparent;
    for (const auto& entry : kPngPalette)
        if (entry.colour == pixel) return entry.kind;
    return std::nullopt;
}

// The cells of an image of 32n x 32n pixels whose every n x n block is one colour of the PNG
// palette; nullopt for any other image.
std::optional<Document> mapByPalette(int width, int height,
                                     const std::function<const std::uint32_t*(int)>& row) {
    if (width != height || width % kCursorSize != 0 || width == 0) return std::nullopt;
    const int scale = width / kCursorSize;
    Document document;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* line = row(y);
        for (int x = 0; x < width; ++x) {
            const std::optional<CellKind> kind = paletteKind(line[x]);
            if (!kind) return std::nullopt;
            // Rows are walked from the top, so a block's top-left pixel comes first and sets it.
            if (x % scale == 0 && y % scale == 0)
                document.setCell(x / scale, y / scale, *kind);
            else if (document.cell(x / scale, y / scale) != *kind)
                return std::nullopt;
        }
    }
    return document;
}

// The 32 x 32 pixels under the cells' centres: the conversion rule takes no other pixel of an
// image without an AND mask, so they give the same drawing as the whole image.
SourceImage centres(const SourceImage& shape, const std::function<const std::uint32_t*(int)>& row) {
    SourceImage sampled;
    sampled.width = kCursorSize;
    sampled.height = kCursorSize;
    sampled.bitsPerPixel = shape.bitsPerPixel;
    sampled.pixels.reserve(std::size_t{kCursorSize} * kCursorSize);
    for (int r = 0; r < kCursorSize; ++r) {
        const std::uint32_t* line =
            row(static_cast<int>((2 * std::int64_t{r} + 1) * shape.height / (2 * kCursorSize)));
        for (int c = 0; c < kCursorSize; ++c)
            sampled.pixels.push_back(
                line[(2 * std::int64_t{c} + 1) * shape.width / (2 * kCursorSize)]);
    }
    return sampled;
}

// The first n characters of UTF-8 text, and whether anything was cut.
std::string firstCharacters(const std::string& text, std::size_t n, bool& cut) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < n; ++count) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    cut = at < text.size();
    return text.substr(0, at);
}

// The hotspot the picture's entry names, and what the notice should say when there is no
// valid one.
struct HotspotEntry {
    Hotspot hotspot{0, 0};
    std::string problem;  // empty when the entry was valid
};
HotspotEntry hotspotEntry(const Picture& picture) {
    if (!picture.hotspotEntry)
        return {{0, 0}, "записи hotspot нет, активная точка — клетка " + positionText(0, 0)};
    if (const std::optional<Hotspot> hotspot = parseHotspotEntry(*picture.hotspotEntry))
        return {*hotspot, {}};
    // A long entry is cut, so that the notice stays one line.
    constexpr std::size_t kShownLength = 20;
    bool cut = false;
    std::string shown = firstCharacters(*picture.hotspotEntry, kShownLength, cut);
    if (cut) shown += "…";
    return {
        {0, 0},
        "запись hotspot «" + shown + "» не понята, активная точка — клетка " + positionText(0, 0)};
}

// The notice with its first letter capital: the hotspot's notice may come first.
std::string capitalised(std::string text) {
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD0) {
        auto& second = reinterpret_cast<unsigned char&>(text[1]);
        if (second >= 0xB0 && second <= 0xBF) second -= 0x20;  // а..п
    } else if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD1) {
        auto& second = reinterpret_cast<unsigned char&>(text[1]);
        if (second >= 0x80 && second <= 0x8F) {  // р..я
            text[0] = static_cast<char>(0xD0);
            second += 0x20;
        }
    } else if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

}  // namespace

const PngColour& pngColour(CellKind kind) {
    for (const auto& entry : kPngPalette)
        if (entry.kind == kind) return entry;
    return kPngPalette[0];  // unreachable: every kind is in the palette
}

std::optional<Hotspot> parseHotspotEntry(std::string_view text) {
    auto number = [](std::string_view digits) -> std::optional<int> {
        if (digits.empty() || digits.size() > 2) return std::nullopt;
        int value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    // As a pattern anchored with "$" would, one newline may end the entry.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<int> x = number(text.substr(0, comma));
    const std::optional<int> y = number(text.substr(comma + 1));
    if (!x || !y || !Document::contains(*x, *y)) return std::nullopt;
    return Hotspot{*x, *y};
}

OpenedCursor importPicture(const Picture& picture) {
    const SourceImage& image = picture.image;
    const HotspotEntry entry = hotspotEntry(picture);
    std::vector<std::string> notices;
    OpenedCursor imported;
    const bool whole = !picture.rows && image.width > 0 && image.height > 0 &&
                       image.pixels.size() == static_cast<std::size_t>(image.width) * image.height;
    const std::function<const std::uint32_t*(int)> row =
        whole ? [&image](int y) { return &image.pixels[static_cast<std::size_t>(y) * image.width]; }
              : picture.rows;
    if (std::optional<Document> mapped =
            row ? mapByPalette(image.width, image.height, row) : std::nullopt) {
        imported.document = *mapped;
    } else {
        imported.document = row && !whole ? convertImage(centres(image, row)) : convertImage(image);
        const int bits = image.bitsPerPixel;
        notices.push_back(
            "Изображение " + picture.format + " " +
            std::to_string(picture.declaredWidth ? picture.declaredWidth : image.width) + " × " +
            std::to_string(picture.declaredHeight ? picture.declaredHeight : image.height) + ", " +
            std::to_string(bits) + " " + bitsWord(bits) + " на точку, переведено в чёрно-белое");
    }
    imported.document.setHotspot(entry.hotspot);
    if (!entry.problem.empty()) notices.push_back(entry.problem);

    imported.exact = notices.empty();
    std::string notice;
    for (const std::string& part : notices) notice += (notice.empty() ? "" : "; ") + part;
    imported.notice = capitalised(notice);
    return imported;
}

}  // namespace curedit
