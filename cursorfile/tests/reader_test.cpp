/*
 * Checks the exact reader, decodeCursor, on bytes in memory and through loadCursorFile on real
 * files. It starts from the writer's default cursor with single bytes patched, goes on to fixtures
 * that must load and fixtures that must be refused, and ends with paths the file system itself
 * makes unreadable. Several tests go back through encodeCursor, so reader and writer are held to
 * one layout. Columns and rows in the tables count from 1, from the top left, while Document::cell
 * and the hotspots count from 0.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "cursorfile/cursorfile.h"
#include "cursorfile/tests/loadcursor.h"
#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

using testing::fixture;
using testing::loadCursorFile;
using testing::readBytes;
using testing::TempDir;
using testing::toVector;
using testing::writeBytes;
namespace fs = std::filesystem;

using Patch = std::vector<std::pair<std::size_t, std::uint8_t>>;
using Cell = std::pair<int, int>;

// A file laid out as the default cursor with some bytes changed, and what loading it gives.
struct Decoding {
    // Used unchanged as the test's name, so it must keep to letters, digits and underscores.
    const char* name;
    // Pairs of an offset from 0 in the encoded file and the byte to put there.
    Patch patch;
    // Counted from 0, unlike the cells below.
    int hotx;
    int hoty;
    std::vector<std::pair<Cell, CellKind>> cells;  // cells that are not transparent
};
void PrintTo(const Decoding& d, std::ostream* os) { *os << d.name; }

class Decode : public ::testing::TestWithParam<Decoding> {};

// Cells are named from 1, as the rows below count them.
CellKind expectedKind(const Decoding& d, int c, int r) {
    // The list is short, so a linear search for each cell is enough; if a cell were listed twice,
    // the first entry would win.
    for (const auto& [at, kind] : d.cells)
        if (at == Cell{c, r}) return kind;
    // Rows need to name just what their patch changes, because the default cursor is blank.
    return CellKind::Transparent;
}

TEST_P(Decode, TakesTheHotspotAndMasksFromTheirPlaces) {
    const Decoding& d = GetParam();
    auto bytes = toVector(encodeCursor(Document()));
    // Unchecked indexing: an offset in a row has to lie inside the encoded file. Pairs are applied
    // in order, so a later one for the same offset would win.
    for (auto [offset, value] : d.patch) bytes[offset] = value;
    // Serves as the name for messages in memory and as the file name inside the temporary folder.
    const std::string path = "mem.cur";
    const Result<Document> decoded = decodeCursor(bytes, path);
    ASSERT_TRUE(decoded.ok()) << decoded.message();

    // The same through a file.
    TempDir dir;
    writeBytes(dir / path, bytes);
    const Result<Document> loaded = loadCursorFile(dir / path);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    // Both routes must give equal documents, which is why the checks below look at the loaded one
    // alone.
    EXPECT_TRUE(loaded.value() == decoded.value());

    // The parentheses around the Hotspot keep the macro from taking the comma inside its braces as
    // a separator of arguments.
    EXPECT_EQ(loaded->hotspot(), (Hotspot{d.hotx, d.hoty}));
    // Goes over the whole drawing, so a patch that also disturbed some other cell would fail.
    for (int c = 1; c <= kCursorSize; ++c)
        for (int r = 1; r <= kCursorSize; ++r)
            ASSERT_EQ(loaded->cell(c - 1, r - 1), expectedKind(d, c, r)) << c << ":" << r;
}

// The XOR mask starts at byte 70 and the AND mask at 198, 128 bytes each, with 4 bytes a row and
// the bottom row first. Byte 70 = 128 sets the leftmost bit of the bottom row and 198 = 127 clears
// the matching AND bit: AND 0 with XOR 1 is white. Byte 322 = 198 + 124 begins the top row, so
// clearing its high bit alone makes (1, 1) black. In the last row x is stored as 5 + 256 = 261 and
// read as 5.
INSTANTIATE_TEST_SUITE_P(
    Reader, Decode,
    ::testing::Values(
        Decoding{"default", {}, 15, 15, {}},
        Decoding{"byte_70_128_and_198_127_make_bottom_left_white",
                 {{70, 128}, {198, 127}},
                 15,
                 15,
                 {{{1, 32}, CellKind::White}}},
        Decoding{"last_bytes_make_top_right_white",
                 {{197, 1}, {325, 254}},
                 15,
                 15,
                 {{{32, 1}, CellKind::White}}},
        Decoding{"and_cleared_alone_is_black", {{322, 127}}, 15, 15, {{{1, 1}, CellKind::Black}}},
        Decoding{"xor_set_alone_is_inverse",
                 {{70 + 124 + 3, 1}},
                 15,
                 15,
                 {{{32, 1}, CellKind::Inverse}}},
        Decoding{"hotspot_31_0", {{10, 31}, {12, 0}}, 31, 0, {}},
        Decoding{"hotspot_0_31", {{10, 0}, {12, 31}}, 0, 31, {}},
        Decoding{"only_the_low_bytes_are_the_hotspot",
                 {{10, 5}, {11, 1}, {12, 7}, {13, 255}},
                 5,
                 7,
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decode, RefusalNamesTheFileAndTheReason) {
    auto bytes = toVector(encodeCursor(Document()));
    // The low byte of the type field, where a cursor has 2.
    bytes[2] = 1;  // an icon
    // No file called h.cur exists; the decoder quotes the name it is given.
    const Result<Document> decoded = decodeCursor(bytes, "h.cur");
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.message(), "Не удалось открыть файл «h.cur»: это значок, а не курсор");
}

// The fixtures made by data/make_fixtures.py that must load.
struct ValidFile {
    const char* name;
    // May lie outside the drawing: the exact reader keeps 44 or 32 as it finds them.
    int hotx;
    int hoty;
    // With xorBit, gives the two mask bits expected at a cell. Both take column and row from 1,
    // with row 1 at the top.
    int (*andBit)(int column, int row);
    int (*xorBit)(int column, int row);
};
void PrintTo(const ValidFile& v, std::ostream* os) { *os << v.name; }

// AND 1 with XOR 0 is a transparent cell, so one and zero together describe a blank cursor.
int one(int, int) { return 1; }
int zero(int, int) { return 0; }
int bottomLeftOnly(int c, int r) { return c == 1 && r == 32; }
// The complement of the function above. As AND and XOR bits the pair gives 0 and 1 at column 1,
// row 32, which is white, and 1 and 0 elsewhere, which is transparent.
int notBottomLeft(int c, int r) { return !bottomLeftOnly(c, r); }
// The bit is 0 inside the arrow, where the screen is covered, and 1 around it.
int arrowAnd(int c, int r) { return c <= r && r <= 20 && c <= 12 ? 0 : 1; }
// Lies one cell inside the shape of arrowAnd, which leaves a black outline around a white body. In
// row 5 the arrow covers columns 1 to 5: XOR is 1 in columns 2 to 4, so they are white, and
// columns 1 and 5 are black.
int arrowXor(int c, int r) { return c < r && r <= 19 && 1 < c && c <= 11; }
int checker(int c, int r) { return (c + r) % 2; }
// Is 1 in rows 1 to 16 and 0 from row 17 on. With checker as the XOR bit this yields all four
// kinds: (1, 1) transparent, (2, 1) inverse, (1, 17) black and (1, 18) white.
int lowerHalf(int, int r) { return r <= 16; }

class ValidFiles : public ::testing::TestWithParam<ValidFile> {};

TEST_P(ValidFiles, LoadWithTheirHotspotAndCells) {
    const ValidFile& v = GetParam();
    const Result<Document> loaded = loadCursorFile(fixture(std::string("valid/") + v.name));
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_EQ(loaded->hotspot(), (Hotspot{v.hotx, v.hoty}));
    // The expected kind is computed from the two bits by cellKindForBits, so the rows describe
    // masks and leave their meaning to that function.
    for (int c = 1; c <= kCursorSize; ++c)
        for (int r = 1; r <= kCursorSize; ++r)
            ASSERT_EQ(loaded->cell(c - 1, r - 1), cellKindForBits(v.andBit(c, r), v.xorBit(c, r)))
                << c << ":" << r;
}

// hotspot_300.cur stores x = 300 = 256 + 44, and the low byte, 44, is what loads. Neither that nor
// y = 32 is moved into the drawing here; openCursorFile does that.
INSTANTIATE_TEST_SUITE_P(Reader, ValidFiles,
                         ::testing::Values(ValidFile{"default.cur", 15, 15, one, zero},
                                           ValidFile{"white_bottom_left.cur", 15, 15, notBottomLeft,
                                                     bottomLeftOnly},
                                           ValidFile{"other_tool.cur", 31, 0, arrowAnd, arrowXor},
                                           ValidFile{"all_kinds.cur", 31, 31, lowerHalf, checker},
                                           ValidFile{"hotspot_high_byte.cur", 5, 5, one, zero},
                                           ValidFile{"hotspot_300.cur", 44, 15, one, zero},
                                           ValidFile{"hotspot_y_32.cur", 0, 32, one, zero}),
                         [](const auto& info) {
                             // Copied into a std::string to have find and substr at hand.
                             std::string name = info.param.name;
                             // GoogleTest allows no dot in a test's name, so "other_tool.cur"
                             // becomes "other_tool". A name without a dot would be kept whole.
                             return name.substr(0, name.find('.'));
                         });

TEST(ValidFiles, DefaultFixtureIsWhatTheWriterSavesAtStartUp) {
    // Compares byte for byte, so a change in what the writer produces for an empty Document shows
    // up here as a fixture that no longer matches.
    EXPECT_EQ(readBytes(fixture("valid/default.cur")), toVector(encodeCursor(Document())));
}

TEST(ValidFiles, AnotherToolsFileSavesBackInThisWritersLayout) {
    const Result<Document> s = loadCursorFile(fixture("valid/other_tool.cur"));
    ASSERT_TRUE(s.ok());
    // Starts from the file as it was and changes just the bytes the writer fills in its own way,
    // so the palette, the masks and the hotspot must come back untouched.
    auto expected = readBytes(fixture("valid/other_tool.cur"));
    expected[8] = 0;   // colour count
    // The size field is little-endian: 0 in byte 42 and 1 in byte 43 make 256, the length of the
    // two masks of 128 bytes.
    expected[42] = 0;  // image size 256
    expected[43] = 1;
    expected[54] = 0;  // colours used
    EXPECT_EQ(toVector(encodeCursor(s.value())), expected);
}

TEST(ValidFiles, AHotspotPastTheDrawingSavesBackAsItsLowByte) {
    const Result<Document> s = loadCursorFile(fixture("valid/hotspot_300.cur"));
    ASSERT_TRUE(s.ok());
    const CursorBytes saved = encodeCursor(s.value());
    // The writer does not pull the hotspot into the drawing either: 44 is written back, past the
    // last column, 31.
    EXPECT_EQ(saved[10], 44);
    // The high byte of the 300 in the fixture was 1. It was dropped on loading, so saving this
    // file does not reproduce it.
    EXPECT_EQ(saved[11], 0);
    EXPECT_EQ(saved[12], 15);
}

// The fixtures that must be refused, and why.
struct InvalidFile {
    const char* name;
    std::string reason;
};
void PrintTo(const InvalidFile& f, std::ostream* os) { *os << f.name; }

class InvalidFiles : public ::testing::TestWithParam<InvalidFile> {};

TEST_P(InvalidFiles, AreRefusedWithTheirReason) {
    const InvalidFile& f = GetParam();
    // One string for loading and for the expected message, so the two cannot differ in spelling.
    const std::string path = fixture(std::string("invalid/") + f.name).string();
    const Result<Document> loaded = loadCursorFile(path);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.message(), "Не удалось открыть файл «" + path + "»: " + f.reason);
}

// Different defects may share a reason: entry_16x16 and size_16x16 both report the size, and an
// offset into the header reads as an unknown format. A complete file has 326 bytes, and a longer
// one is refused as well. In bitmap_height_32 the height field is what is wrong, since it counts
// both masks and should hold 64 for a 32 × 32 image.
const std::vector<InvalidFile> kInvalidFiles{
    InvalidFile{"empty.cur", "файл пуст"},
    InvalidFile{"truncated_directory.cur", "файл слишком короткий (10 байт)"},
    InvalidFile{"truncated_header.cur", "файл обрезан (40 байт)"},
    InvalidFile{"truncated_masks.cur", "файл обрезан (200 байт из 326)"},
    InvalidFile{"trailing_bytes.cur", "после изображения есть лишние данные"},
    InvalidFile{"text.cur", "это не файл курсора"},
    InvalidFile{"icon.cur", "это значок, а не курсор"},
    InvalidFile{"reserved_not_zero.cur", "это не файл курсора"},
    InvalidFile{"no_images.cur", "в файле нет ни одного изображения"},
    InvalidFile{"entry_16x16.cur", "изображение размером 16 × 16, а нужно 32 × 32"},
    InvalidFile{"entry_256.cur", "изображение размером 256 × 256, а нужно 32 × 32"},
    InvalidFile{"size_16x16.cur", "изображение размером 16 × 16, а нужно 32 × 32"},
    InvalidFile{"four_bit.cur", "изображение не одноцветное (бит на точку: 4)"},
    InvalidFile{"offset_past_end.cur", "изображение указано за пределами файла (смещение 5000)"},
    InvalidFile{"offset_into_header.cur", "неизвестный формат изображения"},
    InvalidFile{"image_after_padding.cur", "изображение лежит не на своём месте"},
    InvalidFile{"header_size_12.cur", "неизвестный формат изображения"},
    InvalidFile{"bitmap_width_16.cur", "растр изображения не 32 × 32"},
    InvalidFile{"bitmap_height_32.cur", "растр изображения не 32 × 32"},
    InvalidFile{"two_planes.cur", "неверное число плоскостей изображения: 2"},
    InvalidFile{"compressed.cur", "изображение сжато"},
    InvalidFile{"colours_used_16.cur", "в палитре изображения не два цвета"}};

INSTANTIATE_TEST_SUITE_P(Reader, InvalidFiles, ::testing::ValuesIn(kInvalidFiles),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

// Every fixture in invalid/ has a row above, so a new fixture cannot go untested.
TEST(InvalidFiles, EveryFixtureHasARow) {
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(fixture("invalid"))) {
        ++files;
        const std::string name = entry.path().filename().string();
        bool listed = false;
        // Keeps an earlier match, so the result does not depend on where in the table the row
        // stands.
        for (const InvalidFile& f : kInvalidFiles) listed = listed || name == f.name;
        EXPECT_TRUE(listed) << name;
    }
    // The loop shows that each file has a row; equal counts then show that no row is repeated or
    // has lost its file.
    EXPECT_EQ(files, kInvalidFiles.size());
}

// Refusals that need the file system rather than a fixture.
struct Refusal {
    const char* name;
    // Prepares whatever the case needs inside dir and returns the path to load. It runs in the
    // test body, so nothing is created while the table is being built.
    std::function<fs::path(const fs::path& dir)> make;
    std::string reason;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class LoadRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(LoadRefusals, NameThePathAndTheReason) {
    const Refusal& r = GetParam();
    // Declared before the path is made and kept to the end of the test, so the prepared file is
    // there while it is loaded.
    TempDir dir;
    const fs::path path = r.make(dir.path());
    const Result<Document> loaded = loadCursorFile(path);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.message(), "Не удалось открыть файл «" + path.string() + "»: " + r.reason);
}

// The cases part in where loading stops: the path cannot be resolved, it leads to something other
// than a regular file, or the file is too large. at_the_bound_is_read_and_judged passes all of
// these and is refused by the decoder.
INSTANTIATE_TEST_SUITE_P(
    Reader, LoadRefusals,
    ::testing::Values(
        Refusal{"missing_file", [](const fs::path& d) { return d / "x.cur"; }, "нет такого файла"},
        Refusal{"missing_folder", [](const fs::path& d) { return d / "none" / "x.cur"; },
                "нет такого файла"},
        Refusal{"directory_named_x_cur",
                [](const fs::path& d) {
                    // A folder with a cursor's extension, so the refusal cannot rest on the name.
                    fs::create_directory(d / "x.cur");
                    return d / "x.cur";
                },
                "это каталог"},
        // Opening a FIFO for reading would wait for a writer; it must be refused at once.
        Refusal{"fifo_named_x_cur",
                [](const fs::path& d) {
                    // An EXPECT because this lambda returns a value, and GoogleTest's ASSERT
                    // macros work in void functions only.
                    EXPECT_EQ(::mkfifo((d / "x.cur").c_str(), 0644), 0);
                    return d / "x.cur";
                },
                "это не обычный файл"},
        Refusal{"device", [](const fs::path&) { return fs::path("/dev/zero"); },
                "это не обычный файл"},
        Refusal{"oversized_sparse_file",
                [](const fs::path& d) {
                    const fs::path p = d / "x.cur";
                    writeBytes(p, toVector(encodeCursor(Document())));
                    // 2 to the 40th is 1099511627776 bytes, the number in the message. The shift
                    // is done in uintmax_t because it would overflow an int. The file is extended
                    // without writing data, so on a file system with sparse files it takes almost
                    // no room.
                    fs::resize_file(p, std::uintmax_t{1} << 40);
                    return p;
                },
                "файл слишком велик (1099511627776 байт)"},
        Refusal{"one_byte_over_the_bound",
                [](const fs::path& d) {
                    const fs::path p = d / "x.cur";
                    writeBytes(p, toVector(encodeCursor(Document())));
                    // The bound is 65536, so this is 65537 bytes, the smallest size that must be
                    // refused unread.
                    fs::resize_file(p, kMaxCursorFileBytes + 1);
                    return p;
                },
                "файл слишком велик (65537 байт)"},
        Refusal{"at_the_bound_is_read_and_judged",
                [](const fs::path& d) {
                    const fs::path p = d / "x.cur";
                    writeBytes(p, toVector(encodeCursor(Document())));
                    // Exactly at the bound the size check lets the file through, and the decoder
                    // then objects to the zeros after the image. The different reason shows which
                    // side of the check was reached.
                    fs::resize_file(p, kMaxCursorFileBytes);
                    return p;
                },
                "после изображения есть лишние данные"},
        Refusal{"name_too_long",
                [](const fs::path& d) { return d / (std::string(300, 'n') + ".cur"); },
                "слишком длинное имя"},
        Refusal{"through_a_file",
                [](const fs::path& d) {
                    // A regular file used as if it were a folder in the path returned below.
                    writeBytes(d / "f", {1});
                    return d / "f" / "x.cur";
                },
                "часть пути не является каталогом"},
        Refusal{"empty_path", [](const fs::path&) { return fs::path(); },
                "недопустимое имя файла"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadCursorFile, FollowsASymbolicLink) {
    TempDir dir;
    // The check for a regular file must judge the target and not the link, or this would be
    // refused. The hotspot (31, 0) is that of other_tool.cur.
    fs::create_symlink(fixture("valid/other_tool.cur"), dir / "link.cur");
    const Result<Document> s = loadCursorFile(dir / "link.cur");
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->hotspot(), (Hotspot{31, 0}));
}

TEST(LoadCursorFile, RefusedWithoutReadPermission) {
    TempDir dir;
    // Others may pass through the folder, so the refusal comes from the file's own permissions and
    // not from the way to it.
    fs::permissions(dir.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path path = dir / "x.cur";
    writeBytes(path, toVector(encodeCursor(Document())));
    // Has to come after the writing, which needs the permission taken away here.
    fs::permissions(path, fs::perms::none);

    // Root reads files whatever their permission bits say, so the load runs with those rights
    // given up. The lambda hands back the message alone, which is all that is compared.
    const auto result = testing::runUnprivileged([&] { return loadCursorFile(path).message(); });

    // An empty result means the rights could not be dropped, which says nothing about the reader;
    // hence the separate explanation.
    ASSERT_TRUE(result.has_value()) << "could not give up root";
    EXPECT_EQ(*result, "Не удалось открыть файл «" + path.string() + "»: доступ запрещён");
}

}  // namespace
}  // namespace curedit
