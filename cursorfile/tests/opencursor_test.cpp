/*
 * Checks the way from a cursor file's path or bytes to its drawing, hotspot and notice, largely
 * through tables of fixtures. kOpenings drives two tests: one compares what openCursorFile gives
 * with a computed picture, the other encodes that result and decodes it again. kRefusals drives
 * the test of the messages for files turned down, and a walk over the fixture folders keeps both
 * tables in step with the disk. The later tests stretch or write their own files, or read the
 * bombs, to check the limits on file size, images decoded, decoding budget and memory.
 */
#include "cursorfile/opencursor.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cursorfile/cursorfile.h"
#include "cursorfile/directory.h"
#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

using testing::fixture;
using testing::readBytes;
using testing::TempDir;
using testing::toVector;
using testing::writeBytes;
namespace fs = std::filesystem;

// The picture data/make_import_fixtures.py draws, by the same formula.
CellKind pattern(int column, int row) {
    // The order of this array is part of the formula shared with the fixture script: reordering it
    // changes the expected picture of every row that uses pattern.
    constexpr CellKind kinds[] = {CellKind::Black, CellKind::Transparent, CellKind::White,
                                  CellKind::Inverse};
    // The product term keeps the rows from being plain shifts of one another, so a swapped axis or
    // a slipped row shows up. Cell (5, 7) gives 5 + 21 + 35 / 8 = 30 in integer division, and 30 %
    // 4 = 2 is White.
    return kinds[(column + 3 * row + column * row / 8) % 4];
}
// The same where only alpha says what shows: inverse cannot be drawn, those pixels are blank.
CellKind patternByAlpha(int column, int row) {
    // Cell (3, 0) gives index 3, Inverse, in pattern, and is therefore expected Transparent here;
    // the other three kinds pass through unchanged.
    const CellKind kind = pattern(column, row);
    return kind == CellKind::Inverse ? CellKind::Transparent : kind;
}
// Its first 31 × 29 cells as an image of that size: one cell a pixel, centred (a row down).
CellKind patternByAlphaBelow(int column, int row) {
    // A 31 × 29 image leaves one spare column and three spare rows. Halved in integers these give
    // offsets 0 and 1, so column 31 and rows 0, 30 and 31 stay transparent, and drawing row 1
    // shows image row 0. The bounds are tested first, so row - 1 is not used for row 0.
    return column < 31 && row >= 1 && row <= 29 ? patternByAlpha(column, row - 1)
                                                : CellKind::Transparent;
}
// The unused coordinates keep the signature that drawn() and the picture field of a row expect.
CellKind white(int, int) { return CellKind::White; }
// A white image scaled to the cells left..right, top..bottom, centred, and the black outline the
// conversion gives it, so that it shows on white too.
template <int Left, int Top, int Right, int Bottom>
CellKind outlinedWhite(int column, int row) {
    // The inner rectangle must be tested first, since the wider one below contains it too. With
    // <4, 4, 27, 27>, a 24 × 24 image centred by (32 - 24) / 2 = 4, cells 4 to 27 are white.
    if (column >= Left && column <= Right && row >= Top && row <= Bottom) return CellKind::White;
    // The ring is one cell wide and includes the corners: for <4, 4, 27, 27>, cell (3, 3) is black
    // and (2, 3) is transparent. Where the image touches the drawing's edge, as with Left = 0, the
    // ring falls at column -1, which is not asked for.
    if (column >= Left - 1 && column <= Right + 1 && row >= Top - 1 && row <= Bottom + 1)
        return CellKind::Black;
    return CellKind::Transparent;
}
CellKind transparent(int, int) { return CellKind::Transparent; }
// A black image as tall as the drawing over the columns Left..Right, and the white outline
// beside it that the conversion gives it.
template <int Left, int Right>
CellKind outlinedBlackColumns(int column, int) {
    // The image fills the drawing's height, so there is no room for an outline above or below and
    // the row does not matter. With <5, 25>, columns 5 to 25 are black, 4 and 26 white, and the
    // rest transparent.
    if (column >= Left && column <= Right) return CellKind::Black;
    if (column == Left - 1 || column == Right + 1) return CellKind::White;
    return CellKind::Transparent;
}

::testing::AssertionResult drawn(const Document& document, CellKind (*expected)(int, int)) {
    // Goes row by row and stops at the first differing cell, so a failure names one place instead
    // of up to 1024. The kinds are printed as the numbers of the enumeration.
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            if (document.cell(column, row) != expected(column, row))
                return ::testing::AssertionFailure()
                       << "cell (" << column << ", " << row << ") is kind "
                       << static_cast<int>(document.cell(column, row)) << ", not "
                       << static_cast<int>(expected(column, row));
    return ::testing::AssertionSuccess();
}

