#include "png.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <optional>
#include <string>
#include <vector>

#include "document.h"

namespace curedit {
namespace {

// The PNG palette as the convention states it, by index; kept apart from the code's table.
constexpr CellKind kKindOfIndex[4] = {CellKind::Transparent, CellKind::Black, CellKind::White,
                                      CellKind::Inverse};

int expectedIndex(CellKind kind) {
    for (int index = 0; index < 4; ++index)
        if (kKindOfIndex[index] == kind) return index;
    return -1;
}

// Every kind in every row and column, neighbours differing, and the hotspot on an edge.
Document allKinds() {
    Document document;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            document.setCell(column, row, kKindOfIndex[(3 * column + row) % 4]);
    document.setHotspot({31, 7});
    return document;
}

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
    while (at + 12 <= file.size()) {
        const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(file.constData() + at));
        chunks.push_back({file.mid(at + 4, 4).toStdString(), file.mid(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

std::optional<QByteArray> chunkData(const std::vector<Chunk>& chunks, const std::string& type) {
    for (const Chunk& chunk : chunks)
        if (chunk.type == type) return chunk.data;
    return std::nullopt;
}

class ExportPng : public ::testing::TestWithParam<int> {};

TEST_P(ExportPng, WritesAnIndexedImageOfTheFourEntriesWithTheHotspotInCells) {
    const int scale = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("drawing.png");
    const Status written = writeCursorPng(path, allKinds(), scale);
    ASSERT_TRUE(written.ok()) << written.message();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"drawing.png"});

    const std::vector<Chunk> chunks = pngChunks(readFile(path));
    const auto header = chunkData(chunks, "IHDR");
    ASSERT_TRUE(header);
    EXPECT_EQ(qFromBigEndian<quint32>(header->constData()), 32u * scale);
    EXPECT_EQ(qFromBigEndian<quint32>(header->constData() + 4), 32u * scale);
    EXPECT_EQ(header->at(9), 3) << "colour type: palette";
    EXPECT_EQ(chunkData(chunks, "PLTE"), QByteArray::fromHex("000000"
                                                             "000000"
                                                             "ffffff"
                                                             "00ff00"));
    // Only the first entry is not opaque; a shorter tRNS leaves the rest opaque.
    const auto alphas = chunkData(chunks, "tRNS");
    ASSERT_TRUE(alphas && !alphas->isEmpty());
    EXPECT_EQ(alphas->at(0), 0);
    for (qsizetype i = 1; i < alphas->size(); ++i) EXPECT_EQ(uchar(alphas->at(i)), 255);
    EXPECT_EQ(chunkData(chunks, "tEXt"), QByteArray("hotspot\0"
                                                    "31,7",
                                                    12));

    const QImage read(path);
    ASSERT_EQ(read.colorCount(), 4);
    const Document drawing = allKinds();
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x)
            ASSERT_EQ(read.pixelIndex(x, y), expectedIndex(drawing.cell(x / scale, y / scale)))
                << "pixel (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Png, ExportPng, ::testing::Values(1, 3),
                         [](const auto& info) { return "scale_" + std::to_string(info.param); });

TEST(ExportPngRefusals, ScaleOutsideTheRangeWritesNothing) {
    QTemporaryDir dir;
    for (const int scale : {0, kMaxPngScale + 1}) {
        EXPECT_TRUE(cursorImage(allKinds(), scale).isNull()) << scale;
        const Status written = writeCursorPng(dir.filePath("big.png"), allKinds(), scale);
        EXPECT_FALSE(written.ok()) << scale;
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(ExportPngRefusals, MissingFolderNamesTheFileAndLeavesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/drawing.png");
    const Status written = writeCursorPng(path, allKinds());
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(
        written.message().rfind("Не удалось сохранить файл «" + path.toStdString() + "»: ", 0), 0u)
        << written.message();
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

}  // namespace
}  // namespace curedit

int main(int argc, char** argv) {
    // No display is needed: the image formats are all this uses of the GUI.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
