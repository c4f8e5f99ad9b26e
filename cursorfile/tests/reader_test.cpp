#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "cursorfile.h"
#include "testsupport.h"

namespace curedit {
namespace {

using testing::fixture;
using testing::readBytes;
using testing::sameState;
using testing::TempDir;
using testing::toVector;
using testing::writeBytes;
namespace fs = std::filesystem;

using Patch = std::vector<std::pair<std::size_t, std::uint8_t>>;
using Cell = std::pair<int, int>;

// A file laid out as the default cursor with some bytes changed, and what loading it gives.
struct Decoding {
    const char* name;
    Patch patch;
    int hotx;
    int hoty;
    std::vector<std::pair<Cell, CellKind>> cells;  // cells that are not transparent
};
void PrintTo(const Decoding& d, std::ostream* os) { *os << d.name; }

class Decode : public ::testing::TestWithParam<Decoding> {};

TEST_P(Decode, TakesTheHotspotAndMasksFromTheirPlaces) {
    const Decoding& d = GetParam();
    auto bytes = toVector(encodeCursor(startUp()));
    for (auto [offset, value] : d.patch) bytes[offset] = value;
    EditorState s = testing::randomDrawing(4);
    const std::string path = "mem.cur";
    CursorPicture picture;
    ASSERT_TRUE(decodeCursor(bytes, path, picture).ok());
    EXPECT_EQ(picture.hotx, d.hotx);
    EXPECT_EQ(picture.hoty, d.hoty);

    // The same through a file, into a state that held another drawing.
    TempDir dir;
    writeBytes(dir / path, bytes);
    const EditorState before = s;
    ASSERT_TRUE(loadCursorFile(dir / path, s).ok());
    EXPECT_EQ(s.hotx, d.hotx);
    EXPECT_EQ(s.hoty, d.hoty);
    for (int c = 1; c <= kGridMax; ++c)
        for (int r = 1; r <= kGridMax; ++r) {
            CellKind want = CellKind::Transparent;
            for (const auto& [at, kind] : d.cells)
                if (at == Cell{c, r}) want = kind;
            const CellKindInfo& info = cellKindInfo(want);
            ASSERT_EQ(s.andmask[c][r], info.andBit) << c << ":" << r;
            ASSERT_EQ(s.xormask[c][r], info.xorBit) << c << ":" << r;
            ASSERT_EQ(s.cellpic[c][r], info.bitmap) << c << ":" << r;
        }
    // Column and row 0 and the editing settings keep what they held.
    for (int i = 0; i <= kGridMax; ++i) {
        EXPECT_EQ(s.cellpic[0][i], before.cellpic[0][i]);
        EXPECT_EQ(s.andmask[i][0], before.andmask[i][0]);
        EXPECT_EQ(s.xormask[i][0], before.xormask[i][0]);
    }
    EXPECT_EQ(s.tool, before.tool);
    EXPECT_EQ(s.csize, before.csize);
    EXPECT_EQ(s.setb, before.setb);
}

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

// Decoding a refused image leaves the picture it was given alone.
TEST(Decode, RefusalLeavesThePictureAlone) {
    auto bytes = toVector(encodeCursor(startUp()));
    bytes[2] = 1;  // an icon
    CursorPicture picture;
    picture.hotx = 3;
    picture.andmask[5][6] = 1;
    const Status status = decodeCursor(bytes, "h.cur", picture);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Не удалось открыть файл «h.cur»: это значок, а не курсор");
    EXPECT_EQ(picture.hotx, 3);
    EXPECT_EQ(picture.andmask[5][6], 1);
    EXPECT_EQ(picture.andmask[1][1], 0);
}

// The fixtures made by data/make_fixtures.py that must load.
struct ValidFile {
    const char* name;
    int hotx;
    int hoty;
    int (*andBit)(int column, int row);
    int (*xorBit)(int column, int row);
};
void PrintTo(const ValidFile& v, std::ostream* os) { *os << v.name; }

int one(int, int) { return 1; }
int zero(int, int) { return 0; }
int bottomLeftOnly(int c, int r) { return c == 1 && r == 32; }
int notBottomLeft(int c, int r) { return !bottomLeftOnly(c, r); }
int arrowAnd(int c, int r) { return c <= r && r <= 20 && c <= 12 ? 0 : 1; }
int arrowXor(int c, int r) { return c < r && r <= 19 && 1 < c && c <= 11; }
int checker(int c, int r) { return (c + r) % 2; }
int lowerHalf(int, int r) { return r <= 16; }

class ValidFiles : public ::testing::TestWithParam<ValidFile> {};

TEST_P(ValidFiles, LoadWithTheirHotspotAndCells) {
    const ValidFile& v = GetParam();
    EditorState s = testing::randomDrawing(8);
    s.flopn = fixture(std::string("valid/") + v.name).string();
    const auto status = openPending(s);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(status->ok()) << status->message();
    EXPECT_EQ(s.flopn, "");
    EXPECT_EQ(s.hotx, v.hotx);
    EXPECT_EQ(s.hoty, v.hoty);
    for (int c = 1; c <= kGridMax; ++c)
        for (int r = 1; r <= kGridMax; ++r) {
            const CellKind kind = cellKindForBits(v.andBit(c, r), v.xorBit(c, r));
            ASSERT_EQ(s.andmask[c][r], v.andBit(c, r)) << c << ":" << r;
            ASSERT_EQ(s.xormask[c][r], v.xorBit(c, r)) << c << ":" << r;
            ASSERT_EQ(s.cellpic[c][r], cellKindInfo(kind).bitmap) << c << ":" << r;
        }
}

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
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

TEST(ValidFiles, DefaultFixtureIsWhatTheWriterSavesAtStartUp) {
    EXPECT_EQ(readBytes(fixture("valid/default.cur")), toVector(encodeCursor(startUp())));
}

TEST(ValidFiles, AnotherToolsFileSavesBackInThisWritersLayout) {
    EditorState s = startUp();
    ASSERT_TRUE(loadCursorFile(fixture("valid/other_tool.cur"), s).ok());
    auto expected = readBytes(fixture("valid/other_tool.cur"));
    expected[8] = 0;   // colour count
    expected[42] = 0;  // image size 256
    expected[43] = 1;
    expected[54] = 0;  // colours used
    EXPECT_EQ(toVector(encodeCursor(s)), expected);
}

TEST(ValidFiles, AHotspotPastTheDrawingSavesBackAsItsLowByte) {
    EditorState s = startUp();
    ASSERT_TRUE(loadCursorFile(fixture("valid/hotspot_300.cur"), s).ok());
    const CursorBytes saved = encodeCursor(s);
    EXPECT_EQ(saved[10], 44);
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

TEST_P(InvalidFiles, AreRefusedAndChangeNothing) {
    const InvalidFile& f = GetParam();
    const std::string path = fixture(std::string("invalid/") + f.name).string();
    EditorState s = testing::randomDrawing(12);
    s.flopn = path;
    EditorState expected = s;
    expected.flopn = "";

    const auto status = openPending(s);

    ASSERT_TRUE(status.has_value());
    ASSERT_FALSE(status->ok());
    EXPECT_EQ(status->message(), "Не удалось открыть файл «" + path + "»: " + f.reason);
    EXPECT_TRUE(sameState(s, expected));
    EXPECT_FALSE(openPending(s).has_value());
}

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
        for (const InvalidFile& f : kInvalidFiles) listed = listed || name == f.name;
        EXPECT_TRUE(listed) << name;
    }
    EXPECT_EQ(files, kInvalidFiles.size());
}

// Refusals that need the file system rather than a fixture.
struct Refusal {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;
    std::string reason;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class LoadRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(LoadRefusals, LeaveTheStateAlone) {
    const Refusal& r = GetParam();
    TempDir dir;
    const fs::path path = r.make(dir.path());
    EditorState s = testing::randomDrawing(13);
    const EditorState before = s;
    const Status status = loadCursorFile(path, s);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Не удалось открыть файл «" + path.string() + "»: " + r.reason);
    EXPECT_TRUE(sameState(s, before));
}

INSTANTIATE_TEST_SUITE_P(
    Reader, LoadRefusals,
    ::testing::Values(
        Refusal{"missing_file", [](const fs::path& d) { return d / "x.cur"; }, "нет такого файла"},
        Refusal{"missing_folder", [](const fs::path& d) { return d / "none" / "x.cur"; },
                "нет такого файла"},
        Refusal{"directory_named_x_cur",
                [](const fs::path& d) {
                    fs::create_directory(d / "x.cur");
                    return d / "x.cur";
                },
                "это каталог"},
        // Opening a FIFO for reading would wait for a writer; it must be refused at once.
        Refusal{"fifo_named_x_cur",
                [](const fs::path& d) {
                    EXPECT_EQ(::mkfifo((d / "x.cur").c_str(), 0644), 0);
                    return d / "x.cur";
                },
                "это не обычный файл"},
        Refusal{"device", [](const fs::path&) { return fs::path("/dev/zero"); },
                "это не обычный файл"},
        Refusal{"oversized_sparse_file",
                [](const fs::path& d) {
                    const fs::path p = d / "x.cur";
                    writeBytes(p, toVector(encodeCursor(startUp())));
                    fs::resize_file(p, std::uintmax_t{1} << 40);
                    return p;
                },
                "файл слишком велик (1099511627776 байт)"},
        Refusal{"one_byte_over_the_bound",
                [](const fs::path& d) {
                    const fs::path p = d / "x.cur";
                    writeBytes(p, toVector(encodeCursor(startUp())));
                    fs::resize_file(p, kMaxCursorFileBytes + 1);
                    return p;
                },
                "файл слишком велик (65537 байт)"},
        Refusal{"at_the_bound_is_read_and_judged",
                [](const fs::path& d) {
                    const fs::path p = d / "x.cur";
                    writeBytes(p, toVector(encodeCursor(startUp())));
                    fs::resize_file(p, kMaxCursorFileBytes);
                    return p;
                },
                "после изображения есть лишние данные"},
        Refusal{"name_too_long",
                [](const fs::path& d) { return d / (std::string(300, 'n') + ".cur"); },
                "слишком длинное имя"},
        Refusal{"through_a_file",
                [](const fs::path& d) {
                    writeBytes(d / "f", {1});
                    return d / "f" / "x.cur";
                },
                "часть пути не является каталогом"},
        Refusal{"empty_path", [](const fs::path&) { return fs::path(); },
                "недопустимое имя файла"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadCursorFile, FollowsASymbolicLink) {
    TempDir dir;
    fs::create_symlink(fixture("valid/other_tool.cur"), dir / "link.cur");
    EditorState s = startUp();
    ASSERT_TRUE(loadCursorFile(dir / "link.cur", s).ok());
    EXPECT_EQ(s.hotx, 31);
    EXPECT_EQ(s.hoty, 0);
}

TEST(LoadCursorFile, RefusedWithoutReadPermission) {
    TempDir dir;
    fs::permissions(dir.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path path = dir / "x.cur";
    writeBytes(path, toVector(encodeCursor(startUp())));
    fs::permissions(path, fs::perms::none);

    const auto result = testing::runUnprivileged([&] {
        EditorState s = testing::randomDrawing(2);
        const Status status = loadCursorFile(path, s);
        const bool untouched = sameState(s, testing::randomDrawing(2));
        return (untouched ? "untouched " : "changed ") + status.message();
    });

    ASSERT_TRUE(result.has_value()) << "could not give up root";
    EXPECT_EQ(*result,
              "untouched Не удалось открыть файл «" + path.string() + "»: доступ запрещён");
}

TEST(OpenPending, DoesNothingWhenNoOpenIsPending) {
    EditorState s = testing::randomDrawing(6);
    const EditorState before = s;
    EXPECT_FALSE(openPending(s).has_value());
    EXPECT_TRUE(sameState(s, before));
}

TEST(OpenPending, ClearsFlopnWhenTheFileIsMissing) {
    TempDir dir;
    EditorState s = testing::randomDrawing(6);
    s.flopn = (dir / "gone.cur").string();
    EditorState expected = s;
    expected.flopn = "";
    const auto status = openPending(s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->message(),
              "Не удалось открыть файл «" + (dir / "gone.cur").string() + "»: нет такого файла");
    EXPECT_TRUE(sameState(s, expected));
}

}  // namespace
}  // namespace curedit