// A fixture that must open, and what it must give.
struct Opening {
    const char* file;  // under data/
    // A plain function pointer, so that a row can name an ordinary function or an instance of one
    // of the templates above.
    CellKind (*picture)(int column, int row);
    // Counted from zero, while the notices count from one: {3, 4} here is (4, 5) in the text of
    // the animated rows.
    Hotspot hotspot;
    const char* notice;  // empty: an exact copy
};
// GoogleTest finds this by argument type and prints the file's name for a failing row instead of
// the struct's raw bytes.
void PrintTo(const Opening& o, std::ostream* os) { *os << o.file; }

// Holds nothing itself: the row is the whole input, and both tests below run on each row of
// kOpenings.
class Opens : public ::testing::TestWithParam<Opening> {};

TEST_P(Opens, AsTheRuleSays) {
    const Opening& o = GetParam();
    const Result<OpenedCursor> opened = openCursorFile(fixture(o.file));
    // An assertion that ends the test, because the checks below reach into the result, which holds
    // a value only on success.
    ASSERT_TRUE(opened.ok()) << opened.message();
    EXPECT_TRUE(drawn(opened->drawing(), o.picture));
    EXPECT_EQ(opened->drawing().hotspot(), o.hotspot);
    EXPECT_EQ(opened->notice.shown(), o.notice);
    // The flag and the notice have to agree: a row with any notice expects converted to be true,
    // even when only the hotspot was moved, as in valid/hotspot_300.cur.
    EXPECT_EQ(opened->converted, !std::string(o.notice).empty());
}

// What was opened saves as a standard cursor that opens again exactly, as the same drawing.
TEST_P(Opens, SavesAsAStandardCursor) {
    // Runs on converted rows too. Whatever depth, size or container the fixture had, its drawing
    // once encoded must need no second conversion.
    const Result<OpenedCursor> opened = openCursorFile(fixture(GetParam().file));
    ASSERT_TRUE(opened.ok()) << opened.message();
    const Result<OpenedCursor> again =
        decodeAnyCursor(toVector(encodeCursor(opened->drawing())), "saved.cur");
    // The second decoding must be exact as well as successful: no conversion flag, no notice, and
    // an equal drawing. A hotspot that was moved inside on the first opening therefore must not be
    // reported again.
    ASSERT_TRUE(again.ok()) << again.message();
    EXPECT_FALSE(again->converted);
    EXPECT_EQ(again->notice.shown(), "");
    EXPECT_EQ(again->drawing(), opened->drawing());
}

