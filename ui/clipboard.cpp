#include "ui/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>

#include "cursorfile/files.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/pngdecode.h"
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

// The cells of an image no larger than the drawing whose every pixel (0xAARRGGBB) is one of
// the convention's colours (any of alpha 0 transparent); nullopt otherwise.
std::optional<Patch> conventionCells(int width, int height, const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0 || width > kCursorSize || height > kCursorSize)
        return std::nullopt;
    Patch patch{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        std::optional<CellKind> kind;
        for (const PngColour& colour : kPngPalette)
            if ((qAlpha(pixels[i]) == 0 && qAlpha(colour.colour) == 0) ||
                pixels[i] == colour.colour)
                kind = colour.kind;
        if (!kind) return std::nullopt;
        patch.cells.push_back(*kind);
    }
    return patch;
}

// The cells of image bytes the import's decoders have taken, where the image is small and in
// the editor's convention: a PNG read again by the same decoder, another format by Qt's, only
// once its header says it is small.
std::optional<Patch> smallConventionCells(const std::vector<std::uint8_t>& bytes) {
    if (isCursorContainer(bytes)) return std::nullopt;
    if (isPng(bytes)) {
        const Result<PngHeader> header = readPngHeader(bytes);
        if (!header || header->width > kCursorSize || header->height > kCursorSize)
            return std::nullopt;
        const Result<Picture> picture = decodePngPicture(bytes, {});
        if (!picture) return std::nullopt;
        const SourceImage& image = picture->image;
        return conventionCells(image.width, image.height, image.pixels.data());
    }
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kCursorSize || size.height() > kCursorSize)
        return std::nullopt;
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return std::nullopt;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y));
    return conventionCells(image.width(), image.height(), pixels.data());
}

// The reason of a refusal of decodeDrawing, without the sentence round it that names the file.
QString reasonOf(const std::string& refusal, const std::string& name) {
    const std::string opening = fileFailure(FileAction::Open, name, Text::verbatim("")).shown();
    return QString::fromStdString(refusal.starts_with(opening) ? refusal.substr(opening.size())
                                                               : refusal);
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
    bool ownDamaged = false;
    if (data->hasFormat(kOwnType)) {
        const QByteArray own = data->data(kOwnType);
        if (std::optional<Patch> patch = decodePatch(std::string_view(own.constData(), own.size())))
            return Pasted{*patch, {}};
        ownDamaged = true;
    }
    // The image's own bytes as the program gave them, PNG first, so that they go through the
    // import's decoders and limits as an opened file does; else (an image made in this
    // process) the image Qt holds.
    QByteArray bytes = data->data(kPngType);
    for (const QString& format : data->formats())
        if (bytes.isEmpty() && format.startsWith(QLatin1String("image/")))
            bytes = data->data(format);
    if (bytes.isEmpty() && data->hasImage())
        bytes = pngOf(qvariant_cast<QImage>(data->imageData()));
    if (bytes.isEmpty())
        return Result<Pasted>::failure(
            ownDamaged ? QCoreApplication::translate("Clipboard",
                                                     "Не удалось вставить рисунок из буфера "
                                                     "обмена: клетки curedit в нём повреждены.")
                             .toStdString()
                       : nothing.toStdString());
    // Judged by its size before a byte is decoded, as a file is.
    if (static_cast<std::uintmax_t>(bytes.size()) > kMaxOpenFileBytes)
        return Result<Pasted>::failure(
            QCoreApplication::translate("Clipboard",
                                        "Не удалось вставить рисунок: в буфере обмена рисунок "
                                        "%1 МБ, больше допустимых %2 МиБ.")
                .arg((bytes.size() + 500000) / 1000000)
                .arg(kMaxOpenFileBytes / (1024 * 1024))
                .toStdString());
    const std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
    const std::string name =
        QCoreApplication::translate("Clipboard", "из буфера обмена").toStdString();
    const Result<OpenedCursor> imported = decodeDrawing(image, name);
    if (!imported)
        return Result<Pasted>::failure(
            QCoreApplication::translate("Clipboard",
                                        "Не удалось вставить рисунок из буфера обмена: %1.")
                .arg(reasonOf(imported.message(), name))
                .toStdString());
    // A small image in the editor's convention comes back cell for cell.
    if (std::optional<Patch> patch = smallConventionCells(image)) return Pasted{*patch, {}};
    Pasted pasted{patchOf(imported->drawing(), {0, 0, kCursorSize, kCursorSize}), {}};
    pasted.notice = QCoreApplication::translate(
                        "Clipboard", "Рисунок из буфера обмена преобразован в клетки курсора.")
                        .toStdString();
    return pasted;
}

Result<Pasted> pasteFromClipboard() { return cellsFrom(QGuiApplication::clipboard()->mimeData()); }

}  // namespace curedit
