// Animated cursors: the fixtures of data/make_animation_fixtures.py opened, refused, and the
// writer's bytes against that independent writer's.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cursorfile/ani.h"
#include "cursorfile/layout.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

using testing::fixture;
using testing::readBytes;
namespace fs = std::filesystem;

// Which frame of the fixtures a drawing is: the column of its black cell in row 0, -1 for
// none; make_animation_fixtures.py draws frame n with that cell at column n.
int frameNumber(const Document& document) {
    // Scans from the left and stops at the first black cell, so further black cells in row 0 would
    // not change the number.
    for (int column = 0; column < kCursorSize; ++column)
        if (document.cell(column, 0) == CellKind::Black) return column;
    // No row of the table expects -1, so a step whose top row has no black cell fails the
    // comparison.
    return -1;
}

struct AnimationCase {
    const char* file;               // under data/animated/valid/
    std::vector<int> frames;        // the fixture frame each step shows
    std::vector<std::uint32_t> ms;  // each step's time
    Hotspot hotspot;
    bool exact;  // saving it again gives its very bytes
    const char* notice;
};
// GoogleTest finds this by argument type and prints the file name in its output instead of the
// struct's raw bytes.
void PrintTo(const AnimationCase& t, std::ostream* os) { *os << t.file; }

class Animations : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(Animations, OpenWithEveryStepAsAFrame) {
    const AnimationCase& t = GetParam();
    const fs::path path = fixture(std::string("animated/valid/") + t.file);
    const Result<OpenedCursor> opened = openCursorFile(path);
    ASSERT_TRUE(opened.ok()) << opened.message();
    const Cursor cursor = opened->cursor;
    ASSERT_EQ(cursor.frameCount(), t.frames.size());
    for (std::size_t i = 0; i < cursor.frameCount(); ++i) {
        EXPECT_EQ(frameNumber(cursor.frame(i).document), t.frames[i]) << "step " << i;
        EXPECT_EQ(cursor.frame(i).ms, t.ms[i]) << "step " << i;
        EXPECT_EQ(cursor.frame(i).document.hotspot(), t.hotspot) << "step " << i;
        EXPECT_EQ(cursor.frame(i).document.cell(3, 31), CellKind::White) << "step " << i;
    }
    EXPECT_EQ(opened->converted, !t.exact);
    EXPECT_EQ(opened->notice.shown(), t.notice);
    // An exact copy comes out of the writer byte for byte; any other writes and reads back
    // as the same frames.
    const std::vector<std::uint8_t> written = encodeAnimation(cursor);
    if (t.exact) {
        EXPECT_EQ(written, readBytes(path));
    }
    const Result<OpenedCursor> again = decodeAnyCursor(written, "again.ani");
    ASSERT_TRUE(again.ok()) << again.message();
    EXPECT_FALSE(again->converted);
    EXPECT_EQ(again->cursor, cursor);
}

