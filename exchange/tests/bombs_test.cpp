// The files of cursorfile/fuzz/make_bombs.py, each small and made to hang or swell a reader:
// every one is decided as its row says, in a child process held to 20 s of processor time
// (a reader that hangs is killed and the row fails) and, afterwards, to the 100 MB of
// resident memory an import may take at most.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QString>
#include <filesystem>
#include <set>
#include <string>

#include "core/document.h"
#include "cursorfile/giflzw.h"
#include "cursorfile/jpegmarkers.h"
#include "cursorfile/tests/testsupport.h"
#include "exchange/imageimport.h"

namespace curedit {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's shadow memory and quarantine are no part of what the program itself takes:
// the quarantine alone keeps up to 256 MiB of freed memory, which a file of many images that
// each fail to decode fills.
constexpr long kMaxResidentKilobytes = 450 * 1000;
#else
constexpr long kMaxResidentKilobytes = 100 * 1000;
#endif
constexpr rlim_t kMaxProcessorSeconds = 20;

fs::path bomb(const std::string& name) { return fs::path(CUREDIT_BOMBS) / name; }

// A bomb and how it must be decided: opened as one kind in every cell with this notice, or
// refused with this reason after «Не удалось открыть файл «…»: ».
struct Bomb {
    const char* file;
    bool opens;
    CellKind everyCell;  // when it opens
    const char* text;    // the notice, or the reason of the refusal
};
void PrintTo(const Bomb& b, std::ostream* os) { *os << b.file; }

class Bombs : public ::testing::TestWithParam<Bomb> {};

TEST_P(Bombs, AreDecidedWithinTheLimits) {
    const Bomb& b = GetParam();
    const fs::path path = bomb(b.file);
    const auto outcome = testing::runInChild(
        [] {
            const rlimit cpu{kMaxProcessorSeconds, kMaxProcessorSeconds};
            return ::setrlimit(RLIMIT_CPU, &cpu) == 0;
        },
        [&] {
            const Result<OpenedCursor> imported =
                openDrawing(QString::fromStdString(path.string()));
            std::string out;
            if (imported) {
                out = "opened\n" + imported->notice.shown() + "\n";
                bool uniform = true;
                for (int row = 0; row < kCursorSize; ++row)
                    for (int column = 0; column < kCursorSize; ++column)
                        uniform = uniform && imported->drawing().cell(column, row) == b.everyCell;
                out += uniform ? "uniform\n" : "not uniform\n";
            } else {
                out = "refused\n" + imported.message() + "\n";
            }
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            return out + std::to_string(usage.ru_maxrss);
        });
    ASSERT_TRUE(outcome.has_value()) << "the child was killed or failed";
    const std::string expected =
        b.opens ? std::string("opened\n") + b.text + "\nuniform\n"
                : "refused\nНе удалось открыть файл «" + path.string() + "»: " + b.text + "\n";
    ASSERT_EQ(outcome->substr(0, expected.size()), expected);
    const long kilobytes = std::stol(outcome->substr(expected.size()));
    EXPECT_LE(kilobytes, kMaxResidentKilobytes);
}

// 63 entries share one damaged PNG: it is decoded once, and the last entry is taken.
const std::string kSharedBadPngNotice = [] {
    std::string notice =
        "В файле 64 изображения (1 × 1); открыто 1 × 1, 32 бита, увеличено 1 × 1 → 32 × 32, "
        "переведено в чёрно-белое";
    for (int entry = 1; entry <= 63; ++entry)
        notice += "; изображение " + std::to_string(entry) + " пропущено: PNG повреждён";
    return notice + "; у значка нет активной точки, она поставлена в (1, 1)";
}();

const std::vector<Bomb> kBombs{
    // Image data that inflates to 4 GiB past the rows of a 32 x 32 PNG: read only as far as
    // the rows, in a directory and as a file of its own.
    {"ico_64_entries_one_png_inflating_4gib.ico", true, CellKind::Black,
     "В файле 64 изображения (32 × 32); открыто 32 × 32, 32 бита, переведено в чёрно-белое; у "
     "значка нет активной точки, она поставлена в (1, 1)"},
    {"ani_png_inflating_4gib.ani", true, CellKind::Black,
     "Анимированный курсор: 1 кадр, 1 шаг; кадр 1: изображение 32 × 32, 32 бита на точку, "
     "переведено в чёрно-белое; у значка нет активной точки, она поставлена в (1, 1)"},
    {"ico_63_entries_one_bad_png.ico", true, CellKind::Black, kSharedBadPngNotice.c_str()},
    // 256 such frames: one budget for the whole file, spent long before the last frame.
    {"ani_256_frames_sharing_a_bad_png.ani",
     false,
     {},
     "кадр 214 анимированного курсора не читается: на изображения файла ушло бы больше 160 "
     "МиБ"},
    {"png_inflating_4gib.png", true, CellKind::Black,
     "Записи hotspot нет, активная точка — клетка (1, 1)"},
    // Only the first text chunks are read, and only so far.
    {"png_1000_text_chunks.png", true, CellKind::Black,
     "Записи hotspot нет, активная точка — клетка (1, 1)"},
    {"png_rgb_4096.png", true, CellKind::Black,
     "Записи hotspot нет, активная точка — клетка (1, 1)"},
    // 64 PNGs nested in one another, all reading one tail of 15 MiB of empty blocks: each
    // stops once its data has run far past what its rows could take.
    {"ico_64_nested_pngs_of_empty_blocks.ico",
     false,
     {},
     "ни одно из 64 изображений не читается (изображение 1: PNG повреждён)"},
    // The first of 62 equal entries, the only one decoded.
    {"ico_62_bitmaps_256.ico", true, CellKind::White,
     "В файле 62 изображения (256 × 256); открыто 256 × 256, 32 бита, уменьшено 256 × 256 → "
     "32 × 32, переведено в чёрно-белое; у значка нет активной точки, она поставлена в (1, 1)"},
    {"xcursor_1024", true, CellKind::Black,
     "Курсор Xcursor: изображение 1024 × 1024, 32 бита на точку, уменьшено 1024 × 1024 → "
     "32 × 32, переведено в чёрно-белое"},
    // All of one nominal size: an animation of more frames than the editor keeps.
    {"xcursor_65536_images",
     false,
     {},
     "в курсоре Xcursor 65536 кадров, а открыть можно не больше 256"},
    {"jpeg_progressive_20000_empty_scans.jpg",
     false,
     {},
     "JPEG из 20000 проходов — больше допустимых 100"},
    {"jpeg_progressive_100_empty_scans.jpg", true, CellKind::White,
     "Изображение JPEG 4096 × 4096, 8 бит на точку, переведено в чёрно-белое; уменьшено 4096 × "
     "4096 → 32 × 32; записи hotspot нет, активная точка — клетка (1, 1)"},
    {"jpeg_progressive_colour_4096.jpg",
     false,
     {},
     "JPEG 4096 × 4096 из нескольких проходов занял бы в памяти больше 48 МиБ"},
    // Read at half its size; flat grey at 128 is not dark.
    {"jpeg_baseline_4096.jpg", true, CellKind::White,
     "Изображение JPEG 4096 × 4096, 8 бит на точку, переведено в чёрно-белое; уменьшено 4096 × "
     "4096 → 32 × 32; записи hotspot нет, активная точка — клетка (1, 1)"},
    {"jpeg_claims_65500.jpg", false, {}, "изображение 65500 × 65500 больше допустимых 4096 × 4096"},
    {"gif_claims_4096.gif", true, CellKind::Black,
     "Записи hotspot нет, активная точка — клетка (1, 1)"},
    {"gif_codes_past_image.gif", false, {}, "сжатые данные изображения длиннее его строк"},
    // Every image of an animation is held to the same bound, the frames to the editor's
    // number, and all their screens to the budget of one file's images.
    {"gif_codes_past_third_image.gif", false, {}, "сжатые данные изображения длиннее его строк"},
    {"gif_300_frames.gif", false, {}, "в GIF 300 кадров, а открыть можно не больше 256"},
    {"gif_2_frames_of_4096.gif", true, CellKind::Black,
     "Анимация GIF из 2 кадров. Записи hotspot нет, активная точка — клетка (1, 1)"},
    {"gif_40_frames_of_1024.gif", true, CellKind::Black,
     "Анимация GIF из 40 кадров. Записи hotspot нет, активная точка — клетка (1, 1)"},
    {"gif_256_frames_of_1024.gif", false, {}, "на изображения файла ушло бы больше 160 МиБ"},
    {"bmp_claims_4096.bmp", false, {}, "изображение повреждено"},
};

INSTANTIATE_TEST_SUITE_P(Import, Bombs, ::testing::ValuesIn(kBombs), [](const auto& info) {
    std::string name = info.param.file;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
});

// Every file the script writes has a row above.
TEST(BombFiles, EveryFileHasARow) {
    std::set<std::string> listed;
    for (const Bomb& b : kBombs) listed.insert(b.file);
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(bomb("")))
        found.insert(entry.path().filename());
    EXPECT_EQ(found, listed);
}

