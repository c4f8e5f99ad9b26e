// The PNG import reads with libpng, without Qt's GUI library; Qt's reader is the reference
// it must agree with, on files of every colour type and bit depth (data/parity/, written by
// data/make_parity_fixtures.py).

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <vector>

#include "cursorfile/pngimage.h"
#include "exchange/imageimport.h"
#include "exchange/png.h"

namespace curedit {
namespace {

// PNG_TEST_DATA has to be a string literal, since the compiler joins it to "/parity".
QString parityFolder() { return QString::fromUtf8(PNG_TEST_DATA "/parity"); }

// The ending is cut off because the name serves both as the test parameter and as the test's
// visible name: "grey16.png" gives "grey16". A missing folder gives an empty list, not an error.
std::vector<std::string> parityFiles() {
    std::vector<std::string> names;
    for (const QString& name : QDir(parityFolder()).entryList({"*.png"}, QDir::Files))
        names.push_back(name.chopped(4).toStdString());
    return names;
}

// Fully transparent pixels are compared as 0: their colour is nowhere shown or used.
std::uint32_t shown(std::uint32_t pixel) { return (pixel >> 24) == 0 ? 0 : pixel; }

::testing::AssertionResult samePixels(const QImage& argb, const SourceImage& image) {
    // Sizes come first: the loop below takes its bounds from Qt's image and would index outside
    // image.pixels if ours were smaller.
    if (argb.width() != image.width || argb.height() != image.height)
        return ::testing::AssertionFailure() << "size " << image.width << "x" << image.height
                                             << ", Qt " << argb.width() << "x" << argb.height();
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const std::uint32_t qt = shown(argb.pixel(x, y));
            // Rows follow one another without padding: in an image 37 wide, pixel (2, 1) is at 1 *
            // 37 + 2 = 39.
            const std::uint32_t ours = shown(image.pixels[std::size_t(y) * image.width + x]);
            if (qt != ours)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << std::hex << ours << ", Qt " << qt;
        }
    return ::testing::AssertionSuccess();
}

class PngParity : public ::testing::TestWithParam<std::string> {};

TEST_P(PngParity, PixelsBitsAndHotspotEntryAsQtReadsThem) {
    QFile file(parityFolder() + u'/' + QString::fromStdString(GetParam()) + ".png");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QImage qt = QImage::fromData(bytes, "png");
    ASSERT_FALSE(qt.isNull());

    // The span only points into bytes, which must outlive every use of it.
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::size_t>(bytes.size()));
    ASSERT_TRUE(isPng(data));
    const Result<Picture> ours = decodePngPicture(data, GetParam());
    ASSERT_TRUE(ours.ok()) << ours.message();
    EXPECT_EQ(ours->format, "PNG");
    // bitPlaneCount, not depth: Qt stores RGB without alpha in 32 bits a pixel but counts 24
    // planes, and the planes are what the import reports.
    EXPECT_EQ(ours->image.bitsPerPixel, qt.bitPlaneCount());
    // ARGB32 is not premultiplied, so half-transparent colours are compared as they are and not
    // scaled by their alpha.
    EXPECT_TRUE(samePixels(qt.convertToFormat(QImage::Format_ARGB32), ours->image));
    // Qt decides whether an entry is expected, so an entry we miss and one we make up both fail.
    if (qt.textKeys().contains("hotspot")) {
        ASSERT_TRUE(ours->hotspotEntry.has_value());
        EXPECT_EQ(*ours->hotspotEntry, qt.text("hotspot").toStdString());
    } else {
        EXPECT_FALSE(ours->hotspotEntry.has_value());
    }
}

// gtest takes only letters, digits and underscores in these names, which binds the fixtures' file
// names too.
INSTANTIATE_TEST_SUITE_P(Png, PngParity, ::testing::ValuesIn(parityFiles()),
                         [](const auto& info) { return info.param; });

TEST(PngParityFixtures, EveryKindIsOnDisk) {
    // An empty folder would pass the table above without testing anything.
    EXPECT_EQ(parityFiles().size(), 32u);
}

