#include "ui/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>

#include "exchange/imageimport.h"
#include "ui/pngexport.h"

namespace curedit {

namespace {

const QString kOwnType =
    QString::fromLatin1(kPatchMimeType.data(), qsizetype(kPatchMimeType.size()));
const QString kPngType = QStringLiteral("image/png");

// Another program's image as PNG bytes, for the import's limits to judge.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return {};
    return bytes;
}

// The image's cells where every pixel is one of the convention's colours (any of alpha 0
// transparent) and it is no larger than the drawing; nullopt otherwise.
std::optional<Patch> conventionCells(const QImage& source) {
    if (source.isNull() || source.width() > kCursorSize || source.height() > kCursorSize)
        return std::nullopt;
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Patch patch{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            std::optional<CellKind> kind;
            for (const PngColour& colour : kPngPalette)
                if ((qAlpha(pixel) == 0 && qAlpha(colour.colour) == 0) || pixel == colour.colour)
                    kind = colour.kind;
            if (!kind) return std::nullopt;
            patch.cells.push_back(*kind);
        }
    return patch;
}

}  // namespace

QMimeData* clipboardData(const Patch& patch) {
    auto* data = new QMimeData;
    const std::string own = encodePatch(patch);
    data->setData(kOwnType, QByteArray(own.data(), qsizetype(own.size())));
    const Result<std::vector<std::uint8_t>> png = encodePngForm(
        placed(Document(), patch, {0, 0}),
        {.resolution = screenPngResolution(), .columns = patch.width, .rows = patch.height}, "");
    data->setData(kPngType, png ? QByteArray(reinterpret_cast<const char*>(png->data()),
                                             qsizetype(png->size()))
                                : QByteArray());
    return data;
}

void copyToClipboard(const Patch& patch) {
    QGuiApplication::clipboard()->setMimeData(clipboardData(patch));
}

Result<Pasted> cellsFrom(const QMimeData* data) {
    const QString nothing =
        QCoreApplication::translate("Clipboard", "В буфере обмена нет рисунка.");
    if (!data) return Result<Pasted>::failure(nothing.toStdString());
    if (data->hasFormat(kOwnType)) {
        const QByteArray own = data->data(kOwnType);
        if (std::optional<Patch> patch = decodePatch(std::string_view(own.constData(), own.size())))
            return Pasted{*patch, {}};
    }
    // The image's own bytes where the program gave PNG, so that the import's limits apply
    // before anything is decoded; else the image Qt made of what it gave.
    QByteArray bytes = data->data(kPngType);
    if (bytes.isEmpty() && data->hasImage())
        bytes = pngOf(qvariant_cast<QImage>(data->imageData()));
    if (bytes.isEmpty()) return Result<Pasted>::failure(nothing.toStdString());
    // A small image in the editor's convention comes back cell for cell; its size is read
    // from the header before anything is decoded.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (size.isValid() && size.width() <= kCursorSize && size.height() <= kCursorSize)
        if (std::optional<Patch> patch = conventionCells(reader.read())) return Pasted{*patch, {}};
    const Result<OpenedCursor> imported =
        decodeDrawing(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                      QCoreApplication::translate("Clipboard", "из буфера обмена").toStdString());
    if (!imported)
        return Result<Pasted>::failure(
            QCoreApplication::translate("Clipboard",
                                        "Не удалось вставить рисунок из буфера обмена: "
                                        "его не удалось прочитать.")
                .toStdString());
    Pasted pasted{patchOf(imported->drawing(), {0, 0, kCursorSize, kCursorSize}), {}};
    pasted.notice = QCoreApplication::translate(
                        "Clipboard", "Рисунок из буфера обмена преобразован в клетки курсора.")
                        .toStdString();
    return pasted;
}

Result<Pasted> pasteFromClipboard() { return cellsFrom(QGuiApplication::clipboard()->mimeData()); }

}  // namespace curedit
