// The PNG writer against the files data/make_pngform_fixtures.py builds byte for byte, and
// what it refuses.

#include "cursorfile/pngimage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

using testing::fixture;
using testing::readBytes;
using testing::snapshot;
using testing::TempDir;

// The palette's kinds by index, as the script numbers them.
constexpr CellKind kKindOfIndex[4] = {CellKind::Transparent, CellKind::Black, CellKind::White,
                                      CellKind::Inverse};

// The script's "all_kinds": every kind in every row and column, the hotspot on an edge.
Document allKinds() {
    Document document;
    // 3 and 4 share no factor, so any four neighbouring cells in a row or a column hold four
    // different kinds. Row 0 starts with indexes 0, 3, 2, 1: transparent, inverse, white, black.
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            document.setCell(column, row, kKindOfIndex[(3 * column + row) % 4]);
    document.setHotspot({31, 7});
    return document;
}

// The file name has no extension because it also serves as the gtest parameter name, which allows
// only letters, digits and underscores. Fields that a row leaves out of its form keep PngForm's
// defaults.
struct FormRow {
    const char* file;  // in data/pngform/
    Document document;
    PngForm form;
};
// gtest finds this by argument-dependent lookup and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const FormRow& row, std::ostream* os) { *os << row.file; }

// Built on the first call and then shared, so the parameterised suite and the check of the fixture
// folder work from the same table.
const std::vector<FormRow>& formRows() {
    static const std::vector<FormRow> rows{
        {"empty_32x32_scale_1_3937x3937dpm", Document(), {}},
        {"all_kinds_32x32_scale_1_3937x3937dpm", allKinds(), {}},
        {"all_kinds_32x32_scale_3_3780x3780dpm",
         allKinds(),
         {.scale = 3, .resolution = {3780, 3780}}},
        {"all_kinds_32x32_scale_128_3937x3937dpm", allKinds(), {.scale = kMaxPngScale}},
        {"all_kinds_5x3_scale_1_3780x3780dpm",
         allKinds(),
         {.resolution = {3780, 3780}, .columns = 5, .rows = 3}},
        {"all_kinds_1x32_scale_2_3780x4724dpm",
         allKinds(),
         {.scale = 2, .resolution = {3780, 4724}, .columns = 1}},
    };
    return rows;
}

class PngFormBytes : public ::testing::TestWithParam<FormRow> {};

TEST_P(PngFormBytes, AreTheFixturesBytes) {
    const FormRow& row = GetParam();
    const Result<std::vector<std::uint8_t>> bytes = encodePngForm(row.document, row.form, "x.png");
    ASSERT_TRUE(bytes.ok()) << bytes.message();
    const std::vector<std::uint8_t> expected =
        readBytes(fixture("pngform/" + std::string(row.file) + ".png"));
    // readBytes returns an empty vector for a file it cannot open, so a missing fixture stops here
    // and not as a difference in bytes.
    ASSERT_FALSE(expected.empty());
    // Compared with == inside EXPECT_TRUE so that a failure prints two sizes and not the contents
    // of both images.
    EXPECT_TRUE(bytes.value() == expected) << bytes->size() << " bytes, not " << expected.size();
}

INSTANTIATE_TEST_SUITE_P(Png, PngFormBytes, ::testing::ValuesIn(formRows()),
                         [](const auto& info) { return std::string(info.param.file); });

// Comparing whole sets fails in both directions: for a file that no row uses and for a row whose
// file is absent.
TEST(PngFormFixtures, EveryFixtureOnDiskHasARow) {
    std::set<std::string> inTable;
    for (const FormRow& row : formRows()) inTable.insert(std::string(row.file) + ".png");
    std::set<std::string> onDisk;
    for (const auto& entry : std::filesystem::directory_iterator(fixture("pngform")))
        onDisk.insert(entry.path().filename().string());
    EXPECT_EQ(onDisk, inTable);
}

// The reason is only the end of the message; the test puts the common beginning with the file name
// before it.
struct Refused {
    const char* name;
    PngForm form;
    const char* reason;
};
void PrintTo(const Refused& row, std::ostream* os) { *os << row.name; }

class PngFormRefusal : public ::testing::TestWithParam<Refused> {};

TEST_P(PngFormRefusal, NamesTheFileAndWritesNothing) {
    const Refused& row = GetParam();
    const Result<std::vector<std::uint8_t>> bytes = encodePngForm(allKinds(), row.form, "x.png");
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.message(), std::string("Не удалось сохранить файл «x.png»: ") + row.reason);

    TempDir dir;
    const Status written = writePngFile(dir / "x.png", allKinds(), row.form);
    ASSERT_FALSE(written.ok());
    // The encoder repeats the name it was handed, while the writer has to name the full path.
    EXPECT_NE(written.message().find((dir / "x.png").string()), std::string::npos);
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

// Each row spoils one field and leaves the rest at their defaults. 0 and 129 lie just outside the
// scale limits, and 33 is one more than the drawing's 32 rows.
INSTANTIATE_TEST_SUITE_P(
    Png, PngFormRefusal,
    ::testing::Values(Refused{"scale_0", {.scale = 0}, "увеличение 0 вне допустимых 1…128"},
                      Refused{"scale_129", {.scale = 129}, "увеличение 129 вне допустимых 1…128"},
                      Refused{"no_columns", {.columns = 0}, "не удалось закодировать PNG"},
                      Refused{
                          "rows_past_the_drawing", {.rows = 33}, "не удалось закодировать PNG"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WritePngFile, WritesTheEncodedBytesAndNothingElse) {
    TempDir dir;
    ASSERT_TRUE(writePngFile(dir / "x.png", allKinds(), {.scale = 2}).ok());
    // This also needs the encoder to be deterministic, since the drawing is encoded once for the
    // file and again here.
    EXPECT_EQ(readBytes(dir / "x.png"), encodePngForm(allKinds(), {.scale = 2}, "x.png").value());
    // A temporary file left beside the result would make this count 2.
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
}

TEST(WritePngFile, IntoAMissingFolderNamesTheFileAndLeavesNothing) {
    TempDir dir;
    const std::filesystem::path path = dir / "missing" / "x.png";
    const Status written = writePngFile(path, allKinds(), {});
    ASSERT_FALSE(written.ok());
    // rfind with position 0 tests for a prefix; the cause that follows the colon is left open.
    EXPECT_EQ(written.message().rfind("Не удалось сохранить файл «" + path.string() + "»: ", 0), 0u)
        << written.message();
    // The snapshot lists folders too, so this also fails if the writer creates the missing one.
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

}  // namespace
}  // namespace curedit