// Notices are compared in full, so any change of wording, image count or order of sizes has to be
// made here as well. Where a hotspot is moved, the row holds the result counted from zero: the
// notice's (32, 16) for valid/hotspot_300.cur is {31, 15}. The sizes in brackets are listed
// without repeats, which is why four images can come with three sizes.
const std::vector<Opening> kOpenings{
    // The standard layout, from the exact reader's own fixtures.
    {"valid/default.cur", transparent, {15, 15}, ""},
    {"valid/hotspot_300.cur",
     transparent,
     {31, 15},
     "Активная точка (45, 16) лежит вне изображения и перенесена в (32, 16)"},
    {"valid/hotspot_y_32.cur",
     transparent,
     {0, 31},
     "Активная точка (1, 33) лежит вне изображения и перенесена в (1, 32)"},
    // Bitmap and PNG entries of every depth.
    {"import/valid/bmp_1bit_padded.cur",
     pattern,
     {5, 7},
     "Изображение 32 × 32, 1 бит на точку; файл записан не так, как его сохраняет редактор"},
    {"import/valid/bmp_4bit.cur",
     pattern,
     {5, 7},
     "Изображение 32 × 32, 4 бита на точку, переведено в чёрно-белое"},
    {"import/valid/bmp_4bit_index_past_palette.cur",
     pattern,
     {5, 7},
     "Изображение 32 × 32, 4 бита на точку, переведено в чёрно-белое"},
    {"import/valid/bmp_8bit_long_header.cur",
     pattern,
     {5, 7},
     "Изображение 32 × 32, 8 бит на точку, переведено в чёрно-белое"},
    {"import/valid/bmp_24bit.cur",
     pattern,
     {5, 7},
     "Изображение 32 × 32, 24 бита на точку, переведено в чёрно-белое"},
    {"import/valid/bmp_32bit_no_alpha.cur",
     pattern,
     {5, 7},
     "Изображение 32 × 32, 32 бита на точку, переведено в чёрно-белое"},
    {"import/valid/bmp_32bit_alpha.cur",
     patternByAlpha,
     {5, 7},
     "Изображение 32 × 32, 32 бита на точку, переведено в чёрно-белое"},
    {"import/valid/png_rgba.cur",
     patternByAlpha,
     {5, 7},
     "Изображение 32 × 32, 32 бита на точку, переведено в чёрно-белое"},
    {"import/valid/png_palette_64.cur",
     patternByAlpha,
     {31, 31},
     "Изображение 64 × 64, 8 бит на точку, уменьшено 64 × 64 → 32 × 32, переведено в чёрно-белое"},
    {"import/valid/icon.ico",
     pattern,
     {0, 0},
     "Изображение 32 × 32, 4 бита на точку, переведено в чёрно-белое; у значка нет активной "
     "точки, она поставлена в (1, 1)"},
    {"import/valid/hotspot_63.cur",
     pattern,
     {31, 5},
     "Изображение 32 × 32, 8 бит на точку, переведено в чёрно-белое; активная точка (64, 6) "
     "лежит вне изображения и перенесена в (32, 6)"},
    {"import/valid/scaled_64_one_bit.cur",
     pattern,
     {20, 31},
     "Изображение 64 × 64, 1 бит на точку, уменьшено 64 × 64 → 32 × 32"},
    // The choice among several images.
    {"import/valid/choice_one_bit_32.cur",
     pattern,
     {5, 7},
     "В файле 4 изображения (48 × 48, 32 × 32, 64 × 64); открыто 32 × 32, 1 бит"},
    {"import/valid/choice_most_bits.cur",
     patternByAlpha,
     {5, 7},
     "В файле 4 изображения (32 × 32, 16 × 16); открыто 32 × 32, 32 бита, переведено в "
     "чёрно-белое"},
    {"import/valid/choice_first_of_equal_depth.cur",
     pattern,
     {5, 7},
     "В файле 3 изображения (16 × 16, 32 × 32); открыто 32 × 32, 8 бит, переведено в "
     "чёрно-белое"},
    {"import/valid/choice_smallest_at_least_32.cur",
     outlinedWhite<0, 5, 31, 25>,
     {3, 9},
     "В файле 5 изображений (128 × 128, 16 × 128, 40 × 40, 48 × 32, 64 × 64); открыто 48 × 32, "
     "4 бита, уменьшено 48 × 32 → 32 × 22, переведено в чёрно-белое, контур добавлен"},
    {"import/valid/choice_first_of_equal_area.cur",
     outlinedWhite<0, 4, 31, 27>,
     {2, 7},
     "В файле 2 изображения (64 × 48, 48 × 64); открыто 64 × 48, 4 бита, уменьшено 64 × 48 → "
     "32 × 24, переведено в чёрно-белое, контур добавлен"},
    {"import/valid/choice_largest_below_32.cur",
     outlinedWhite<4, 4, 27, 27>,
     {9, 11},
     "В файле 4 изображения (16 × 16, 24 × 24, 31 × 16, 20 × 20); открыто 24 × 24, 4 бита, "
     "переведено в чёрно-белое, контур добавлен"},
    {"import/valid/unreadable_passed_over.cur",
     pattern,
     {5, 7},
     "В файле 6 изображений (32 × 32); открыто 32 × 32, 4 бита, переведено в чёрно-белое; "
     "изображение 1 пропущено: растр сжат; изображение 2 пропущено: глубина цвета 16 бит не "
     "поддерживается; изображение 3 пропущено: указано за пределами файла (смещение 5000); "
     "изображение 4 пропущено: PNG повреждён; изображение 5 пропущено: размер 300 × 300 больше "
     "256 × 256"},
    {"import/valid/seventy_entries.cur",
     white,
     {10, 14},
     "В файле 70 изображений (16 × 16), просмотрены первые 64; открыто 16 × 16, 1 бит, "
     "увеличено 16 × 16 → 32 × 32"},
    {"import/valid/png_interlaced_16bit.cur",
     patternByAlphaBelow,
     {5, 8},
     "Изображение 31 × 29, 32 бита на точку, переведено в чёрно-белое"},
    // Only the image taken is decoded, and its data only as far as its rows reach.
    {"import/valid/png_rows_then_invalid.cur",
     patternByAlpha,
     {5, 7},
     "Изображение 32 × 32, 32 бита на точку, переведено в чёрно-белое"},
    {"import/valid/choice_others_not_decoded.cur",
     pattern,
     {5, 7},
     "В файле 2 изображения (64 × 64, 32 × 32); открыто 32 × 32, 1 бит"},
    {"import/valid/choice_next_when_taken_is_broken.cur",
     pattern,
     {5, 7},
     "В файле 3 изображения (48 × 48, 32 × 32); открыто 32 × 32, 8 бит, переведено в "
     "чёрно-белое; изображение 2 пропущено: PNG повреждён"},
    // Animated cursors, whatever their RIFF size says and whatever their name.
    {"import/valid/animated.ani",
     pattern,
     {3, 4},
     "Анимированный курсор: 2 кадра, 2 шага; кадр 2: изображение 32 × 32, 1 бит на точку; файл "
     "записан не так, как его сохраняет редактор; у кадров разные активные точки, у всех взята "
     "точка первого кадра (4, 5)"},
    {"import/valid/animated_riff_size_short.ani",
     pattern,
     {3, 4},
     "Анимированный курсор: 2 кадра, 2 шага; кадр 2: изображение 32 × 32, 1 бит на точку; файл "
     "записан не так, как его сохраняет редактор; у кадров разные активные точки, у всех взята "
     "точка первого кадра (4, 5)"},
    {"import/valid/animated_riff_size_huge.cur",
     pattern,
     {3, 4},
     "Анимированный курсор: 2 кадра, 2 шага; кадр 2: изображение 32 × 32, 1 бит на точку; файл "
     "записан не так, как его сохраняет редактор; у кадров разные активные точки, у всех взята "
     "точка первого кадра (4, 5)"},
    // Xcursor files.
    {"import/valid/xcursor_nominal_32",
     patternByAlpha,
     {5, 7},
     "Курсор Xcursor: в файле 3 изображения (24 × 24, 32 × 32, 48 × 48); открыто 32 × 32, 32 "
     "бита, переведено в чёрно-белое"},
    {"import/valid/xcursor_no_32",
     white,
     {31, 0},
     "Курсор Xcursor: в файле 3 изображения (24 × 24, 48 × 48, 64 × 64); открыто 48 × 48, 32 "
     "бита, уменьшено 48 × 48 → 32 × 32, переведено в чёрно-белое"},
    {"import/valid/xcursor_nominal_32_of_40_pixels",
     white,
     {16, 16},
     "Курсор Xcursor: в файле 2 изображения (32 × 32, 40 × 40); открыто 40 × 40, 32 бита, "
     "уменьшено 40 × 40 → 32 × 32, переведено в чёрно-белое"},
    {"import/valid/xcursor_hotspot_on_edge",
     patternByAlpha,
     {31, 31},
     "Курсор Xcursor: изображение 32 × 32, 32 бита на точку, переведено в чёрно-белое; активная "
     "точка (33, 33) лежит вне изображения и перенесена в (32, 32)"},
    {"import/valid/xcursor_frames_of_two_sizes",
     outlinedBlackColumns<5, 25>,
     {15, 15},
     "Курсор Xcursor: в файле 4 изображения (33 × 49, 24 × 24, 32 × 49); открыто 33 × 49, 32 "
     "бита, уменьшено 33 × 49 → 22 × 32, переведено в чёрно-белое, контур добавлен"},
};

