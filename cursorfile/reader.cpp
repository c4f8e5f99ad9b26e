#include <utility>

#include "cursorfile/bytes.h"
#include "cursorfile/cursorfile.h"

namespace curedit {

namespace {

Text bytesText(std::uintmax_t count) {
    return Text(CUREDIT_COUNTED_TEXT("CursorReader", "%n байт|%n байт|%n байт"),
                static_cast<std::int64_t>(count));
}

// An entry's width or height byte: 0 stands for 256.
int entryEdge(std::uint8_t value) { return value == 0 ? 256 : value; }

// Why the bytes are not a cursor this editor can show, or an empty text when they are.
Text whyNotACursor(const std::vector<std::uint8_t>& bytes) {
    const std::size_t size = bytes.size();
    if (size == 0) return CUREDIT_TEXT("CursorReader", "файл пуст");
    if (size < layout::kDirectoryEnd)
        return Text(CUREDIT_TEXT("CursorReader", "файл слишком короткий (%1)"), {bytesText(size)});

    const std::uint32_t reserved = read16(bytes, layout::kReserved);
    const std::uint32_t type = read16(bytes, layout::kType);
    // An icon's bytes 10..13 hold planes and bit depth, not a hotspot.
    if (reserved == 0 && type == 1) return CUREDIT_TEXT("CursorReader", "это значок, а не курсор");
    if (reserved != 0 || type != 2) return CUREDIT_TEXT("CursorReader", "это не файл курсора");
    if (read16(bytes, layout::kImageCount) == 0)
        return CUREDIT_TEXT("CursorReader", "в файле нет ни одного изображения");

    const int width = entryEdge(bytes[layout::kEntryWidth]);
    const int height = entryEdge(bytes[layout::kEntryHeight]);
    if (width != kCursorSize || height != kCursorSize)
        return Text(CUREDIT_TEXT("CursorReader", "изображение размером %1 × %2, а нужно 32 × 32"),
                    {Text::number(width), Text::number(height)});

    const std::uint32_t offset = read32(bytes, layout::kEntryImageOffset);
    if (offset < layout::kDirectoryEnd || offset >= size)
        return Text(
            CUREDIT_TEXT("CursorReader", "изображение указано за пределами файла (смещение %1)"),
            {Text::number(offset)});
    if (size - offset < layout::kBitmapHeaderBytes)
        return Text(CUREDIT_TEXT("CursorReader", "файл обрезан (%1)"), {bytesText(size)});

    if (read32(bytes, offset) != layout::kBitmapHeaderBytes)
        return CUREDIT_TEXT("CursorReader", "неизвестный формат изображения");
    if (read32(bytes, offset + 4) != 32 || read32(bytes, offset + 8) != 64)
        return CUREDIT_TEXT("CursorReader", "растр изображения не 32 × 32");
    const std::uint32_t planes = read16(bytes, offset + 12);
    const std::uint32_t bitsPerPixel = read16(bytes, offset + 14);
    if (bitsPerPixel != 1)
        return Text(CUREDIT_TEXT("CursorReader", "изображение не одноцветное (бит на точку: %1)"),
                    {Text::number(bitsPerPixel)});
    if (planes != 1)
        return Text(CUREDIT_TEXT("CursorReader", "неверное число плоскостей изображения: %1"),
                    {Text::number(planes)});
    if (read32(bytes, offset + 16) != 0) return CUREDIT_TEXT("CursorReader", "изображение сжато");
    const std::uint32_t coloursUsed = read32(bytes, offset + 32);
    if (coloursUsed != 0 && coloursUsed != 2)
        return CUREDIT_TEXT("CursorReader", "в палитре изображения не два цвета");

    // The masks are taken from fixed places, so the image must sit exactly there.
    if (offset != layout::kImage)
        return CUREDIT_TEXT("CursorReader", "изображение лежит не на своём месте");
    if (size < kCursorFileSize)
        return Text(CUREDIT_TEXT("CursorReader", "файл обрезан (%1 из %2)"),
                    {bytesText(size), Text::number(static_cast<std::int64_t>(kCursorFileSize))});
    if (size > kCursorFileSize)
        return CUREDIT_TEXT("CursorReader", "после изображения есть лишние данные");
    return Text();
}

}  // namespace

Result<Document> decodeCursor(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    Text reason = whyNotACursor(bytes);
    if (!reason.empty())
        return Result<Document>::failure(fileFailure(FileAction::Open, name, std::move(reason)));
    Document document;
    // Masks run bottom row first, 4 bytes a row, leftmost column in bit 7.
    for (int fileRow = 0; fileRow < kCursorSize; ++fileRow) {
        CellKind* cells = document.rowCells(kCursorSize - 1 - fileRow);
        for (int column = 0; column < kCursorSize; ++column) {
            const std::size_t byte = layout::kMaskRowBytes * fileRow + column / 8;
            const int bit = 7 - column % 8;
            const int xorBit = (bytes[layout::kXorMask + byte] >> bit) & 1;
            const int andBit = (bytes[bytes.size() - layout::kMaskBytes + byte] >> bit) & 1;
            cells[column] =
                static_cast<CellKind>(andBit << layout::kAndShift | xorBit << layout::kXorShift);
        }
    }
    // High bytes at 11 and 13 are not read: the low byte alone is the hotspot. A value past
    // 31 is kept as the file has it, so saving the file again keeps it too.
    document.setHotspot({bytes[layout::kHotspotX], bytes[layout::kHotspotY]});
    return document;
}

}  // namespace curedit
