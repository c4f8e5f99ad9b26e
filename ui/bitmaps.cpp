/*
 * Decodes the built-in BMP resources into the core's plain 32-bit pixel arrays and copies such
 * arrays back into QImages, row by row both ways.
 */
#include "ui/bitmaps.h"

#include <QString>
#include <cstring>

#include "core/text.h"

namespace curedit {

// Stops at the first bitmap that fails, so after a failure out may hold some new bitmaps beside
// old ones.
Status loadBuiltinBitmaps(BuiltinBitmaps& out) {
    for (const BuiltinBitmapInfo& e : kBuiltinBitmaps) {
        const QString path = QStringLiteral(":/res/bitmap%1.bmp").arg(e.number);
        QImage image(path, "BMP");
        if (image.isNull())
            return Status::failure(
                Text(CUREDIT_TEXT("Bitmaps", "Не удалось загрузить встроенный рисунок %1."),
                     {Text::number(e.number)}));
        // The copy below trusts e's size, so a smaller image would be read past its end.
        if (image.width() != e.width || image.height() != e.height)
            return Status::failure(
                Text(CUREDIT_TEXT("Bitmaps", "Встроенный рисунок %1 имеет неверный размер."),
                     {Text::number(e.number)}));
        // Makes every pixel one 32-bit word, which the cast of the scan line relies on.
        image = image.convertToFormat(QImage::Format_RGB32);

        Bitmap& bitmap = e.member(out);
        bitmap = Bitmap(e.width, e.height);
        for (int y = 0; y < e.height; ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            // RGB32 keeps 0xFF in the top byte; force it so masks AND and OR as plain colours.
            for (int x = 0; x < e.width; ++x) bitmap.at(x, y) = line[x] | 0xFF000000u;
        }
    }
    return Status::success();
}

// The image owns its pixels, so it may outlive bitmap.
QImage toImage(const Bitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height; ++y)
        std::memcpy(image.scanLine(y), &bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width],
                    static_cast<std::size_t>(bitmap.width) * sizeof(std::uint32_t));
    return image;
}

}  // namespace curedit