std::string rowName(std::string file) {
    // For a name without a slash, as in kRefusals, rfind gives npos, and npos + 1 wraps to 0, so
    // the whole name is kept.
    file = file.substr(file.rfind('/') + 1);
    // GoogleTest takes only letters, digits and underscores in a parameter's name, so
    // import/valid/bmp_4bit.cur becomes bmp_4bit_cur. The names must also differ within a suite:
    // two rows whose files share a last component would clash even from different folders.
    for (char& c : file)
        if (c == '.') c = '_';
    return file;
}

INSTANTIATE_TEST_SUITE_P(OpenCursor, Opens, ::testing::ValuesIn(kOpenings),
                         [](const auto& info) { return rowName(info.param.file); });

// A fixture that must be refused, and the reason after «Не удалось открыть файл «…»: ».
struct Refusal {
    const char* file;  // under data/import/invalid/
    // The bare reason; the test adds the prefix with the path, so this has to start in lower case,
    // as the middle of a sentence.
    const char* reason;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.file; }

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, NamingWhatTheFileIs) {
    const fs::path path = fixture("import/invalid/" + std::string(GetParam().file));
    const Result<OpenedCursor> opened = openCursorFile(path);
    ASSERT_FALSE(opened.ok());
    // Equality rather than a search, so the path must appear once in the prefix and nothing may
    // follow the reason.
    EXPECT_EQ(opened.message(),
              "Не удалось открыть файл «" + path.string() + "»: " + GetParam().reason);
}

