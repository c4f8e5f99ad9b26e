#include "exchange/imageimport.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QStringList>
#include <optional>

#include "core/plural.h"
#include "cursorfile/convert.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"
#include "cursorfile/opencursor.h"
#include "exchange/png.h"

namespace curedit {

namespace {

// "бит" after a count: 1 бит, 2 бита, 5 бит, 21 бит, 24 бита.
QString bitsWord(int count) {
    const std::string_view word = pluralForm(count, "бит", "бита", "бит");
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

// The kind a pixel of the PNG palette stands for; nullopt for any other colour. Any pixel of
// alpha 0 is transparent, whatever colour an editor left under it.
std::optional<CellKind> paletteKind(QRgb pixel) {
    if (qAlpha(pixel) == 0) return CellKind::Transparent;
    for (const auto& entry : kPngPalette)
        if (entry.colour == pixel) return entry.kind;
    return std::nullopt;
}

// The cells of an image of 32n x 32n pixels whose every n x n block is one colour of the PNG
// palette; nullopt for any other image. argb is in Format_ARGB32.
std::optional<Document> mapByPalette(const QImage& argb) {
    if (argb.width() != argb.height() || argb.width() % kCursorSize != 0) return std::nullopt;
    const int scale = argb.width() / kCursorSize;
    Document document;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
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

// The hotspot the image's text entry names, and what the notice should say when there is no
// valid one.
struct HotspotEntry {
    Hotspot hotspot{0, 0};
    QString problem;  // empty when the entry was valid
};
HotspotEntry hotspotEntry(const QImage& image) {
    const QString key = QString::fromLatin1(kHotspotTextKey);
    if (!image.textKeys().contains(key))
        return {{0, 0}, QStringLiteral("записи hotspot нет, активная точка — клетка (0, 0)")};
    const QString text = image.text(key);
    if (const std::optional<Hotspot> hotspot = parseHotspotText(text)) return {*hotspot, {}};
    // A long entry is cut, so that the notice stays one line.
    constexpr int kShownLength = 20;
    const QString shown = text.size() > kShownLength ? text.left(kShownLength) + u'…' : text;
    return {
        {0, 0},
        QStringLiteral("запись hotspot «%1» не понята, активная точка — клетка (0, 0)").arg(shown)};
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
    const HotspotEntry entry = hotspotEntry(image);
    QStringList notices;
    Imported imported;
    if (std::optional<Document> mapped = mapByPalette(argb)) {
        imported.document = *mapped;
    } else {
        const int bits = image.bitPlaneCount();
        imported.document = convertImage(sourceImage(argb, bits));
        notices << QStringLiteral("Изображение %1 %2, %3 %4 на точку, переведено в чёрно-белое")
                       .arg(formatName, sizeText)
                       .arg(bits)
                       .arg(bitsWord(bits));
    }
    imported.document.setHotspot(entry.hotspot);
    if (!entry.problem.isEmpty()) notices << entry.problem;

    imported.exact = notices.isEmpty();
    QString notice = notices.join(QStringLiteral("; "));
    if (!notice.isEmpty()) notice[0] = notice[0].toUpper();
    imported.notice = notice.toStdString();
    return imported;
}

}  // namespace

Result<Imported> decodeImage(const std::vector<std::uint8_t>& bytes, const std::string& name) {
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