// A progressive JPEG as another encoder writes it (data/make_jpeg_fixtures.py): its scans and
// coefficients are within the limits, and it is read at half its size with the same cells.
TEST(EncodedJpeg, ProgressiveOpensReadScaled) {
    const std::vector<std::uint8_t> bytes =
        testing::readBytes(fs::path(PNG_TEST_DATA) / "progressive_halves_2560.jpg");
    const Result<JpegShape> shape = readJpegShape(bytes);
    ASSERT_TRUE(shape.ok()) << shape.message();
    EXPECT_TRUE(shape->progressive);
    EXPECT_EQ(shape->width, 2560);
    EXPECT_EQ(shape->height, 2560);
    EXPECT_EQ(shape->scans, 10);
    // 4:2:0: luma at full resolution, both chroma planes at half on each side; two bytes each.
    EXPECT_EQ(shape->coefficientBytes, 2u * 64 * (320 * 320 + 2 * 160 * 160));

    const Result<OpenedCursor> imported = decodeDrawing(bytes, "halves.jpg");
    ASSERT_TRUE(imported.ok()) << imported.message();
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            ASSERT_EQ(imported->drawing().cell(column, row),
                      column < 16 ? CellKind::Black : CellKind::White)
                << column << ", " << row;
}

// GIFs as an encoder writes them (data/make_gif_fixtures.py): their codes stand for each
// pixel once, so they are counted exactly and open.
struct EncodedGif {
    const char* file;  // under data/
    int width, height;
};
void PrintTo(const EncodedGif& g, std::ostream* os) { *os << g.file; }

class EncodedGifs : public ::testing::TestWithParam<EncodedGif> {};

TEST_P(EncodedGifs, CodesCoverEachPixelOnce) {
    const EncodedGif& g = GetParam();
    const std::vector<std::uint8_t> bytes =
        testing::readBytes(fs::path(PNG_TEST_DATA) / GetParam().file);
    const Result<GifImage> first = readGifFirstImage(bytes);
    ASSERT_TRUE(first.ok()) << first.message();
    EXPECT_EQ(first->width, g.width);
    EXPECT_EQ(first->height, g.height);
    EXPECT_EQ(first->codedPixels, std::uint64_t(g.width) * g.height);
    const Result<OpenedCursor> imported = decodeDrawing(bytes, g.file);
    EXPECT_TRUE(imported.ok()) << imported.message();
}

INSTANTIATE_TEST_SUITE_P(Import, EncodedGifs,
                         ::testing::Values(EncodedGif{"gif_noise_45x37.gif", 45, 37},
                                           EncodedGif{"gif_runs_300x64.gif", 300, 64}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace curedit
