// The format table: each format found by its name, its files' extension and its bytes, and
// written and read back through its own entry.

#include "cursorfile/formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

using testing::fixture;
using testing::randomDrawing;
using testing::readBytes;

// Each format's entry found back by its name and, where its files have one, by their
// extension in any case.
class EveryFormat : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryFormat, IsFoundByItsNameAndItsExtension) {
    const FileFormat* format = formatByName(GetParam());
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->name, GetParam());
    if (format->extension.empty()) return;
    EXPECT_EQ(formatOfPath("dir.d/x" + std::string(format->extension)), format);
    std::string upper(format->extension);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(formatOfPath("X" + upper), format);
}

// Written by its own entry, the bytes are known as the format again, and its own entry reads
// back the cursor: every frame with its time for an animated format, the first frame for a
// still one.
TEST_P(EveryFormat, ReadsBackWhatItWrites) {
    const FileFormat& format = *formatByName(GetParam());
    // Black and white only: Xcursor has no inverse cells.
    auto drawing = [](unsigned seed) {
        Document document = randomDrawing(seed);
        for (int y = 0; y < kCursorSize; ++y)
            for (int x = 0; x < kCursorSize; ++x)
                if (document.cell(x, y) == CellKind::Inverse)
                    document.setCell(x, y, CellKind::Black);
        document.setHotspot({3, 29});
        return document;
    };
    const Cursor cursor({Frame{drawing(1), 40}, Frame{drawing(2), 200}, Frame{drawing(3), 117}});

    const Result<std::vector<std::uint8_t>> bytes = format.encode(cursor, "x");
    ASSERT_TRUE(bytes.ok()) << bytes.message();
    EXPECT_EQ(formatOfBytes(bytes.value()), &format);
    const Result<OpenedCursor> opened = format.decode(bytes.value(), "x");
    ASSERT_TRUE(opened.ok()) << opened.message();
    if (format.animated) {
        EXPECT_EQ(opened->cursor, cursor);
    } else {
        EXPECT_EQ(opened->cursor.frameCount(), 1u);
        EXPECT_EQ(opened->drawing(), cursor.frame(0).document);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, ::testing::Values("cur", "ani", "png", "xcursor"),
                         [](const auto& info) { return info.param; });

TEST(Formats, TheTableListsEachOnceInTheCommandLinesOrder) {
    std::string names;
    for (const FileFormat& format : fileFormats()) names += std::string(format.name) + ' ';
    EXPECT_EQ(names, "cur ani png xcursor ");
    EXPECT_EQ(formatNamesText().shown(), "cur, ani, png или xcursor");
}

TEST(Formats, OthersAreNotFound) {
    for (const char* name : {"", "CUR", "ico", "x11", "cursor"})
        EXPECT_EQ(formatByName(name), nullptr) << name;
    for (const char* path : {"left_ptr", "x.ico", "x.cur.bak", "x.xcursor", "cur", "x.curl"})
        EXPECT_EQ(formatOfPath(path), nullptr) << path;
}

struct BytesRow {
    const char* file;    // under the test data
    const char* format;  // nullptr: no reader without Qt takes it
};
void PrintTo(const BytesRow& row, std::ostream* os) { *os << row.file; }

class FormatOfBytes : public ::testing::TestWithParam<BytesRow> {};

TEST_P(FormatOfBytes, NamesTheReaderTheBytesCallFor) {
    const std::vector<std::uint8_t> bytes = readBytes(fixture(GetParam().file));
    ASSERT_FALSE(bytes.empty());
    const FileFormat* expected = GetParam().format ? formatByName(GetParam().format) : nullptr;
    EXPECT_EQ(formatOfBytes(bytes), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatOfBytes,
    ::testing::Values(BytesRow{"valid/all_kinds.cur", "cur"},
                      // Any icon or cursor directory goes to the cursor readers.
                      BytesRow{"import/valid/icon.ico", "cur"},
                      // The bytes decide, not the name.
                      BytesRow{"import/valid/animated_riff_size_huge.cur", "ani"},
                      BytesRow{"import/valid/xcursor_nominal_32", "xcursor"},
                      BytesRow{"png/rgba8_33x29.png", "png"},
                      BytesRow{"make_fixtures.py", nullptr}),
    [](const auto& info) {
        std::string name = info.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(Formats, NoBytesAreNoFormat) { EXPECT_EQ(formatOfBytes({}), nullptr); }

TEST(Formats, ASaveKeepsTheWholeCursor) {
    EXPECT_EQ(&formatFor(false), formatByName("cur"));
    EXPECT_EQ(&formatFor(true), formatByName("ani"));
    EXPECT_EQ(roleFileName("left_ptr", false), "left_ptr.cur");
    EXPECT_EQ(roleFileName("Busy", true), "Busy.ani");
}

struct NameRow {
    const char* name;
    const char* without;
};
void PrintTo(const NameRow& row, std::ostream* os) { *os << row.name; }

class WithoutSavedExtension : public ::testing::TestWithParam<NameRow> {};

TEST_P(WithoutSavedExtension, DropsOnlyWhatASaveAdds) {
    EXPECT_EQ(withoutSavedExtension(GetParam().name), GetParam().without);
}

INSTANTIATE_TEST_SUITE_P(Formats, WithoutSavedExtension,
                         ::testing::Values(NameRow{"arrow.cur", "arrow"},
                                           NameRow{"Wait.ANI", "Wait"},
                                           NameRow{"twice.cur.cur", "twice.cur"},
                                           NameRow{".cur", ""},
                                           NameRow{"picture.png", "picture.png"},
                                           NameRow{"left_ptr", "left_ptr"}, NameRow{"cur", "cur"}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name.empty() || name[0] == '_' ? "dot" + name : name;
                         });

}  // namespace
}  // namespace curedit
