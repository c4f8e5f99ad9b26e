#include "cursorfile/picture.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/painting.h"

namespace curedit {

namespace {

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
    enum class Problem { None, Missing, NotUnderstood };
    Hotspot hotspot{0, 0};
    Problem problem = Problem::None;
    std::string shown;  // the entry not understood, cut to one line
};
HotspotEntry hotspotEntry(const Picture& picture) {
    if (!picture.hotspotEntry) return {{0, 0}, HotspotEntry::Problem::Missing, {}};
    if (const std::optional<Hotspot> hotspot = parseHotspotEntry(*picture.hotspotEntry))
        return {*hotspot, HotspotEntry::Problem::None, {}};
    // A long entry is cut, so that the notice stays one line.
    constexpr std::size_t kShownLength = 20;
    bool cut = false;
    std::string shown = firstCharacters(*picture.hotspotEntry, kShownLength, cut);
    if (cut) shown += "…";
    return {{0, 0}, HotspotEntry::Problem::NotUnderstood, std::move(shown)};
}

// What the notice says of a hotspot entry that was no use; first when it opens the notice.
Text hotspotProblem(const HotspotEntry& entry, bool first) {
    const Text cell = Text::verbatim(positionText(0, 0));
    if (entry.problem == HotspotEntry::Problem::Missing)
        return first
                   ? Text(CUREDIT_TEXT("Picture", "Записи hotspot нет, активная точка — клетка %1"),
                          {cell})
                   : Text(CUREDIT_TEXT("Picture", "записи hotspot нет, активная точка — клетка %1"),
                          {cell});
    const Text shown = Text::verbatim(entry.shown);
    return first ? Text(CUREDIT_TEXT("Picture",
                                     "Запись hotspot «%1» не понята, активная точка — клетка %2"),
                        {shown, cell})
                 : Text(CUREDIT_TEXT("Picture",
                                     "запись hotspot «%1» не понята, активная точка — клетка %2"),
                        {shown, cell});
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
    std::optional<Text> converted;  // what the notice says of a conversion
    Document drawing;
    const bool whole = !picture.rows && image.width > 0 && image.height > 0 &&
                       image.pixels.size() == static_cast<std::size_t>(image.width) * image.height;
    const std::function<const std::uint32_t*(int)> row =
        whole ? [&image](int y) { return &image.pixels[static_cast<std::size_t>(y) * image.width]; }
              : picture.rows;
    if (std::optional<Document> mapped =
            row ? mapByPalette(image.width, image.height, row) : std::nullopt) {
        drawing = *mapped;
    } else {
        Conversion conversion =
            row && !whole ? convertRows(image, row) : convertImages(std::span(&image, 1));
        drawing = conversion.documents.front();
        // A large JPEG was read scaled down: the notice speaks of the file's own size.
        if (picture.declaredWidth) conversion.sourceWidth = picture.declaredWidth;
        if (picture.declaredHeight) conversion.sourceHeight = picture.declaredHeight;
        converted =
            Text(CUREDIT_COUNTED_TEXT(
                     "Picture",
                     "Изображение %1 %2 × %3, %n бит на точку, переведено в чёрно-белое|"
                     "Изображение %1 %2 × %3, %n бита на точку, переведено в чёрно-белое|"
                     "Изображение %1 %2 × %3, %n бит на точку, переведено в чёрно-белое"),
                 image.bitsPerPixel,
                 {Text::verbatim(picture.format),
                  Text::number(picture.declaredWidth ? picture.declaredWidth : image.width),
                  Text::number(picture.declaredHeight ? picture.declaredHeight : image.height)});
        for (const Text& clause : conversionClauses(conversion))
            converted = Text(CUREDIT_TEXT("Picture", "%1; %2"), {*converted, clause});
    }
    drawing.setHotspot(entry.hotspot);

    // A picture is no copy of a cursor file, however exactly its cells map back.
    OpenedCursor imported{Cursor(drawing), true, {}};
    const bool hotspotLost = entry.problem != HotspotEntry::Problem::None;
    if (converted && hotspotLost)
        imported.notice =
            Text(CUREDIT_TEXT("Picture", "%1; %2"), {*converted, hotspotProblem(entry, false)});
    else if (converted)
        imported.notice = *converted;
    else if (hotspotLost)
        imported.notice = hotspotProblem(entry, true);
    return imported;
}

OpenedCursor importPictureFrames(const Picture& picture, PictureFrames frames) {
    const SourceImage& image = picture.image;
    const int side = image.height;
    const int count = side > 0 && image.width % side == 0 ? image.width / side : 0;
    if (frames == PictureFrames::One || count < 2 || static_cast<std::size_t>(count) > kMaxFrames)
        return importPicture(picture);
    const auto row = [&picture](int y) {
        return picture.rows ? picture.rows(y)
                            : &picture.image.pixels[static_cast<std::size_t>(y) *
                                                    static_cast<std::size_t>(picture.image.width)];
    };
    std::vector<Frame> cut;
    Text firstNotice;
    for (int index = 0; index < count; ++index) {
        Picture square;
        square.format = picture.format;
        square.image.width = side;
        square.image.height = side;
        square.image.bitsPerPixel = image.bitsPerPixel;
        square.rows = [&row, index, side](int y) { return row(y) + index * side; };
        square.hotspotEntry = picture.hotspotEntry;
        OpenedCursor imported = importPicture(square);
        if (index == 0) firstNotice = imported.notice;
        cut.push_back(imported.cursor.frame(0));
    }
    const Text strip(CUREDIT_COUNTED_TEXT("Picture",
                                          "Рисунок %1 × %2 разрезан на %n кадр|"
                                          "Рисунок %1 × %2 разрезан на %n кадра|"
                                          "Рисунок %1 × %2 разрезан на %n кадров"),
                     count, {Text::number(image.width), Text::number(image.height)});
    return {Cursor(std::move(cut)), true,
            firstNotice.empty() ? strip
                                : Text(CUREDIT_TEXT("Picture", "%1. %2"), {strip, firstNotice})};
}

}  // namespace curedit