// Images and frames are counted from one in these reasons. The size limits differ by container: a
// bitmap or PNG entry is refused past 256 × 256, as 300 × 300 is, whereas an Xcursor image is
// refused past 1024 × 1024, as 2000 × 2000 is. A file with several unreadable images gets the
// plural wording, and one with a single image the short form.
const std::vector<Refusal> kRefusals{
    {"empty_directory.cur", "в файле нет ни одного изображения"},
    {"directory_header_cut.cur", "файл обрезан"},
    {"entries_missing.cur",
     "ни одно из 3 изображений не читается (изображение 1: запись каталога за пределами "
     "файла)"},
    {"only_entry_compressed.cur", "изображение не читается: растр сжат"},
    {"bmp_too_big.ico", "изображение не читается: размер 512 × 512 больше 256 × 256"},
    {"bmp_odd_height_field.cur", "изображение не читается: неверный размер растра (32 × 63)"},
    {"png_too_big.cur", "изображение не читается: размер 300 × 300 больше 256 × 256"},
    {"png_cut_short.cur", "изображение не читается: PNG повреждён"},
    {"png_rows_missing.cur", "изображение не читается: PNG повреждён"},
    {"png_rows_after_empty_blocks.cur", "изображение не читается: PNG повреждён"},
    {"ani_without_frames.ani", "анимированный курсор без кадров"},
    {"ani_frame_after_chunk_limit.ani",
     "в первых 320 блоках анимированного курсора нет ни одного кадра"},
    {"ani_cut_short.ani", "анимированный курсор обрезан"},
    {"ani_frame_empty_directory.ani",
     "кадр 1 анимированного курсора не читается: в файле нет ни одного изображения"},
    {"riff_wave.wav", "это не файл курсора"},
    {"text.cur", "это не файл курсора"},
    {"xcursor_cut", "файл Xcursor обрезан"},
    {"xcursor_header_20", "файл Xcursor повреждён: заголовок 20 байт"},
    {"xcursor_no_images", "в файле нет ни одного изображения"},
    {"xcursor_table_past_end", "файл Xcursor повреждён: оглавление за пределами файла"},
    {"xcursor_image_past_end", "файл Xcursor повреждён: изображение 1 за пределами файла"},
    {"xcursor_pixels_cut", "файл Xcursor повреждён: изображение 1 обрезано"},
    {"xcursor_too_big", "изображение 1 файла Xcursor размером 2000 × 2000 больше 1024 × 1024"},
    {"xcursor_size_not_in_table",
     "файл Xcursor повреждён: изображение 1 не совпадает с оглавлением"},
    {"xcursor_hotspot_outside", "файл Xcursor повреждён: активная точка вне изображения 1"},
    {"xcursor_shared_chunk", "файл Xcursor повреждён: изображения накладываются друг на друга"},
    {"xcursor_257_frames", "в курсоре Xcursor 257 кадров, а открыть можно не больше 256"},
};

INSTANTIATE_TEST_SUITE_P(OpenCursor, Refused, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return rowName(info.param.file); });

// Every fixture on disk has a row above, so that a new one cannot go untested.
TEST(OpenCursorFixtures, EveryFileHasARow) {
    // A set, so that a file named by two rows counts once in the comparison of sizes at the end.
    std::set<std::string> listed;
    for (const Opening& o : kOpenings) listed.insert(o.file);
    // Refusal rows leave out their folder, so it is put back here to match the names built from
    // the disk below.
    for (const Refusal& r : kRefusals) listed.insert(std::string("import/invalid/") + r.file);
    std::size_t files = 0;
    for (const char* folder : {"import/valid", "import/invalid"})
        for (const auto& entry : fs::directory_iterator(fixture(folder))) {
            ++files;
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            // Does not stop the test, so one run names all the fixtures that lack a row.
            EXPECT_TRUE(listed.count(name)) << name;
        }
    // The loop has shown that each file has a row; equal counts then show the reverse, that no row
    // names a file missing from these two folders. The 3 has to change when a row under valid/ is
    // added or removed.
    EXPECT_EQ(files, listed.size() - 3);  // the three standard cursors live in valid/
}