// Frame numbers for a long run: 4 steps give 0, 1, 0, 1.
std::vector<int> alternating(int steps) {
    std::vector<int> out;
    for (int i = 0; i < steps; ++i) out.push_back(i % 2);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Animations,
    ::testing::Values(
        AnimationCase{
            // Frame 0 shown for two times: the editor would store it twice.
            "seq_mixed_rates.ani",
            {0, 1, 2, 1, 0},
            {100, 50, 200, 50, 500},
            {5, 6},
            false,
            "Анимированный курсор: 3 кадра, 5 шагов; файл записан не так, как его сохраняет "
            "редактор"},
        AnimationCase{"one_rate.ani", {0, 1}, {167, 167}, {5, 6}, true, ""},
        AnimationCase{"seq_mixed_rates_other_order.ani",
                      {0, 1, 2, 1, 0},
                      {100, 50, 200, 50, 500},
                      {5, 6},
                      false,
                      "Анимированный курсор: 3 кадра, 5 шагов; файл записан не так, как его "
                      "сохраняет редактор"},
        AnimationCase{"seq_not_flagged.ani",
                      {0, 1},
                      {100, 100},
                      {5, 6},
                      false,
                      "Анимированный курсор: 2 кадра, 2 шага; файл записан не так, как его "
                      "сохраняет редактор"},
        AnimationCase{"zero_rate.ani",
                      {0, 1},
                      {17, 67},
                      {5, 6},
                      false,
                      "Анимированный курсор: 2 кадра, 2 шага; время 0 прочитано как 1/60 секунды"},
        AnimationCase{"different_hotspots.ani",
                      {0, 1},
                      {100, 100},
                      {5, 6},
                      false,
                      "Анимированный курсор: 2 кадра, 2 шага; у кадров разные активные точки, у "
                      "всех взята точка первого кадра (6, 7)"},
        AnimationCase{
            "mixed_sizes.ani",
            {0, 2},
            {100, 100},
            {5, 6},
            false,
            "Анимированный курсор: 2 кадра, 2 шага; кадр 2: изображение 16 × 16, 1 бит "
            "на точку, увеличено 16 × 16 → 32 × 32; у кадров разные активные точки, у всех "
            "взята точка первого кадра (6, 7)"},
        AnimationCase{"rate_past_longest.ani",
                      {0, 1},
                      {10000, 67},
                      {5, 6},
                      false,
                      "Анимированный курсор: 2 кадра, 2 шага; время больше 10000 мс прочитано как "
                      "10000 мс"},
        AnimationCase{"one_frame_hotspot_300.ani",
                      {0},
                      {100},
                      {31, 31},
                      false,
                      "Анимированный курсор: 1 кадр, 1 шаг; активная точка (45, 45) лежит вне "
                      "изображения и перенесена в (32, 32)"},
        AnimationCase{"exact_times.ani", {0, 1, 2}, {40, 33, 17}, {5, 6}, true, ""},
        AnimationCase{"exact_times_disagreeing.ani",
                      {0, 1},
                      {100, 100},
                      {5, 6},
                      false,
                      "Анимированный курсор: 2 кадра, 2 шага; файл записан не так, как его "
                      "сохраняет редактор"},
        AnimationCase{"exact_times_short.ani",
                      {0, 1},
                      {33, 33},
                      {5, 6},
                      false,
                      "Анимированный курсор: 2 кадра, 2 шага; файл записан не так, как его "
                      "сохраняет редактор"},
        AnimationCase{"xcursor_times",
                      {0, 1, 2, 3},
                      {40, 33, 17, 1234},
                      {5, 6},
                      false,
                      "Курсор Xcursor: в файле 4 изображения (32 × 32); открыто 32 × 32, 32 бита, "
                      "переведено в чёрно-белое"},
        AnimationCase{"steps_256.ani",
                      alternating(256),
                      std::vector<std::uint32_t>(256, 17),
                      {5, 6},
                      true,
                      ""}),
    [](const auto& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// reason is just the part after the file name and colon; the test puts the common beginning in
// front.
struct RefusalCase {
    const char* file;  // under data/animated/invalid/
    const char* reason;
};
void PrintTo(const RefusalCase& t, std::ostream* os) { *os << t.file; }

class BadAnimations : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BadAnimations, AreRefusedSayingWhy) {
    const fs::path path = fixture(std::string("animated/invalid/") + GetParam().file);
    const Result<OpenedCursor> opened = openCursorFile(path);
    // Fatal, since an opened file has no refusal to compare.
    ASSERT_FALSE(opened.ok());
    // The whole message is compared, with the path spelled exactly as it was passed to
    // openCursorFile.
    EXPECT_EQ(opened.message(),
              "Не удалось открыть файл «" + path.string() + "»: " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BadAnimations,
    ::testing::Values(RefusalCase{"more_frames_than_header.ani",
                                  "в анимированном курсоре 2 кадров, а в заголовке сказано 1"},
                      RefusalCase{"seq_past_frames.ani", "шаг 3 указывает на кадр 3, а кадров 2"},
                      RefusalCase{"steps_257.ani",
                                  "в анимированном курсоре 257 шагов, а открыть можно не "
                                  "больше 256"},
                      RefusalCase{"frames_400.ani",
                                  "в анимированном курсоре 400 шагов, а открыть можно не "
                                  "больше 256"},
                      RefusalCase{"seq_short.ani", "последовательность кадров короче 3 шагов"},
                      RefusalCase{"rate_short.ani", "блок времён кадров короче 2 шагов"},
                      RefusalCase{"header_short.ani", "заголовок анимированного курсора обрезан"},
                      RefusalCase{"no_frames.ani", "анимированный курсор без кадров"},
                      RefusalCase{"no_steps.ani", "анимированный курсор без шагов"}),
    [](const auto& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// Every fixture on disk has its row, so none is made and forgotten.
TEST(AnimationFixtures, EachHasARow) {
    std::size_t valid = 0, invalid = 0;
    for (const auto& entry : fs::directory_iterator(fixture("animated/valid"))) {
        (void)entry;
        ++valid;
    }
    for (const auto& entry : fs::directory_iterator(fixture("animated/invalid"))) {
        (void)entry;
        ++invalid;
    }
    EXPECT_EQ(valid, 14u);
    EXPECT_EQ(invalid, 9u);
}

// Frames alike are stored once and shown by the order; a still run of one drawing too.
// Each time is written as the nearest 1/60 s for Windows, and exactly where that is not it.
TEST(AnimationWriter, StoresFramesAlikeOnceAndKeepsEveryStepAndTime) {
    Document a, b;
    b.setCell(4, 4, CellKind::Inverse);
    // Alike is the same picture for the same 1/60 s: a picture shown for another time is
    // stored again, as some readers give a stored frame one time only.
    const Cursor cursor(
        std::vector<Frame>{{a, 100}, {b, 100}, {a, 40}, {a, 10000}, {a, 100}, {a, 10}, {b, 100}});
    const std::vector<std::uint8_t> bytes = encodeAnimation(cursor);
    const Result<AnimationParts> parts = readAnimation(bytes);
    ASSERT_TRUE(parts.ok()) << parts.message();
    EXPECT_EQ(parts->frames.size(), 5u);
    EXPECT_EQ(parts->steps, (std::vector<std::uint32_t>{0, 1, 2, 3, 0, 4, 1}));
    EXPECT_EQ(parts->ms, (std::vector<std::uint32_t>{100, 100, 40, 10000, 100, 10, 100}));
    for (const auto frame : parts->frames) {
        EXPECT_EQ(frame.size(), 326u);
    }
    // The chunks between the header and the frames, as Windows reads the rates.
    const auto word = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
               std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
    };
    const std::size_t rate = 12 + 8 + 36 + 8 + 4 * 7;  // after the header and "seq "
    ASSERT_EQ(std::string(bytes.begin() + rate, bytes.begin() + rate + 4), "rate");
    EXPECT_EQ(word(rate + 4), 28u);
    const std::uint32_t ticks[] = {6, 6, 2, 600, 6, 1, 6};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(word(rate + 8 + 4 * i), ticks[i]) << i;
    const std::size_t exact = rate + 8 + 28;
    ASSERT_EQ(std::string(bytes.begin() + exact, bytes.begin() + exact + 4), "msec");
    EXPECT_EQ(word(exact + 4), 28u);

    const Result<OpenedCursor> opened = decodeAnyCursor(bytes, "x.ani");
    ASSERT_TRUE(opened.ok());
    EXPECT_FALSE(opened->converted);
    EXPECT_EQ(opened->cursor, cursor);
}

// Frames that differ in one cell, wherever it lies, are each stored; the same again is not.
TEST(AnimationWriter, TellsApartFramesThatDifferInOneCellAnywhere) {
    std::vector<Frame> frames{{Document(), 100}};
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31},
                                      std::pair{31, 31}, std::pair{17, 9}}) {
        Document one;
        one.setCell(column, row, CellKind::White);
        frames.push_back({one, 100});
    }
    frames.push_back(frames[3]);
    const std::vector<std::uint8_t> bytes = encodeAnimation(Cursor(frames));
    const Result<AnimationParts> parts = readAnimation(bytes);
    ASSERT_TRUE(parts.ok()) << parts.message();
    EXPECT_EQ(parts->frames.size(), 6u);
    EXPECT_EQ(parts->steps, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 3}));
}