// The PNG form the command line writes with libpng is, byte for byte, the file Qt's writer
// makes of the same indexed image.
struct FormRow {
    // Becomes the test's name, so it keeps to letters, digits and underscores.
    const char* name;
    Document document;
    int scale;
};
void PrintTo(const FormRow& row, std::ostream* os) { *os << row.name; }

// Fills the grid from a linear congruential sequence, so the same seed gives the same drawing on
// every run.
Document patterned(Hotspot hotspot, unsigned seed) {
    Document document;
    unsigned state = seed;
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x) {
            // Unsigned arithmetic wraps, as the sequence needs. The kind is taken from bit 16 up
            // because the lowest bits repeat after a few steps. Seed 1 gives 1103527590, whose
            // upper part 16838 leaves 2 modulo 4.
            state = state * 1103515245u + 12345u;
            document.setCell(x, y, static_cast<CellKind>((state >> 16) % 4));
        }
    document.setHotspot(hotspot);
    return document;
}

class PngFormBytes : public ::testing::TestWithParam<FormRow> {};

TEST_P(PngFormBytes, AreTheBytesOfQtsWriter) {
    const FormRow& row = GetParam();
    QImage image = cursorImage(row.document, row.scale);
    // The resolution is written into the PNG, so Qt's image must carry the value encodePngForm is
    // given or the bytes would differ.
    image.setDotsPerMeterX(kPngDotsPerMeter);
    image.setDotsPerMeterY(kPngDotsPerMeter);
    QByteArray qt;
    QBuffer buffer(&qt);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(image));

    const Result<std::vector<std::uint8_t>> ours =
        encodePngForm(row.document, row.scale, kPngDotsPerMeter, "x.png");
    ASSERT_TRUE(ours.ok()) << ours.message();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ours->data()),
                         static_cast<qsizetype>(ours->size())),
              qt);
}

INSTANTIATE_TEST_SUITE_P(
    Png, PngFormBytes,
    ::testing::Values(FormRow{"empty", Document{}, 1},
                      FormRow{"every_kind_hotspot_in_the_corner", patterned({31, 31}, 1), 1},
                      FormRow{"every_kind_scale_2", patterned({0, 5}, 2), 2},
                      FormRow{"every_kind_scale_7", patterned({17, 3}, 3), 7},
                      FormRow{"every_kind_largest_scale", patterned({9, 30}, 4), kMaxPngScale}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngForm, RefusesAScaleOutsideTheRange) {
    // The nearest values on either side of the range: the table above shows that 1 and
    // kMaxPngScale are accepted.
    for (const int scale : {0, kMaxPngScale + 1}) {
        const auto bytes = encodePngForm(Document{}, scale, kPngDotsPerMeter, "x.png");
        ASSERT_FALSE(bytes.ok());
        EXPECT_NE(bytes.message().find("«x.png»"), std::string::npos) << bytes.message();
    }
}

// The whole import of one of them: the notice counts the bits as Qt does.
TEST(PngImport, NoticeNamesTheBitsAndTheHotspotEntry) {
    // The longer side goes to 32 and the other follows in proportion: 23 * 32 / 37 = 19.9, rounded
    // to 20.
    const Result<Imported> imported = importImage(parityFolder() + "/grey16.png");
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_FALSE(imported->exact);
    EXPECT_EQ(imported->notice.shown(),
              "Изображение PNG 37 × 23, 16 бит на точку, переведено в чёрно-белое; уменьшено "
              "37 × 23 → 32 × 20; записи hotspot нет, активная точка — клетка (1, 1)");
    // With an entry present the hotspot comes from it, and the notice drops its clause about the
    // hotspot.
    const Result<Imported> withEntry = importImage(parityFolder() + "/hotspot_ztxt.png");
    ASSERT_TRUE(withEntry.ok()) << withEntry.message();
    EXPECT_EQ(withEntry->document.hotspot(), (Hotspot{7, 8}));
    EXPECT_EQ(withEntry->notice.shown(),
              "Изображение PNG 37 × 23, 8 бит на точку, переведено в чёрно-белое; уменьшено "
              "37 × 23 → 32 × 20");
}

}  // namespace
}  // namespace curedit