// The container is told by the bytes; the name only appears in messages.
TEST(OpenCursor, NameDoesNotMatter) {
    const auto bytes = readBytes(fixture("import/valid/xcursor_nominal_32"));
    const Result<OpenedCursor> asCursor = decodeAnyCursor(bytes, "arrow.cur");
    const Result<OpenedCursor> asText = decodeAnyCursor(bytes, "readme.txt");
    // Both results are needed before either is read, hence one assertion for the two.
    ASSERT_TRUE(asCursor.ok() && asText.ok());
    EXPECT_EQ(asCursor->drawing(), asText->drawing());
    EXPECT_EQ(asCursor->notice.shown(), asText->notice.shown());
}

struct ContainerRow {
    const char* name;
    // Given as bytes rather than as a file, since many of these are too short to be a whole cursor
    // and only the recognition is tested.
    std::vector<std::uint8_t> bytes;
    bool container;
};
void PrintTo(const ContainerRow& row, std::ostream* os) { *os << row.name; }

class Containers : public ::testing::TestWithParam<ContainerRow> {};

TEST_P(Containers, AreToldByTheirFirstBytes) {
    // Recognition alone, without decoding: the directory rows answer true although no image
    // follows.
    EXPECT_EQ(isCursorContainer(GetParam().bytes), GetParam().container);
}

// The bytes of a literal, zeros included, without its terminating zero.
template <std::size_t N>
std::vector<std::uint8_t> text(const char (&literal)[N]) {
    // N counts the literal's terminating zero, hence N - 1. The length comes from the array's type
    // because the text holds zeros of its own: "RIFF\x04\0\0\0ACON" gives 12 bytes, where a search
    // for the first zero would stop after 5.
    return {literal, literal + N - 1};
}

// The rows sit on both sides of what is needed to decide. Four bytes are enough for an icon
// directory and for Xcur, but RIFF alone is not: the kind at bytes 8 to 11 must be complete, so 11
// bytes ending in ACO are refused. A PNG is not a container here, although PNG images can sit
// inside one.
INSTANTIATE_TEST_SUITE_P(
    OpenCursor, Containers,
    ::testing::Values(ContainerRow{"cursor_directory", {0, 0, 2, 0, 1, 0}, true},
                      ContainerRow{"icon_directory", {0, 0, 1, 0}, true},
                      ContainerRow{"type_3", {0, 0, 3, 0, 1, 0}, false},
                      ContainerRow{"reserved_not_zero", {1, 0, 2, 0, 1, 0}, false},
                      ContainerRow{"animated_cursor", text("RIFF\x04\0\0\0ACON"), true},
                      ContainerRow{"riff_wave", text("RIFF\x04\0\0\0WAVE"), false},
                      ContainerRow{"riff_cut_short", text("RIFF\x04\0\0\0ACO"), false},
                      ContainerRow{"xcursor", text("Xcur"), true},
                      ContainerRow{"png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, false},
                      ContainerRow{"empty", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Up to 16 MiB is read: past the old 64 KiB bound, a directory with trailing bytes opens.
TEST(OpenCursorFile, ReadsUpToSixteenMebibytes) {
    TempDir dir;
    const fs::path path = dir / "big.cur";
    writeBytes(path, readBytes(fixture("import/valid/bmp_4bit.cur")));
    // Growing a file this way appends zero bytes, so the directory and its image stay as they were
    // and only the length reaches the limit.
    fs::resize_file(path, kMaxOpenFileBytes);
    const Result<OpenedCursor> opened = openCursorFile(path);
    ASSERT_TRUE(opened.ok()) << opened.message();
    EXPECT_TRUE(drawn(opened->drawing(), pattern));

    // One byte past the limit: 16 × 1024 × 1024 + 1 = 16777217, the number the message must give.
    fs::resize_file(path, kMaxOpenFileBytes + 1);
    const Result<OpenedCursor> refused = openCursorFile(path);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), "Не удалось открыть файл «" + path.string() +
                                     "»: файл слишком велик (16777217 байт)");
}

// Entries and frames that share an image cost no more than the image once: the bombs of
// cursorfile/fuzz/make_bombs.py, counted in images decoded.
std::uint64_t imagesDecodedOpening(const char* bomb, Result<OpenedCursor>& opened) {
    const std::vector<std::uint8_t> bytes = readBytes(fs::path(CUREDIT_BOMBS) / bomb);
    // The counter is a running total over all that was decoded earlier, so only the difference
    // belongs to this file. It is read after the bytes are loaded and just before decoding starts.
    const std::uint64_t before = directoryImagesDecoded();
    opened = decodeAnyCursor(bytes, bomb);
    return directoryImagesDecoded() - before;
}

TEST(SharedImages, EachIsDecodedOncePerFile) {
    // A starting value only, to have something to pass by reference; the helper overwrites it, so
    // opened means something only after the call.
    Result<OpenedCursor> opened = Result<OpenedCursor>::failure(Text());
    // 63 entries at one damaged PNG, then a sound one: two images.
    EXPECT_EQ(imagesDecodedOpening("ico_63_entries_one_bad_png.ico", opened), 2u);
    EXPECT_TRUE(opened.ok()) << opened.message();
}

TEST(SharedImages, AllFramesShareOneBudget) {
    Result<OpenedCursor> opened = Result<OpenedCursor>::failure(Text());
    // 256 such frames, each 768 KiB to decode: the budget ends it within 214 frames, two
    // images each.
    EXPECT_LE(imagesDecodedOpening("ani_256_frames_sharing_a_bad_png.ani", opened), 2u * 214);
    // The frame bound comes from the budget: 160 MiB is 163840 KiB, and 213 × 768 = 163584 still
    // fits while 214 × 768 = 164352 does not. The count is an upper bound, as stopping earlier is
    // allowed, but the opening must fail, and for this reason rather than for the damaged PNG.
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.message().find("на изображения файла ушло бы больше 160 МиБ"),
              std::string::npos)
        << opened.message();
}

// Every frame of the nominal size taken is kept, in order, whatever its pixel size.
TEST(OpenCursor, XcursorFramesOfDifferentPixelSizesAreAllKept) {
    const Result<OpenedCursor> opened =
        openCursorFile(fixture("import/valid/xcursor_frames_of_two_sizes"));
    ASSERT_TRUE(opened.ok()) << opened.message();
    // Must hold before the loop, which indexes three frames.
    ASSERT_EQ(opened->cursor.frameCount(), 3u);
    // The first and last frames have the same colour in the middle, so colour alone would not show
    // them swapped; the times checked in the loop do.
    const CellKind middles[] = {CellKind::Black, CellKind::White, CellKind::Black};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(opened->cursor.frame(i).document.cell(16, 16), middles[i]) << "frame " << i;
        // The times rise by ten, 40, 50 and 60 ms, which ties each frame to its place in the file.
        EXPECT_EQ(opened->cursor.frame(i).ms, 40 + 10 * i);
    }
}

