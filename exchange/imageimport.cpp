#include "exchange/imageimport.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "cursorfile/directory.h"
#include "cursorfile/files.h"
#include "cursorfile/formats.h"
#include "cursorfile/giflzw.h"
#include "cursorfile/jpegmarkers.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/picture.h"
#include "cursorfile/pngimage.h"

namespace curedit {

namespace {

constexpr std::int64_t kMebibyte = 1024 * 1024;
// The longest string one LZW code can stand for.
constexpr std::uint64_t kGifCodeSlackPixels = 4096;

// The rows of an image read by Qt in Format_ARGB32 (so images without alpha arrive opaque, as
// they look), converted a few at a time: no converted copy of the whole image is ever made.
class ArgbRows {
  public:
    explicit ArgbRows(const QImage& image) : image_(image) {}
    const std::uint32_t* row(int y) {
        if (image_.format() == QImage::Format_ARGB32)
            return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
        if (strip_.isNull() || y < stripTop_ || y >= stripTop_ + strip_.height()) {
            stripTop_ = y;
            strip_ = image_.copy(0, y, image_.width(), std::min(kStripRows, image_.height() - y))
                         .convertToFormat(QImage::Format_ARGB32);
        }
        return reinterpret_cast<const std::uint32_t*>(strip_.constScanLine(y - stripTop_));
    }

