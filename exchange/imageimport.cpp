#include "exchange/imageimport.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QStringList>
#include <optional>

#include "cursorfile/convert.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/fileerrors.h"
#include "cursorfile/giflzw.h"
#include "cursorfile/jpegmarkers.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/pngdecode.h"
#include "exchange/png.h"

namespace curedit {

namespace {

constexpr std::int64_t kMebibyte = 1024 * 1024;
// The longest string one LZW code can stand for.
constexpr std::uint64_t kGifCodeSlackPixels = 4096;

// Russian plural of "бит" after a count: 1 бит, 2 бита, 5 бит, 21 бит, 24 бита.
QString bitsWord(int count) {
    const int lastTwo = count % 100;
    const int last = count % 10;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return QStringLiteral("бита");
    return QStringLiteral("бит");
}

// The kind a pixel of the PNG palette stands for; nullopt for any other colour. Any pixel of
// alpha 0 is transparent, whatever colour an editor left under it.
std::optional<CellKind> paletteKind(QRgb pixel) {
    if (qAlpha(pixel) == 0) return CellKind::Transparent;
    for (const auto& entry : kPngPalette)
        if (entry.colour == pixel) return entry.kind;
    return std::nullopt;
}

// The rows of an image in Format_ARGB32, converted a few at a time, so that no copy of the
// whole image is ever made: a row converted alone is the same as in a whole converted copy.
class ArgbRows {
  public:
    explicit ArgbRows(const QImage& image) : image_(image) {}
    const QRgb* row(int y) {
        if (image_.format() == QImage::Format_ARGB32)
            return reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        if (strip_.isNull() || y < stripTop_ || y >= stripTop_ + strip_.height()) {
            stripTop_ = y;
            strip_ = image_.copy(0, y, image_.width(), std::min(kStripRows, image_.height() - y))
                         .convertToFormat(QImage::Format_ARGB32);
        }
        return reinterpret_cast<const QRgb*>(strip_.constScanLine(y - stripTop_));
    }