// A frame whose header fields another tool wrote differently opens as the same drawing, but
// the file is then no longer what the editor would write.
TEST(AnimationWriter, AFrameInAnotherLayoutMakesTheFileConverted) {
    Document a, b;
    b.setCell(4, 4, CellKind::Inverse);
    std::vector<std::uint8_t> bytes =
        encodeAnimation(Cursor(std::vector<Frame>{{a, 100}, {b, 100}}));
    const Result<AnimationParts> parts = readAnimation(bytes);
    ASSERT_TRUE(parts.ok());
    // The second frame's colours-used field: 2 where the editor writes 0.
    const auto at = static_cast<std::size_t>(parts->frames[1].data() - bytes.data());
    bytes[at + layout::kColoursUsed] = 2;
    const Result<OpenedCursor> opened = decodeAnyCursor(bytes, "x.ani");
    ASSERT_TRUE(opened.ok()) << opened.message();
    EXPECT_TRUE(opened->converted);
    EXPECT_EQ(opened->cursor, Cursor(std::vector<Frame>{{a, 100}, {b, 100}}));
}

// Times that are whole 1/60 s need no exact chunk: the file is as Windows programs write it.
TEST(AnimationWriter, WritesNoExactTimesWhereTheRatesSayThem) {
    const Cursor cursor(std::vector<Frame>{{Document(), 100}, {Document(), 50}, {Document(), 17}});
    const std::vector<std::uint8_t> bytes = encodeAnimation(cursor);
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), std::begin("msec"), std::end("msec") - 1),
              bytes.end());
    EXPECT_EQ(readAnimation(bytes)->ms, (std::vector<std::uint32_t>{100, 50, 17}));
}

}  // namespace
}  // namespace curedit
