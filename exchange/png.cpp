/*
 * Turns a drawing into an indexed PNG that also carries its hotspot. cursorImage paints the cells
 * as palette indices and attaches the hotspot as text, encodeCursorPng compresses that image in
 * memory, and writeCursorPng hands the finished bytes to the atomic file write. Nothing is shared
 * between calls.
 */
#include "exchange/png.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include "cursorfile/files.h"

namespace curedit {

// A hotspot at x 3, y 5 becomes "3,5".
QString hotspotText(Hotspot hotspot) {
    return QStringLiteral("%1,%2").arg(hotspot.x).arg(hotspot.y);
}

std::optional<Hotspot> parseHotspotText(const QString& text) {
    return parseHotspotEntry(text.toStdString());
}

QImage cursorImage(const Document& document, int scale) {
    if (scale < 1 || scale > kMaxPngScale) return {};
    const int side = kCursorSize * scale;
    QImage image(side, side, QImage::Format_Indexed8);
    QList<QRgb> colours(kPngPalette.size());
    // Placed by entry.index, not by position in kPngPalette, so each index must be below the
    // palette's size.
    for (const auto& entry : kPngPalette) colours[entry.index] = entry.colour;
    image.setColorTable(colours);
    for (int y = 0; y < side; ++y) {
        uchar* line = image.scanLine(y);
        // Integer division repeats each cell: at scale 3, pixels 0 to 2 read cell 0 and pixel 95
        // reads cell 31.
        for (int x = 0; x < side; ++x)
            line[x] = static_cast<uchar>(pngColour(document.cell(x / scale, y / scale)).index);
    }
    image.setText(QString::fromLatin1(kHotspotTextKey), hotspotText(document.hotspot()));
    return image;
}

Result<std::vector<std::uint8_t>> encodeCursorPng(const Document& document, int scale,
                                                  const std::string& name) {
    using Bytes = Result<std::vector<std::uint8_t>>;
    auto failure = [&name](Text reason) {
        return Bytes::failure(fileFailure(FileAction::Save, name, std::move(reason)));
    };
    // Checked before cursorImage, whose null image would only yield the general encoding failure
    // below.
    if (scale < 1 || scale > kMaxPngScale)
        return failure(Text(CUREDIT_TEXT("Png", "увеличение %1 вне допустимых 1…%2"),
                            {Text::number(scale), Text::number(kMaxPngScale)}));

    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(cursorImage(document, scale)))
        return failure(CUREDIT_TEXT("Png", "не удалось закодировать PNG"));
    return std::vector<std::uint8_t>(encoded.begin(), encoded.end());
}

Status writeCursorPng(const QString& path, const Document& document, int scale,
                      const FileOps& ops) {
    const Result<std::vector<std::uint8_t>> encoded =
        encodeCursorPng(document, scale, path.toStdString());
    // Returning here leaves an existing target untouched; the message already names the path.
    if (!encoded) return encoded.status();
    return writeFileAtomically(QFile::encodeName(path).toStdString(), encoded->data(),
                               encoded->size(), ops);
}

}  // namespace curedit