  private:
    static constexpr int kStripRows = 32;
    const QImage& image_;
    QImage strip_;
    int stripTop_ = 0;
};

// The cells of an image of 32n x 32n pixels whose every n x n block is one colour of the PNG
// palette; nullopt for any other image.
std::optional<Document> mapByPalette(const QImage& image, ArgbRows& rows) {
    if (image.width() != image.height() || image.width() % kCursorSize != 0) return std::nullopt;
    const int scale = image.width() / kCursorSize;
    Document document;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = rows.row(y);
        for (int x = 0; x < image.width(); ++x) {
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

// An image read by Qt, for the conversion rule, as the 32 x 32 pixels under the cells'
// centres: the rule takes no other pixel of an image without an AND mask, so it gives the
// same drawing as from the whole image. Pixels in Format_ARGB32, so images without alpha
// arrive opaque, as they look.
SourceImage sampledImage(const QImage& image, ArgbRows& rows, int bitsPerPixel) {
    SourceImage source;
    source.width = kCursorSize;
    source.height = kCursorSize;
    source.bitsPerPixel = bitsPerPixel;
    source.pixels.reserve(std::size_t{kCursorSize} * kCursorSize);
    for (int row = 0; row < kCursorSize; ++row) {
        const QRgb* line = rows.row(
            static_cast<int>((2 * std::int64_t{row} + 1) * image.height() / (2 * kCursorSize)));
        for (int column = 0; column < kCursorSize; ++column)
            source.pixels.push_back(
                line[(2 * std::int64_t{column} + 1) * image.width() / (2 * kCursorSize)]);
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
        return {{0, 0}, QStringLiteral("записи hotspot нет, горячая точка — клетка (0, 0)")};
    const QString text = image.text(key);
    if (const std::optional<Hotspot> hotspot = parseHotspotText(text)) return {*hotspot, {}};
    // A long entry is cut, so that the notice stays one line.
    constexpr int kShownLength = 20;
    const QString shown = text.size() > kShownLength ? text.left(kShownLength) + u'…' : text;
    return {
        {0, 0},
        QStringLiteral("запись hotspot «%1» не понята, горячая точка — клетка (0, 0)").arg(shown)};
}

Result<Imported> decodeWithQt(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    auto failure = [&name](const QString& reason) {
        return Result<Imported>::failure(fileFailure(FileAction::Open, name, reason.toStdString()));
    };

    // What the format's decoder would do beyond the image, judged from the bytes before any
    // reader of Qt's sees them: to give the size, Qt's readers already go through everything
    // before the first pixel (a PNG's text chunks included).
    std::optional<JpegShape> jpeg;
    if (isPng(bytes)) {
        // A damaged PNG is Qt's to refuse, in its own words; only what is over a limit is ours.
        const Status inflation = checkPngInflation(bytes, kMaxImportPngTextBytes);
        if (!inflation && readPngHeader(bytes) && inflation.message() != "PNG повреждён")
            return failure(QString::fromStdString(inflation.message()));
    } else if (isJpeg(bytes)) {
        const Result<JpegShape> shape = readJpegShape(bytes);
        if (!shape) return failure(QStringLiteral("изображение повреждено"));
        // Qt gives no size for a JPEG without scans; the frame header has it.
        if (shape->width > kMaxImportSide || shape->height > kMaxImportSide)
            return failure(QStringLiteral("изображение %1 × %2 больше допустимых %3 × %3")
                               .arg(shape->width)
                               .arg(shape->height)
                               .arg(kMaxImportSide));
        if (shape->scans > kMaxImportJpegScans)
            return failure(QStringLiteral("JPEG из %1 проходов — больше допустимых %2")
                               .arg(shape->scans)
                               .arg(kMaxImportJpegScans));
        if (static_cast<std::int64_t>(shape->coefficientBytes) > kMaxImportJpegCoefficientBytes)
            return failure(QStringLiteral("JPEG %1 × %2 из нескольких проходов занял бы в памяти "
                                          "больше %3 МиБ")
                               .arg(shape->width)
                               .arg(shape->height)
                               .arg(kMaxImportJpegCoefficientBytes / kMebibyte));
        jpeg = shape.value();
    } else if (isGif(bytes)) {
        // Qt expands every code of the first image, even past its last pixel; an encoder's
        // codes cover the image once, twice is as far as any is let run.
        const Result<GifFirstImage> first = readGifFirstImage(bytes);
        if (first && first->codedPixels >
                         2 * std::uint64_t(first->width) * first->height + kGifCodeSlackPixels)
            return failure(QStringLiteral("сжатые данные изображения длиннее его строк"));
    }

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
                           .arg(kMaxImportDecodedBytes / kMebibyte));
    // Qt checks its own allocations against the same bound, whatever a header claimed.
    reader.setAllocationLimit(static_cast<int>(kMaxImportDecodedBytes / kMebibyte));

    QSize readSize = size;
    if (jpeg && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        // libjpeg decodes at 1/2, 1/4 or 1/8 for little more than the work of the smaller
        // image: a large JPEG is read at the first of these that is small enough.
        for (int denominator = 2;
             denominator <= 8 &&
             std::int64_t{readSize.width()} * readSize.height() * 4 > kMaxImportUnscaledBytes;
             denominator *= 2)
            readSize = QSize((size.width() + denominator - 1) / denominator,
                             (size.height() + denominator - 1) / denominator);
        if (readSize != size) reader.setScaledSize(readSize);
    }

    const QImage image = reader.read();
    if (image.isNull() || image.size() != readSize)
        return failure(QStringLiteral("изображение повреждено"));

    ArgbRows rows(image);
    const HotspotEntry entry = hotspotEntry(image);
    QStringList notices;
    Imported imported;
    if (std::optional<Document> mapped = mapByPalette(image, rows)) {
        imported.document = *mapped;
    } else {
        const int bits = image.bitPlaneCount();
        imported.document = convertImage(sampledImage(image, rows, bits));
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
