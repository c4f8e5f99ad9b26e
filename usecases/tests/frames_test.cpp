/*
 * Checks how frames from several cursor files are gathered into one animation, how PNG files are
 * numbered, and how a cursor is written out as PNG. The gathering tests read nothing from disk: an
 * in-memory map stands behind the reader callback, and its log of asked paths shows where
 * gathering stopped. Frames are told apart by the column of one black cell, so their order can be
 * checked after the merge. The writing tests use a scratch folder, and the animated one imports
 * its files again to compare whole drawings.
 */
#include "usecases/frames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cursorfile/pngimage.h"
#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;

// A drawing told apart by one black cell, with its hotspot.
Frame frameMarked(int column, Hotspot hotspot, std::uint32_t ms = kDefaultFrameMs) {
    Frame frame;
    // The mark is in row 0, so the column alone tells which frame this is; two frames with one
    // column differ at most by hotspot and time.
    frame.document.setCell(column, 0, CellKind::Black);
    frame.document.setHotspot(hotspot);
    frame.ms = ms;
    return frame;
}

// The files of a test, as the reader hands them over; any other path cannot be read.
struct Files {
    std::map<std::string, Cursor> cursors;
    std::vector<std::string> read;  // the paths asked for, in order
    // The callback holds a pointer to this object, so the Files must outlive it and stay where it
    // is.
    FramesReader reader() {
        return [this](const std::string& path) -> Result<OpenedCursor> {
            // Logged before the lookup, so a path that cannot be read counts as asked for too.
            read.push_back(path);
            const auto found = cursors.find(path);
            if (found == cursors.end())
                return Result<OpenedCursor>::failure(Text::verbatim("no " + path));
            // The cursor is copied out of the map, so a path listed twice gives the same frames
            // both times.
            return OpenedCursor{found->second, true, Text::verbatim("read " + path)};
        };
    }
};

// Three paths give five frames: two from a, one from b, and two more when a comes round again. The
// hotspot {3, 4} of the first file replaces the {9, 9} of b.
TEST(GatherFrames, TakesEveryFileInOrderWithOneHotspot) {
    Files files;
    files.cursors["a"] =
        Cursor(std::vector<Frame>{frameMarked(0, {3, 4}, 20), frameMarked(1, {3, 4}, 90)});
    files.cursors["b"] = Cursor(std::vector<Frame>{frameMarked(2, {9, 9}, 300)});
    const Result<GatheredFrames> gathered = gatherFrames({"a", "b", "a"}, files.reader());
    ASSERT_TRUE(gathered.ok()) << gathered.message();
    ASSERT_EQ(gathered->frames.size(), 5u);
    const int marked[] = {0, 1, 2, 0, 1};
    const std::uint32_t ms[] = {20, 90, 300, 20, 90};
    for (std::size_t n = 0; n < 5; ++n) {
        EXPECT_EQ(gathered->frames[n].document.cell(marked[n], 0), CellKind::Black) << n;
        EXPECT_EQ(gathered->frames[n].ms, ms[n]) << n;
        EXPECT_EQ(gathered->frames[n].document.hotspot(), (Hotspot{3, 4})) << n;
    }
    EXPECT_TRUE(gathered->hotspotsMoved);
    // One notice per file read, the repeated one included, in reading order; index 1 is therefore
    // b's.
    ASSERT_EQ(gathered->notices.size(), 3u);
    EXPECT_EQ(gathered->notices[1].shown(), "read b");
}

TEST(GatherFrames, GivesTheTimeAndHotspotAsked) {
    Files files;
    files.cursors["a"] = Cursor(std::vector<Frame>{frameMarked(0, {1, 1}), frameMarked(1, {1, 1})});
    FrameGathering how;
    how.ms = 250;
    // The hotspot asked for is the one both frames already have, so nothing counts as moved
    // although a hotspot was given.
    how.hotspot = Hotspot{1, 1};
    const Result<GatheredFrames> gathered = gatherFrames({"a"}, files.reader(), how);
    ASSERT_TRUE(gathered.ok()) << gathered.message();
    for (const Frame& frame : gathered->frames) EXPECT_EQ(frame.ms, 250u);
    EXPECT_FALSE(gathered->hotspotsMoved);
}

struct Refusal {
    const char* name;
    std::vector<std::string> paths;
    // The number of frames the gathering may hold, not the number of files.
    std::size_t room;
    const char* message;
    std::size_t filesRead;  // no file is read past the refusal
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name when a test fails,
// so it must stay in the namespace of its type.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class GatherFramesRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(GatherFramesRefusal, SaysWhyAndReadsNoFurther) {
    Files files;
    files.cursors["two"] =
        Cursor(std::vector<Frame>{frameMarked(0, {0, 0}), frameMarked(1, {0, 0})});
    FrameGathering how;
    how.room = GetParam().room;
    const Result<GatheredFrames> gathered = gatherFrames(GetParam().paths, files.reader(), how);
    ASSERT_FALSE(gathered.ok());
    EXPECT_EQ(gathered.message(), GetParam().message);
    EXPECT_EQ(files.read.size(), GetParam().filesRead);
}

