#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/document.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/pngimage.h"
#include "exchange/imageimport.h"

namespace curedit {
namespace {

// The PNG palette as the convention states it, by index; kept apart from the code's table.
constexpr CellKind kKindOfIndex[4] = {CellKind::Transparent, CellKind::Black, CellKind::White,
                                      CellKind::Inverse};

// Every kind in every row and column, neighbours differing, and the hotspot on an edge.
Document allKinds() {
    Document document;
    // One step right adds 3 to the index and one step down adds 1, both non-zero modulo 4, so a
    // shift by one cell or a swap of the axes shows up. Cell (1, 0) gets index 3, inverse; cell
    // (5, 5) gets 20 % 4 = 0, transparent. Later tests rely on these two cells.
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            document.setCell(column, row, kKindOfIndex[(3 * column + row) % 4]);
    document.setHotspot({31, 7});
    return document;
}

// The drawing as the PNG writer writes it, read back by Qt.
QImage exported(const Document& document, int scale) {
    const std::vector<std::uint8_t> bytes = encodePngForm(document, {.scale = scale}, "").value();
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "png");
}

// A file that cannot be opened reads as empty. pngChunks then finds no chunks, and the caller's
// check for IHDR fails.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Chunk {
    std::string type;
    QByteArray data;
};

// The chunks of a PNG file in file order; the CRCs are left to the decoders.
std::vector<Chunk> pngChunks(const QByteArray& file) {
    std::vector<Chunk> chunks;
    qsizetype at = 8;  // past the signature
    // A chunk takes 12 bytes besides its data: length, type and CRC, four each. IHDR holds 13
    // bytes of data, so the second chunk starts at 8 + 12 + 13 = 33. A length running past the end
    // gives shortened data, since mid() clips, and then ends the loop.
    while (at + 12 <= file.size()) {
        const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(file.constData() + at));
        chunks.push_back({file.mid(at + 4, 4).toStdString(), file.mid(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

// Returns the first chunk of the type. An absent chunk gives nullopt, which differs from a chunk
// that is present but empty, so comparing the result directly with the expected bytes also fails
// when the chunk is missing.
std::optional<QByteArray> chunkData(const std::vector<Chunk>& chunks, const std::string& type) {
    for (const Chunk& chunk : chunks)
        if (chunk.type == type) return chunk.data;
    return std::nullopt;
}

// Returns -1 when there is no IHDR, a value no PNG colour type has.
int colourType(const QString& path) {
    const auto header = chunkData(pngChunks(readFile(path)), "IHDR");
    return header ? header->at(9) : -1;
}

// The same pixels with no text entries; argb is in Format_ARGB32.
QImage withoutText(const QImage& argb) {
    // This constructor sees only the pixels, so text entries stay behind, but it also borrows the
    // memory it is given. The copy gives the result its own pixels; without it the image would
    // dangle once the source is gone, and the caller here passes a temporary.
    return QImage(argb.constBits(), argb.width(), argb.height(), argb.bytesPerLine(),
                  QImage::Format_ARGB32)
        .copy();
}

bool save(const QImage& image, const QString& path, const char* format) {
    QImageWriter writer(path, format);
    // Matters for JPEG, where a lower quality could blur black and white; PNG keeps the pixels
    // whatever the value.
    writer.setQuality(100);
    return writer.write(image);
}

std::string openFailure(const QString& path) {
    return "Не удалось открыть файл «" + path.toStdString() + "»: ";
}

// The conversion carries the text entries along. The resaved drawings need that to keep their
// hotspot, and it is why withoutText exists.
QImage asRgba(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// Takes the drawing by value, so the caller's one is left as it was.
Document withHotspot(Document document, Hotspot hotspot) {
    document.setHotspot(hotspot);
    return document;
}

::testing::AssertionResult sameCells(const Document& actual,
                                     const std::function<CellKind(int, int)>& expected) {
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            if (actual.cell(column, row) != expected(column, row))
                return ::testing::AssertionFailure()
                       << "cell (" << column << ", " << row << ") is kind "
                       << int(actual.cell(column, row)) << ", expected "
                       << int(expected(column, row));
    return ::testing::AssertionSuccess();
}

// An exported drawing, as another program might save it again.
struct Resaving {
    const char* name;
    int scale;
    std::function<QImage(const QImage&)> change;  // nullptr: the exported file itself
    // 3 is a palette image, 6 is truecolour with alpha.
    int savedColourType;                          // of the file imported
};
// googletest finds this overload through the namespace of the type and prints the row's name in
// failures. Without it a row would appear as a dump of its bytes.
void PrintTo(const Resaving& r, std::ostream* os) { *os << r.name; }

// Editors keep any colour under fully transparent pixels.
QImage withWhiteUnderTransparent(const QImage& image) {
    // Unpremultiplied ARGB is needed here: a premultiplied format cannot hold white at alpha 0.
    // The export has black under these pixels, so the importer must ignore their colour to stay on
    // the exact path.
    QImage argb = asRgba(image);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) == 0) argb.setPixel(x, y, qRgba(255, 255, 255, 0));
    return argb;
}

class RoundTrip : public ::testing::TestWithParam<Resaving> {};

TEST_P(RoundTrip, GivesBackEveryCellAndTheHotspotExactly) {
    const Resaving& r = GetParam();
    QTemporaryDir dir;
    QString path = dir.filePath("drawing.png");
    ASSERT_TRUE(
        writePngFile(QFile::encodeName(path).toStdString(), allKinds(), {.scale = r.scale}).ok());
    if (r.change) {
        path = dir.filePath("resaved.png");
        ASSERT_TRUE(save(r.change(QImage(dir.filePath("drawing.png"))), path, "png"));
    }
    ASSERT_EQ(colourType(path), r.savedColourType);

    const Result<OpenedCursor> imported = openDrawing(path);
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_TRUE(imported->converted) << "a picture is no cursor file";
    EXPECT_EQ(imported->notice.shown(), "");
    EXPECT_TRUE(imported->drawing() == allKinds());
    EXPECT_EQ(imported->drawing().hotspot(), (Hotspot{31, 7}));
}

// At scale 128 the side is 32 * 128 = 4096 pixels, the largest side the importer accepts according
// to the refusal messages below.
INSTANTIATE_TEST_SUITE_P(Png, RoundTrip,
                         ::testing::Values(Resaving{"scale_1_as_written", 1, nullptr, 3},
                                           Resaving{"scale_3_as_written", 3, nullptr, 3},
                                           Resaving{"scale_128_the_largest_import_takes", 128,
                                                    nullptr, 3},
                                           Resaving{"scale_1_resaved_rgba", 1, asRgba, 6},
                                           Resaving{"scale_3_resaved_rgba", 3, asRgba, 6},
                                           Resaving{"scale_3_resaved_rgba_white_under_transparent",
                                                    3, withWhiteUnderTransparent, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// An image no program of ours wrote, and the cells the conversion rule gives it.
struct Foreign {
    const char* name;
    const char* format;
    // A function, so the image is built when its test runs and not together with the table.
    std::function<QImage()> make;
    const char* hotspotEntry;  // nullptr: none
    std::function<CellKind(int, int)> expected;
    // In cells, column first; (0, 0) is expected where the file has no entry.
    Hotspot hotspot;
    const char* described;  // what the notice says the file held
};
void PrintTo(const Foreign& f, std::ostream* os) { *os << f.name; }

// Alpha 4x across, grey 4y down: sampled at the cell centres (2c + 1, 2r + 1), the left half
// has alpha up to 124 and the right from 132; the top half grey up to 124, the bottom from 132.
QImage gradient() {
    // The largest value is 4 * 63 = 252, so no channel overflows its byte.
    QImage image(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgba(4 * y, 4 * y, 4 * y, 4 * x));
    return image;
}
// Transparency is asked first because a low alpha wins over any grey. The border is tight on one
// side: sampling column 15 one pixel further right would read x = 32 with alpha 128, which counts
// as opaque.
CellKind gradientCell(int column, int row) {
    if (column < 16) return CellKind::Transparent;
    return row < 16 ? CellKind::Black : CellKind::White;
}

// Black left of half the width, white right of it.
QImage halves(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}
// Both are twice as wide as high: 32 × 16 cells, centred on rows 8..23.
CellKind halvesCell(int column, int row) {
    if (row < 8 || row > 23) return CellKind::Transparent;
    return column < 16 ? CellKind::Black : CellKind::White;
}

class ForeignImage : public ::testing::TestWithParam<Foreign> {};

TEST_P(ForeignImage, GoesThroughTheConversionRuleWithANotice) {
    const Foreign& f = GetParam();
    QTemporaryDir dir;
    // The bytes decide, not the name.
    const QString path = dir.filePath("picture.img");
    QImage image = f.make();
    if (f.hotspotEntry) image.setText("hotspot", f.hotspotEntry);
    ASSERT_TRUE(save(image, path, f.format));

    const Result<OpenedCursor> imported = openDrawing(path);
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_TRUE(imported->converted);
    EXPECT_TRUE(sameCells(imported->drawing(), f.expected));
    EXPECT_EQ(imported->drawing().hotspot(), f.hotspot);
    EXPECT_NE(imported->notice.shown().find(f.described), std::string::npos)
        << imported->notice.shown();
    EXPECT_NE(imported->notice.shown().find("переведено в чёрно-белое"), std::string::npos);
    EXPECT_EQ(imported->notice.shown().find("hotspot") != std::string::npos,
              f.hotspotEntry == nullptr)
        << imported->notice.shown();
}

// The depth in the notice is that of the file, not of the QImage: the RGB32 image is stored as a
// 24-bit BMP. Columns 15 and 16 of the 40-pixel image sample x = 19 and 20, on either side of the
// edge. In the 48-pixel JPEG the edge is at x = 24, a border of the 8-pixel blocks, so each block
// is a single shade and compression does not smear the edge.
INSTANTIATE_TEST_SUITE_P(
    Png, ForeignImage,
    ::testing::Values(Foreign{"gradient_png",
                              "png",
                              gradient,
                              nullptr,
                              gradientCell,
                              {0, 0},
                              "Изображение PNG 64 × 64, 32 бита на точку"},
                      // The entry counts cells, not the image's pixels.
                      Foreign{"gradient_png_with_hotspot_entry",
                              "png",
                              gradient,
                              "3,4",
                              gradientCell,
                              {3, 4},
                              "Изображение PNG 64 × 64"},
                      Foreign{"bmp_halves",
                              "bmp",
                              [] { return halves(40, 20, QImage::Format_RGB32); },
                              nullptr,
                              halvesCell,
                              {0, 0},
                              "Изображение BMP 40 × 20, 24 бита на точку"},
                      Foreign{"jpeg_halves",
                              "jpeg",
                              [] { return halves(48, 24, QImage::Format_Grayscale8); },
                              nullptr,
                              halvesCell,
                              {0, 0},
                              "Изображение JPEG 48 × 24, 8 бит на точку"}),
    [](const auto& info) { return std::string(info.param.name); });

// An export at scale 2, changed so that it is no longer in the palette's blocks.
struct Spoiled {
    const char* name;
    // Changes the image in place.
    std::function<void(QImage&)> spoil;
};
void PrintTo(const Spoiled& s, std::ostream* os) { *os << s.name; }

class SpoiledPalette : public ::testing::TestWithParam<Spoiled> {};

TEST_P(SpoiledPalette, GoesThroughTheRuleNotTheExactMap) {
    QImage image = asRgba(exported(allKinds(), 2));
    GetParam().spoil(image);
    QTemporaryDir dir;
    const QString path = dir.filePath("spoiled.png");
    ASSERT_TRUE(save(image, path, "png"));

    const Result<OpenedCursor> imported = openDrawing(path);
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_TRUE(imported->converted);
    EXPECT_NE(imported->notice.shown().find("Изображение PNG 64 × 64"), std::string::npos)
        << imported->notice.shown();
    EXPECT_EQ(imported->drawing().hotspot(), (Hotspot{31, 7}));
    // Each cell is its 2 x 2 block, one pixel off changing nothing. Inverse green touches only
    // white and transparent cells here: the tones split between green and white, so it is black.
    EXPECT_TRUE(sameCells(imported->drawing(), [](int column, int row) {
        const CellKind kind = allKinds().cell(column, row);
        return kind == CellKind::Inverse ? CellKind::Black : kind;
    }));
}

// The last two rows touch pixels with even coordinates, which the rule does not sample. Their
// spoiled pixel changes no cell by itself; it turns the whole image away from the exact map, and
// all 256 inverse cells come out white.
INSTANTIATE_TEST_SUITE_P(
    Png, SpoiledPalette,
    ::testing::Values(
        // Cell (5, 5) is transparent; one white pixel covers only a quarter of it.
        Spoiled{"one_block_not_uniform",
                [](QImage& image) { image.setPixel(11, 11, qRgba(255, 255, 255, 255)); }},
        // Pixel (0, 0), translucent black, is a quarter of a black cell.
        Spoiled{"one_pixel_off_the_palette",
                [](QImage& image) { image.setPixel(0, 0, qRgba(0, 0, 0, 200)); }},
        // Cell (1, 0) is inverse; its pixel (2, 0) is a green the eye cannot tell apart.
        Spoiled{"inverse_green_one_step_off",
                [](QImage& image) { image.setPixel(2, 0, qRgba(0, 254, 0, 255)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// An exported drawing whose hotspot entry is missing or cannot be read.
struct BadHotspot {
    const char* name;
    const char* entry;  // nullptr: none
};
void PrintTo(const BadHotspot& b, std::ostream* os) { *os << b.name; }

class BadHotspotEntry : public ::testing::TestWithParam<BadHotspot> {};

TEST_P(BadHotspotEntry, KeepsTheCellsAndTakesTheTopLeftCellWithANotice) {
    QImage image = withoutText(asRgba(exported(allKinds(), 1)));
    if (GetParam().entry) image.setText("hotspot", GetParam().entry);
    QTemporaryDir dir;
    const QString path = dir.filePath("drawing.png");
    ASSERT_TRUE(save(image, path, "png"));

    const Result<OpenedCursor> imported = openDrawing(path);
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_TRUE(imported->converted);
    EXPECT_TRUE(imported->drawing() == withHotspot(allKinds(), {0, 0}));
    EXPECT_NE(imported->notice.shown().find("hotspot"), std::string::npos)
        << imported->notice.shown();
    // Named as the readout names the top left cell.
    EXPECT_NE(imported->notice.shown().find("активная точка — клетка (1, 1)"), std::string::npos)
        << imported->notice.shown();
    EXPECT_EQ(imported->notice.shown().find("переведено"), std::string::npos)
        << imported->notice.shown();
}

// A valid entry is two numbers from 0 to 31 with a bare comma between them. The rows with 32 are
// one step too far, and "3, 4" fails just for its space. An invalid value is not clamped to the
// nearest cell: "32,0" gives (0, 0), not (31, 0).
INSTANTIATE_TEST_SUITE_P(
    Png, BadHotspotEntry,
    ::testing::Values(BadHotspot{"missing", nullptr}, BadHotspot{"letters", "abc"},
                      BadHotspot{"one_number", "5"}, BadHotspot{"column_32", "32,0"},
                      BadHotspot{"row_32", "0,32"}, BadHotspot{"negative", "-1,3"},
                      BadHotspot{"three_numbers", "1,2,3"}, BadHotspot{"space_after_comma", "3, 4"},
                      BadHotspot{"semicolon", "3;4"},
                      BadHotspot{"pixels_of_a_large_image", "4000,4000"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file the importer refuses, and the reason its message gives.
struct Refusal {
    const char* name;
    // An empty path means the file could not be prepared, which the test reports before importing.
    std::function<QString(const QTemporaryDir&)> make;  // the path to import
    const char* reason;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

QString dataFile(const QString& name) { return QString::fromUtf8(PNG_TEST_DATA) + u'/' + name; }

// The fixtures of make_png_fixtures.py: headers declaring a size, and a few bytes of data.
const std::vector<std::pair<const char*, const char*>> kFixtureRefusals = {
    {"wide_4097x1.png", "изображение 4097 × 1 больше допустимых 4096 × 4096"},
    {"high_1x4097.png", "изображение 1 × 4097 больше допустимых 4096 × 4096"},
    {"side_2897_rgba16.png", "изображение 2897 × 2897 заняло бы в памяти больше 64 МиБ"},
    // Within both limits, so they reach the decoder, which finds too little data.
    {"side_4096_rgba8.png", "изображение повреждено"},
    {"side_2896_rgba16.png", "изображение повреждено"},
};

// An empty array is valid and creates an empty file. The QFile closes on return, so the bytes are
// written out before the importer opens the path.
QString writeBytes(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("file");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

std::vector<Refusal> refusals() {
    std::vector<Refusal> rows;
    // The sizes sit at the 64 MiB limit of 67108864 bytes. At 8 bytes a pixel, side 2897 needs
    // 67140872 and is refused, while 2896 needs 67094528 and passes; 4096 at 4 bytes needs exactly
    // the limit and passes too. The capture is spelled file = file because C++17 does not allow
    // capturing a structured binding by its name.
    for (const auto& [file, reason] : kFixtureRefusals)
        rows.push_back(
            {file, [file = file](const QTemporaryDir&) { return dataFile(file); }, reason});
    rows.push_back({"text", [](const QTemporaryDir& dir) { return writeBytes(dir, "hello\n"); },
                    "это не изображение и не файл курсора"});
    rows.push_back({"png_signature_only",
                    [](const QTemporaryDir& dir) {
                        // Enough to be recognised as PNG, but there is no IHDR to give a size, so
                        // the reason differs from that for plain text.
                        return writeBytes(dir, QByteArray("\x89PNG\r\n\x1a\n", 8));
                    },
                    "заголовок изображения не называет его размер"});
    rows.push_back({"folder", [](const QTemporaryDir& dir) { return dir.path(); }, "это каталог"});
    rows.push_back({"over_16_mib",
                    [](const QTemporaryDir& dir) {
                        const QString path = writeBytes(dir, {});
                        // One byte over the limit. Resizing extends the file without the test
                        // having to build that much data in memory.
                        QFile(path).resize(kMaxOpenFileBytes + 1);
                        return path;
                    },
                    "файл слишком велик"});
    return rows;
}

class ImportRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ImportRefusal, NamesTheFileAndTheReason) {
    QTemporaryDir dir;
    const QString path = GetParam().make(dir);
    ASSERT_FALSE(path.isEmpty());
    const Result<OpenedCursor> imported = openDrawing(path);
    ASSERT_FALSE(imported.ok());
    EXPECT_EQ(imported.message().rfind(openFailure(path), 0), 0u) << imported.message();
    EXPECT_NE(imported.message().find(GetParam().reason), std::string::npos) << imported.message();
}

INSTANTIATE_TEST_SUITE_P(Png, ImportRefusal, ::testing::ValuesIn(refusals()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
});

// The sets must be equal, so a fixture without a row fails, and so does a row whose file is gone.
TEST(ImportRefusalFixtures, EveryFixtureOnDiskHasARow) {
    std::set<QString> inTable;
    for (const auto& [file, reason] : kFixtureRefusals) inTable.insert(file);
    const QStringList onDisk = QDir(PNG_TEST_DATA).entryList({"*.png"}, QDir::Files);
    EXPECT_EQ(std::set<QString>(onDisk.begin(), onDisk.end()), inTable);
}

TEST(ImportCursorFile, TheCursorReadersGoFirstByTheBytes) {
    // Qt reads cursor files too, but would lose the inverse cells and the hotspot.
    QTemporaryDir dir;
    const QString path = dir.filePath("drawing.png");
    ASSERT_TRUE(writeCursorFile(QFile::encodeName(path).toStdString(), allKinds()).ok());
    const Result<OpenedCursor> imported = openDrawing(path);
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_FALSE(imported->converted);
    EXPECT_TRUE(imported->drawing() == allKinds());
}

// The PNG import reads with libpng, without Qt's GUI library; Qt's reader is the reference
// it must agree with, on files of every colour type and bit depth (data/parity/, written by
// data/make_parity_fixtures.py).
QString parityFolder() { return QString::fromUtf8(PNG_TEST_DATA "/parity"); }

std::vector<std::string> parityFiles() {
    std::vector<std::string> names;
    for (const QString& name : QDir(parityFolder()).entryList({"*.png"}, QDir::Files))
        names.push_back(name.chopped(4).toStdString());
    return names;
}

// Fully transparent pixels are compared as 0: their colour is nowhere shown or used.
std::uint32_t shown(std::uint32_t pixel) { return (pixel >> 24) == 0 ? 0 : pixel; }

::testing::AssertionResult samePixels(const QImage& argb, const SourceImage& image) {
    if (argb.width() != image.width || argb.height() != image.height)
        return ::testing::AssertionFailure() << "size " << image.width << "x" << image.height
                                             << ", Qt " << argb.width() << "x" << argb.height();
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const std::uint32_t qt = shown(argb.pixel(x, y));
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

    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::size_t>(bytes.size()));
    ASSERT_TRUE(isPng(data));
    const Result<Picture> ours = decodePngPicture(data, GetParam());
    ASSERT_TRUE(ours.ok()) << ours.message();
    EXPECT_EQ(ours->format, "PNG");
    EXPECT_EQ(ours->image.bitsPerPixel, qt.bitPlaneCount());
    EXPECT_TRUE(samePixels(qt.convertToFormat(QImage::Format_ARGB32), ours->image));
    if (qt.textKeys().contains("hotspot")) {
        ASSERT_TRUE(ours->hotspotEntry.has_value());
        EXPECT_EQ(*ours->hotspotEntry, qt.text("hotspot").toStdString());
    } else {
        EXPECT_FALSE(ours->hotspotEntry.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Png, PngParity, ::testing::ValuesIn(parityFiles()),
                         [](const auto& info) { return info.param; });

TEST(PngParityFixtures, EveryKindIsOnDisk) {
    // An empty folder would pass the table above without testing anything.
    EXPECT_EQ(parityFiles().size(), 32u);
}

// The whole import of one of them: the notice counts the bits as Qt does.
TEST(PngImport, NoticeNamesTheBitsAndTheHotspotEntry) {
    const Result<OpenedCursor> imported = openDrawing(parityFolder() + "/grey16.png");
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_TRUE(imported->converted);
    EXPECT_EQ(imported->notice.shown(),
              "Изображение PNG 37 × 23, 16 бит на точку, переведено в чёрно-белое; уменьшено "
              "37 × 23 → 32 × 20; записи hotspot нет, активная точка — клетка (1, 1)");
    const Result<OpenedCursor> withEntry = openDrawing(parityFolder() + "/hotspot_ztxt.png");
    ASSERT_TRUE(withEntry.ok()) << withEntry.message();
    EXPECT_EQ(withEntry->drawing().hotspot(), (Hotspot{7, 8}));
    EXPECT_EQ(withEntry->notice.shown(),
              "Изображение PNG 37 × 23, 8 бит на точку, переведено в чёрно-белое; уменьшено "
              "37 × 23 → 32 × 20");
}

// Pictures that hold frames (data/make_gif_fixtures.py): an animated GIF, whatever is asked,
// and a strip of square frames when asked for frames.
struct PictureFramesCase {
    const char* name;
    const char* file;  // under data/frames/
    PictureFrames asked;
    std::vector<std::uint32_t> ms;  // of each frame
    bool blackColumns;              // frame n is black in its first 8 (n + 1) columns, else rows
    Hotspot hotspot;
    const char* notice;
};
void PrintTo(const PictureFramesCase& c, std::ostream* os) { *os << c.name; }

class PictureFramesImport : public ::testing::TestWithParam<PictureFramesCase> {};

TEST_P(PictureFramesImport, GivesEveryFrameWithItsTime) {
    const PictureFramesCase& c = GetParam();
    const Result<OpenedCursor> imported =
        openDrawing(QStringLiteral(PNG_TEST_DATA "/frames/") + c.file, c.asked);
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_TRUE(imported->converted);
    EXPECT_EQ(imported->notice.shown(), c.notice);
    const Cursor& cursor = imported->cursor;
    ASSERT_EQ(cursor.frameCount(), c.ms.size());
    for (std::size_t n = 0; n < cursor.frameCount(); ++n) {
        const Frame& frame = cursor.frame(n);
        EXPECT_EQ(frame.ms, c.ms[n]) << "frame " << n;
        EXPECT_EQ(frame.document.hotspot(), c.hotspot) << "frame " << n;
        const int edge = 8 * static_cast<int>(n + 1);
        for (int row = 0; row < kCursorSize; ++row)
            for (int column = 0; column < kCursorSize; ++column)
                ASSERT_EQ(frame.document.cell(column, row), (c.blackColumns ? column : row) < edge
                                                                ? CellKind::Black
                                                                : CellKind::White)
                    << "frame " << n << " at " << column << ", " << row;
    }
}

// 50 ms and 200 ms, exactly; a GIF frame without a delay is shown for the default time.
const std::vector<std::uint32_t> kGifMs{50, 200, kDefaultFrameMs};
// Black and white only: the cells map back exactly, and only the hotspot is missing.
constexpr char kGifNotice[] =
    "Анимация GIF из 3 кадров. Записи hotspot нет, активная точка — клетка (1, 1)";

INSTANTIATE_TEST_SUITE_P(Import, PictureFramesImport,
                         ::testing::Values(PictureFramesCase{"gif_opened",
                                                             "animated_3_frames.gif",
                                                             PictureFrames::One,
                                                             kGifMs,
                                                             true,
                                                             {0, 0},
                                                             kGifNotice},
                                           PictureFramesCase{"gif_as_frames",
                                                             "animated_3_frames.gif",
                                                             PictureFrames::Strip,
                                                             kGifMs,
                                                             true,
                                                             {0, 0},
                                                             kGifNotice},
                                           PictureFramesCase{
                                               "strip_as_frames",
                                               "strip_4_frames.png",
                                               PictureFrames::Strip,
                                               std::vector<std::uint32_t>(4, kDefaultFrameMs),
                                               false,
                                               {5, 7},
                                               "Рисунок 128 × 32 разрезан на 4 кадра"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opened, not asked for frames, a strip is one picture like any other.
TEST(PictureFramesImport, AStripOpenedIsOneDrawing) {
    const Result<OpenedCursor> imported =
        openDrawing(QStringLiteral(PNG_TEST_DATA "/frames/strip_4_frames.png"));
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_EQ(imported->cursor.frameCount(), 1u);
    EXPECT_EQ(imported->notice.shown().rfind("Изображение PNG 128 × 32", 0), 0u)
        << imported->notice.shown();
}

}  // namespace
}  // namespace curedit

int main(int argc, char** argv) {
    // No display is needed: the image formats are all this uses of the GUI.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is picked in this constructor, so the variable has to be set before it; a value
    // already set by the caller is kept.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