// An Xcursor file written here, on its own terms: its images listed in order, each of a
// nominal size, edge × edge pixels and a hotspot at (0, 0). The pixels of images of nominal
// size 32 are opaque black; the others' are left as a hole of zero bytes, so that a file of
// hundreds of megabytes costs the disk nothing.
struct XcursorImages {
    // The size under which the image is listed, which need not be its size in pixels: {32, 1024,
    // 41} lists 41 images of 1024 × 1024 under 32.
    int nominalSize;
    int edge;
    int count;
};
void writeXcursor(const fs::path& path, const std::vector<XcursorImages>& runs) {
    // The runs are flattened first because the list is walked twice, once for the table and once
    // for the images, and both must come in the same order for the positions to fit.
    std::vector<std::pair<int, int>> images;  // nominal size, edge
    for (const XcursorImages& run : runs)
        for (int i = 0; i < run.count; ++i) images.emplace_back(run.nominalSize, run.edge);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Writes the lowest byte first whatever the machine's own order: 0x10000 goes out as 00 00 01
    // 00.
    auto put = [&](std::uint32_t value) {
        const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8),
                              static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
        out.write(bytes, 4);
    };
    // Stands both in the table entry and in the image's own header; the two have to agree.
    constexpr std::uint32_t kImage = 0xfffd0002;
    out.write("Xcur", 4);
    // The header is 16 bytes: the four letters, this length, the version and the number of table
    // entries.
    put(16);
    put(0x10000);
    put(static_cast<std::uint32_t>(images.size()));
    // The first image starts right after the header and the table of 12 bytes an entry: for 138
    // images, 16 + 1656 = 1672. The sum is kept in 64 bits, but an entry holds 32, so an image
    // must start below 4 GiB.
    std::uint64_t position = 16 + 12 * images.size();
    for (const auto& [nominal, edge] : images) {
        put(kImage);
        put(static_cast<std::uint32_t>(nominal));
        put(static_cast<std::uint32_t>(position));
        // A 36-byte header and four bytes a pixel: an image of 32 × 32 moves the position by 36 +
        // 4096 = 4132. After the last image this is the length of the whole file.
        position += 36 + 4ull * static_cast<std::uint64_t>(edge) * static_cast<std::uint64_t>(edge);
    }
    for (const auto& [nominal, edge] : images) {
        // Nine fields of four bytes make the 36 that the first field states. The type and nominal
        // size repeat the table entry, the width and height are both the edge, the hotspot is (0,
        // 0), and the last field is the frame's time, 40 ms.
        for (const std::uint32_t field :
             {36u, kImage, static_cast<std::uint32_t>(nominal), 1u,
              static_cast<std::uint32_t>(edge), static_cast<std::uint32_t>(edge), 0u, 0u, 40u})
            put(field);
        const auto pixels = static_cast<std::streamoff>(edge) * edge;
        // Real pixels are written for the nominal size the program takes, whatever the edge; for
        // the others the write position just moves on.
        if (nominal == kCursorSize)
            for (std::streamoff i = 0; i < pixels; ++i) put(0xff000000);
        else
            out.seekp(4 * pixels, std::ios::cur);
    }
    // Closed before resizing, so that buffered bytes reach the file first. Skipping ahead does not
    // lengthen a file by itself, so when the last image is a hole, the resize is what gives the
    // file its full length.
    out.close();
    fs::resize_file(path, position);
}

