#include "exchange/imageimport.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "cursorfile/convert.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/fileerrors.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/picture.h"
#include "cursorfile/pngimage.h"
#include "exchange/png.h"

namespace curedit {

namespace {

// An image read by Qt, for the conversion rule. argb is in Format_ARGB32, so images without
// alpha arrive opaque, as they look, and there is no AND mask.
SourceImage sourceImage(const QImage& argb, int bitsPerPixel) {
    SourceImage source;
    source.width = argb.width();
    source.height = argb.height();
    source.bitsPerPixel = bitsPerPixel;
    source.pixels.reserve(static_cast<std::size_t>(source.width) *
                          static_cast<std::size_t>(source.height));
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        source.pixels.insert(source.pixels.end(), line, line + argb.width());
    }
    return source;
}

Result<Imported> decodeWithQt(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    auto failure = [&name](const QString& reason) {
        return Result<Imported>::failure(fileFailure(FileAction::Open, name, reason.toStdString()));
    };

    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead()) return failure(QStringLiteral("это не изображение и не файл курсора"));
    const QString formatName = QString::fromLatin1(reader.format()).toUpper();

    // Everything about the size is judged from the header, before a pixel is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return failure(QStringLiteral("заголовок изображения не называет его размер"));
    const QString sizeText = QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
    if (size.width() > kMaxImportSide || size.height() > kMaxImportSide)
        return failure(QStringLiteral("изображение %1 больше допустимых %2 × %2")
                           .arg(sizeText)
                           .arg(kMaxImportSide));
    int decodedBits = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    if (decodedBits == 0) decodedBits = 32;  // the format is not known ahead: as if ARGB32
    const std::int64_t decodedBytes =
        (std::int64_t{size.width()} * size.height() * decodedBits + 7) / 8;
    if (decodedBytes > kMaxImportDecodedBytes)
        return failure(QStringLiteral("изображение %1 заняло бы в памяти больше %2 МиБ")
                           .arg(sizeText)
                           .arg(kMaxImportDecodedBytes / (1024 * 1024)));

    const QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return failure(QStringLiteral("изображение повреждено"));

    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Picture picture;
    picture.format = formatName.toStdString();
    picture.image = sourceImage(argb, image.bitPlaneCount());
    const QString key = QString::fromLatin1(kHotspotTextKey);
    if (image.textKeys().contains(key)) picture.hotspotEntry = image.text(key).toStdString();
    const OpenedCursor opened = importPicture(picture);
    return Imported{opened.document, opened.exact, opened.notice};
}

}  // namespace

Result<Imported> decodeImage(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    if (isPngImage(bytes)) {
        Result<OpenedCursor> png = importPng(bytes, name);
        if (!png) return Result<Imported>::failure(png.message());
        return Imported{png->document, png->exact, png->notice};
    }
    if (!isCursorContainer(bytes)) return decodeWithQt(bytes, name);
    Result<OpenedCursor> opened = decodeAnyCursor(bytes, name);
    if (!opened) return Result<Imported>::failure(opened.message());
    return Imported{opened->document, opened->exact, opened->notice};
}

Result<Imported> importImage(const QString& path) {
    const Result<std::vector<std::uint8_t>> bytes =
        readFileBytes(QFile::encodeName(path).toStdString(), kMaxOpenFileBytes);
    if (!bytes) return Result<Imported>::failure(bytes.message());
    return decodeImage(bytes.value(), path.toStdString());
}

}  // namespace curedit