// The file "two" holds two frames. With room for 3, the first file fits and the second would make
// 4, so the third is not asked for: 2 reads. An unreadable second path also stops at 2, and an
// empty list is refused before the reader is called. The text for too many frames names the
// editor's 256, whatever room was given.
INSTANTIATE_TEST_SUITE_P(
    Frames, GatherFramesRefusal,
    ::testing::Values(Refusal{"unreadable", {"two", "none", "two"}, kMaxFrames, "no none", 2},
                      Refusal{"past_the_room",
                              {"two", "two", "two"},
                              3,
                              "кадров больше 256: столько анимированный курсор редактора не держит",
                              2},
                      Refusal{"no_file", {}, kMaxFrames, "не указано ни одного рисунка", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Numbering {
    const char* name;
    std::size_t count;
    const char* first;
    const char* last;
};
void PrintTo(const Numbering& n, std::ostream* os) { *os << n.name; }

class NumberedPngNames : public ::testing::TestWithParam<Numbering> {};

// The count sets the width of the number: 9 names take one digit, 10 take two and 256 take three.
// The zeros in front make text order the same as frame order.
TEST_P(NumberedPngNames, SortInOrder) {
    const std::vector<std::string> names = numberedPngNames("busy wait", GetParam().count);
    ASSERT_EQ(names.size(), GetParam().count);
    EXPECT_EQ(names.front(), GetParam().first);
    EXPECT_EQ(names.back(), GetParam().last);
    // The strict comparison rules out a repeated name as well as a wrong order.
    for (std::size_t n = 1; n < names.size(); ++n) EXPECT_LT(names[n - 1], names[n]);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, NumberedPngNames,
    ::testing::Values(Numbering{"one", 1, "busy wait-1.png", "busy wait-1.png"},
                      Numbering{"nine", 9, "busy wait-1.png", "busy wait-9.png"},
                      Numbering{"ten", 10, "busy wait-01.png", "busy wait-10.png"},
                      Numbering{"most", kMaxFrames, "busy wait-001.png", "busy wait-256.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteFramesAsPng, WritesEveryFrameThatReadsBack) {
    TempDir dir;
    const Cursor cursor(std::vector<Frame>{frameMarked(0, {5, 6}), frameMarked(7, {5, 6}),
                                           frameMarked(31, {5, 6})});
    PngForm form;
    // Written at scale 2, yet each file must import as a drawing equal to its frame.
    form.scale = 2;
    const WrittenFrames written = writeFramesAsPng(cursor, dir.path(), "spin", form);
    ASSERT_TRUE(written.status.ok()) << written.status.message();
    ASSERT_EQ(written.written.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        // Files are counted from 1 while frames are counted from 0, so frame 0 is in spin-1.png.
        EXPECT_EQ(written.written[n], dir.path() / ("spin-" + std::to_string(n + 1) + ".png"));
        const Result<OpenedCursor> back =
            importPng(readBytes(written.written[n]), written.written[n].string());
        ASSERT_TRUE(back.ok()) << back.message();
        EXPECT_EQ(back->drawing(), cursor.frame(n).document) << n;
    }
}

// numberedPngNames ends even a single name in -1, so a still cursor has to be named without it.
TEST(WriteFramesAsPng, AStillCursorIsOneFileOfTheName) {
    TempDir dir;
    const WrittenFrames written =
        writeFramesAsPng(Cursor(frameMarked(3, {0, 0}).document), dir.path(), "still", {});
    ASSERT_TRUE(written.status.ok()) << written.status.message();
    EXPECT_EQ(written.written, std::vector<fs::path>{dir.path() / "still.png"});
}

TEST(WriteFramesAsPng, AFailureNamesTheFile) {
    TempDir dir;
    // This folder is not created, so the first file already fails and the list of written files
    // stays empty.
    const fs::path missing = dir.path() / "missing";
    const WrittenFrames written =
        writeFramesAsPng(Cursor(std::vector<Frame>{frameMarked(0, {0, 0}), frameMarked(1, {0, 0})}),
                         missing, "spin", {});
    ASSERT_FALSE(written.status.ok());
    EXPECT_NE(written.status.message().find((missing / "spin-1.png").string()), std::string::npos)
        << written.status.message();
    EXPECT_TRUE(written.written.empty());
}

}  // namespace
}  // namespace curedit