  private:
    static constexpr int kStripRows = 32;
    const QImage& image_;
    QImage strip_;
    int stripTop_ = 0;
};

// The picture of an image as Qt read it, its rows converted as they are asked for.
Picture pictureOf(const QImage& image, ArgbRows& rows, const QString& formatName) {
    Picture picture;
    picture.format = formatName.toStdString();
    picture.image.width = image.width();
    picture.image.height = image.height();
    picture.image.bitsPerPixel = image.bitPlaneCount();
    picture.rows = [&rows](int y) { return rows.row(y); };
    const QString key = QString::fromLatin1(kHotspotTextKey);
    if (image.textKeys().contains(key)) picture.hotspotEntry = image.text(key).toStdString();
    return picture;
}

// The frames of an animated GIF, each by importPicture's rule, with its delay; a delay of 0
// (which browsers show as about 100 ms) is the default time.
template <class Failure>
Result<OpenedCursor> decodeGifFrames(QImageReader& reader, std::size_t count,
                                     const QString& formatName, const Failure& failure) {
    std::vector<Frame> frames;
    Text firstNotice;
    for (std::size_t index = 0; index < count; ++index) {
        const QImage image = reader.read();
        if (image.isNull()) return failure(CUREDIT_TEXT("ImageImport", "изображение повреждено"));
        const int delay = reader.nextImageDelay();
        ArgbRows rows(image);
        OpenedCursor imported = importPicture(pictureOf(image, rows, formatName));
        if (index == 0) firstNotice = imported.notice;
        Frame frame = imported.cursor.frame(0);
        frame.ms = delay > 0 ? limitedFrameMs(delay) : kDefaultFrameMs;
        frames.push_back(std::move(frame));
    }
    const Text animation(CUREDIT_COUNTED_TEXT("ImageImport",
                                              "Анимация GIF из %n кадра|"
                                              "Анимация GIF из %n кадров|"
                                              "Анимация GIF из %n кадров"),
                         static_cast<std::int64_t>(count));
    return OpenedCursor{Cursor(std::move(frames)), true,
                        firstNotice.empty() ? animation
                                            : Text(CUREDIT_TEXT("ImageImport", "%1. %2"),
                                                   {animation, firstNotice})};
}

Result<OpenedCursor> decodeWithQt(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                  PictureFrames frames) {
    auto failure = [&name](Text reason) {
        return Result<OpenedCursor>::failure(
            fileFailure(FileAction::Open, name, std::move(reason)));
    };

    // What the format's decoder would do beyond the image, judged from the bytes before any
    // reader of Qt's sees them: to give the size, Qt's readers already go through everything
    // before the first pixel (a PNG's text chunks included).
    std::optional<JpegShape> jpeg;
    std::size_t gifFrames = 1;
    std::optional<QSize> gifScreen;
    if (isJpeg(bytes)) {
        const Result<JpegShape> shape = readJpegShape(bytes);
        if (!shape) return failure(CUREDIT_TEXT("ImageImport", "изображение повреждено"));
        // Qt gives no size for a JPEG without scans; the frame header has it.
        if (shape->width > kMaxImportSide || shape->height > kMaxImportSide)
            return failure(
                Text(CUREDIT_TEXT("ImageImport", "изображение %1 × %2 больше допустимых %3 × %3"),
                     {Text::number(shape->width), Text::number(shape->height),
                      Text::number(kMaxImportSide)}));
        if (shape->scans > kMaxImportJpegScans)
            return failure(
                Text(CUREDIT_TEXT("ImageImport", "JPEG из %1 проходов — больше допустимых %2"),
                     {Text::number(shape->scans), Text::number(kMaxImportJpegScans)}));
        if (static_cast<std::int64_t>(shape->coefficientBytes) > kMaxImportJpegCoefficientBytes)
            return failure(Text(
                CUREDIT_TEXT("ImageImport",
                             "JPEG %1 × %2 из нескольких проходов занял бы в памяти больше %3 МиБ"),
                {Text::number(shape->width), Text::number(shape->height),
                 Text::number(kMaxImportJpegCoefficientBytes / kMebibyte)}));
        jpeg = shape.value();
    } else if (isGif(bytes)) {
        // Qt expands every code of each image, even past its last pixel; an encoder's codes
        // cover an image once, twice is as far as any is let run.
        if (const Result<GifImages> gif = readGifImages(bytes)) {
            for (const GifImage& image : gif->images)
                if (image.codedPixels >
                    2 * std::uint64_t(image.width) * image.height + kGifCodeSlackPixels)
                    return failure(
                        CUREDIT_TEXT("ImageImport", "сжатые данные изображения длиннее его строк"));
            gifFrames = gif->images.size();
            // Qt names the first image's size, but shows every image on the whole screen.
            gifScreen = QSize(gif->screenWidth, gif->screenHeight);
            if (gifFrames > kMaxFrames)
                return failure(Text(
                    CUREDIT_TEXT("ImageImport", "в GIF %1 кадров, а открыть можно не больше %2"),
                    {Text::number(static_cast<std::int64_t>(gifFrames)),
                     Text::number(static_cast<std::int64_t>(kMaxFrames))}));
        }
    }

    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return failure(CUREDIT_TEXT("ImageImport", "это не изображение и не файл курсора"));
    const QString formatName = QString::fromLatin1(reader.format()).toUpper();

    // Everything about the size is judged from the header, before a pixel is decoded.
    const QSize size = gifScreen ? gifScreen->expandedTo(reader.size()) : reader.size();
    if (!size.isValid() || size.isEmpty())
        return failure(CUREDIT_TEXT("ImageImport", "заголовок изображения не называет его размер"));
    const Text sizeText =
        Text::verbatim(std::to_string(size.width()) + " × " + std::to_string(size.height()));
    if (size.width() > kMaxImportSide || size.height() > kMaxImportSide)
        return failure(Text(CUREDIT_TEXT("ImageImport", "изображение %1 больше допустимых %2 × %2"),
                            {sizeText, Text::number(kMaxImportSide)}));
    int decodedBits = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    if (decodedBits == 0) decodedBits = 32;  // the format is not known ahead: as if ARGB32
    const std::int64_t decodedBytes =
        (std::int64_t{size.width()} * size.height() * decodedBits + 7) / 8;
    if (decodedBytes > kMaxImportDecodedBytes)
        return failure(
            Text(CUREDIT_TEXT("ImageImport", "изображение %1 заняло бы в памяти больше %2 МиБ"),
                 {sizeText, Text::number(kMaxImportDecodedBytes / kMebibyte)}));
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

    // Every frame of an animated GIF is decoded onto the whole screen the file declares:
    // the frames together are held to the budget of one file's images.
    if (gifFrames > 1 &&
        gifFrames * static_cast<std::uint64_t>(decodedBytes) > kMaxFileDecodingBytes)
        return failure(DirectoryDecoder().exhaustedText());
    if (gifFrames > 1) return decodeGifFrames(reader, gifFrames, formatName, failure);

    const QImage image = reader.read();
    // A GIF's image is the screen, where Qt's allocation limit holds it.
    if (image.isNull() || (!gifScreen && image.size() != readSize))
        return failure(CUREDIT_TEXT("ImageImport", "изображение повреждено"));

    ArgbRows rows(image);
    Picture picture = pictureOf(image, rows, formatName);
    if (readSize != size) {
        picture.declaredWidth = size.width();
        picture.declaredHeight = size.height();
    }
    return importPictureFrames(picture, frames);
}

}  // namespace

Result<OpenedCursor> decodeDrawing(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                   PictureFrames frames) {
    if (frames == PictureFrames::Strip && isPng(bytes)) return importPng(bytes, name, frames);
    if (const FileFormat* format = formatOfBytes(bytes)) return format->decode(bytes, name);
    return decodeWithQt(bytes, name, frames);
}

Result<OpenedCursor> openDrawing(const QString& path, PictureFrames frames) {
    const std::string name = QFile::encodeName(path).toStdString();
    if (std::optional<Result<OpenedCursor>> xcursor = openXcursorFile(name))
        return std::move(*xcursor);
    const Result<std::vector<std::uint8_t>> bytes = readFileBytes(name, kMaxOpenFileBytes);
    if (!bytes) return Result<OpenedCursor>::failure(bytes.text());
    return decodeDrawing(bytes.value(), path.toStdString(), frames);
}

}  // namespace curedit
