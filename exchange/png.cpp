#include "exchange/png.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QRegularExpression>

#include "cursorfile/files.h"

namespace curedit {

const PngColour& pngColour(CellKind kind) {
    for (const auto& entry : kPngPalette)
        if (entry.kind == kind) return entry;
    return kPngPalette[0];  // unreachable: every kind is in the palette
}

QString hotspotText(Hotspot hotspot) {
    return QStringLiteral("%1,%2").arg(hotspot.x).arg(hotspot.y);
}

std::optional<Hotspot> parseHotspotText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,2}),([0-9]{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const Hotspot hotspot{match.captured(1).toInt(), match.captured(2).toInt()};
    if (!Document::contains(hotspot.x, hotspot.y)) return std::nullopt;
    return hotspot;
}

QImage cursorImage(const Document& document, int scale) {
    if (scale < 1 || scale > kMaxPngScale) return {};
    const int side = kCursorSize * scale;
    QImage image(side, side, QImage::Format_Indexed8);
    QList<QRgb> colours(kPngPalette.size());
    for (const auto& entry : kPngPalette) colours[entry.index] = entry.colour;
    image.setColorTable(colours);
    for (int y = 0; y < side; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < side; ++x)
            line[x] = static_cast<uchar>(pngColour(document.cell(x / scale, y / scale)).index);
    }
    image.setText(QString::fromLatin1(kHotspotTextKey), hotspotText(document.hotspot()));
    return image;
}

Status writeCursorPng(const QString& path, const Document& document, int scale,
                      const FileOps& ops) {
    const std::string name = path.toStdString();
    auto failure = [&name](const std::string& reason) {
        return Status::failure(fileFailure(FileAction::Save, name, reason));
    };
    if (scale < 1 || scale > kMaxPngScale)
        return failure("увеличение " + std::to_string(scale) + " вне допустимых 1…" +
                       std::to_string(kMaxPngScale));

    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(cursorImage(document, scale))) return failure("не удалось закодировать PNG");

    return writeFileAtomically(QFile::encodeName(path).toStdString(),
                               reinterpret_cast<const std::uint8_t*>(encoded.constData()),
                               static_cast<std::size_t>(encoded.size()), ops);
}

}  // namespace curedit