// A theme's busy cursor of many large frames besides its small ones: the file's size is no
// limit, only what is decoded is, and the file is not read whole.
struct LargeXcursor {
    const char* name;
    // The run added behind the eight small frames that the test writes for every row.
    XcursorImages large;
};
void PrintTo(const LargeXcursor& l, std::ostream* os) { *os << l.name; }
class LargeXcursors : public ::testing::TestWithParam<LargeXcursor> {};

TEST_P(LargeXcursors, OpenTheirSmallFramesWithinTheMemoryOfAnImport) {
    TempDir dir;
    const fs::path path = dir / "wait";
    writeXcursor(path, {{kCursorSize, 32, 8}, GetParam().large});
    // Makes sure the file is past the size at which a directory file is refused; otherwise the
    // test would say nothing about Xcursor files being exempt.
    ASSERT_GT(fs::file_size(path), kMaxOpenFileBytes);
    // Peak memory is counted for a whole process and does not fall again, so the opening is
    // measured in a child and its result comes back as text. The first callback has nothing to
    // prepare.
    const auto outcome = testing::runInChild(
        [] { return true; },
        [&] {
            const Result<OpenedCursor> opened = openCursorFile(path);
            // Asked for after the opening, so that the peak includes it.
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            // The first line is the frame count and the colour of one cell, or the message of a
            // failed opening, so the comparison below shows the reason; the second line is the
            // peak.
            return (opened
                        ? std::to_string(opened->cursor.frameCount()) +
                              (opened->drawing().cell(5, 5) == CellKind::Black ? " black" : " not")
                        : opened.message()) +
                   "\n" + std::to_string(usage.ru_maxrss);
        });
    ASSERT_TRUE(outcome.has_value()) << "the child failed";
    const std::size_t line = outcome->find('\n');
    EXPECT_EQ(outcome->substr(0, line), "8 black");
    // On Linux ru_maxrss is in kilobytes, so the bound is about 100 MB. The larger row's file, 50
    // images of 4 MiB, is twice that and could not be held in memory whole.
    EXPECT_LE(std::stol(outcome->substr(line + 1)), 100 * 1000) << "kilobytes resident";
}

INSTANTIATE_TEST_SUITE_P(OpenCursor, LargeXcursors,
                         ::testing::Values(LargeXcursor{"thirty_three_megabytes", {256, 256, 130}},
                                           LargeXcursor{"two_hundred_megabytes", {1024, 1024, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frames taken are held to what every container may decode.
TEST(OpenCursor, XcursorFramesPastTheDecodingBudgetAreRefused) {
    TempDir dir;
    const fs::path path = dir / "wait";
    // All 41 images are of nominal size 32, so all are taken as frames: at 4 MiB each they come to
    // 164 MiB, over the budget of 160. An edge of 1024 is still allowed, and so are 41 frames,
    // which leaves the budget as the reason for refusal.
    writeXcursor(path, {{kCursorSize, 1024, 41}});
    const Result<OpenedCursor> opened = openCursorFile(path);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.message(), "Не удалось открыть файл «" + path.string() +
                                    "»: на изображения файла ушло бы больше 160 МиБ");
}

TEST(OpenCursorFile, PassesOnTheFileSystemsReason) {
    TempDir dir;
    // The directory is new and nothing is put in it, so the path is valid up to its last part.
    const Result<OpenedCursor> opened = openCursorFile(dir / "gone.cur");
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.message(),
              "Не удалось открыть файл «" + (dir / "gone.cur").string() + "»: нет такого файла");
}

}  // namespace
}  // namespace curedit
