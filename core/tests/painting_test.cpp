#include "painting.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editorstate.h"

namespace curedit {
namespace {

struct Event {
    char kind;  // 'p' press, 'm' move, 'r' release
    double x = 0;
    double y = 0;
};

using Cell = std::pair<int, int>;

// Delivers the events in order; returns the readout of the last move, "" when there was none.
std::string replay(EditorState& s, const std::vector<Event>& events) {
    std::string shown;
    for (const Event& e : events) {
        if (e.kind == 'p') press(s, e.x, e.y);
        if (e.kind == 'm') shown = move(s, e.x, e.y);
        if (e.kind == 'r') release(s);
    }
    return shown;
}

struct Stroke {
    const char* name;
    int csize;
    int tool;
    std::vector<Event> events;
    std::set<Cell> painted;  // cells that must hold the tool's kind; all others stay transparent
    std::string readout;     // after the last move, "" when there was none
    bool mdown;
};
void PrintTo(const Stroke& t, std::ostream* os) { *os << t.name; }

// Every cell of the grids that differs from the start-up drawing.
std::set<Cell> changedCells(const EditorState& s) {
    const EditorState fresh = startUp();
    std::set<Cell> changed;
    for (int c = 0; c <= kGridMax; ++c)
        for (int r = 0; r <= kGridMax; ++r)
            if (s.cellpic[c][r] != fresh.cellpic[c][r] || s.andmask[c][r] != fresh.andmask[c][r] ||
                s.xormask[c][r] != fresh.xormask[c][r])
                changed.insert({c, r});
    return changed;
}

class Strokes : public ::testing::TestWithParam<Stroke> {};

TEST_P(Strokes, PaintExactlyTheCellsUnderTheDeliveredPositions) {
    const Stroke& t = GetParam();
    EditorState s = startUp();
    s.csize = t.csize;
    s.tool = t.tool;
    const std::string shown = replay(s, t.events);
    EXPECT_EQ(changedCells(s), t.painted);
    const CellKind kind = *cellKindForTool(t.tool);
    for (auto [c, r] : t.painted) EXPECT_EQ(cellKindAt(s, c, r), kind) << c << ":" << r;
    EXPECT_EQ(shown, t.readout);
    EXPECT_EQ(s.mdown, t.mdown);
}

INSTANTIATE_TEST_SUITE_P(
    Painting, Strokes,
    ::testing::Values(
        Stroke{
            "press_at_canvas_origin_paints_first_cell", 22, 1, {{'p', 10, 10}}, {{1, 1}}, "", true},
        Stroke{"fast_stroke_leaves_a_gap",
               22,
               1,
               {{'p', 21, 40}, {'m', 54, 40}},
               {{1, 2}, {3, 2}},
               "2:2",
               true},
        Stroke{"press_at_704_does_not_start_painting",
               22,
               1,
               {{'p', 704, 40}, {'m', 600, 40}},
               {},
               "27:2",
               false},
        Stroke{"press_just_left_of_704_paints_column_32",
               22,
               4,
               {{'p', 703.9, 40}},
               {{32, 2}},
               "",
               true},
        Stroke{"press_below_the_square_does_not_paint", 22, 1, {{'p', 40, 704}}, {}, "", false},
        Stroke{"drag_far_outside_paints_column_0_row_32",
               22,
               1,
               {{'p', 20, 20}, {'m', -40, 900}},
               {{1, 1}, {0, 32}},
               "0:32",
               true},
        Stroke{"drag_just_below_the_square_is_clamped_to_row_32",
               22,
               1,
               {{'p', 20, 20}, {'m', 40, 716}},
               {{1, 1}, {2, 32}},
               "2:32",
               true},
        Stroke{"drag_past_the_right_edge_paints_column_32",
               22,
               3,
               {{'p', 20, 20}, {'m', 5000, 20}},
               {{1, 1}, {32, 1}},
               "32:1",
               true},
        Stroke{"release_ends_painting",
               22,
               1,
               {{'p', 20, 20}, {'r'}, {'m', 100, 100}},
               {{1, 1}},
               "5:5",
               false},
        Stroke{"moves_without_press_only_update_the_readout",
               22,
               1,
               {{'m', 12, 12}},
               {},
               "1:1",
               false},
        Stroke{"readout_changes_two_pixels_right_of_the_cell_edge",
               22,
               1,
               {{'m', 11, 11}},
               {},
               "0:0",
               false},
        Stroke{"readout_at_size_10_is_one_ahead_of_painting",
               10,
               1,
               {{'p', 15, 15}, {'m', 15, 15}},
               {{1, 1}},
               "2:2",
               true},
        Stroke{"readout_at_size_20_matches_painting",
               20,
               1,
               {{'p', 15, 15}, {'m', 15, 15}},
               {{1, 1}},
               "1:1",
               true},
        Stroke{"readout_is_limited_to_32", 5, 1, {{'m', 4000, -4000}}, {}, "32:0", false},
        Stroke{"index_below_zero_at_small_size_paints_nothing",
               5,
               1,
               {{'p', 2, 2}, {'m', -3, 50}},
               {},
               "2:12",
               true},
        Stroke{"index_zero_at_small_size_is_painted", 9, 2, {{'p', 5, 30}}, {{0, 3}}, "", true},
        Stroke{"y_rounds_half_to_even",
               22,
               1,
               {{'p', 10, 30.5}, {'m', 40, 31.5}},
               {{1, 1}, {2, 2}},
               "2:1",
               true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Painting, PressRecordsPositionAndMoveKeepsMxReal) {
    EditorState s = startUp();
    move(s, 100.75, 50.5);
    EXPECT_DOUBLE_EQ(s.mx, 100.75);
    EXPECT_EQ(s.my, 50);  // half to even
    move(s, 0, 51.5);
    EXPECT_EQ(s.my, 52);
}

TEST(Painting, HugeCoordinatesSaturateInsteadOfOverflowing) {
    EditorState s = startUp();
    EXPECT_EQ(move(s, 1e12, 1e12), "32:32");
    EXPECT_EQ(s.my, 32767);
    EXPECT_EQ(move(s, -1e12, -1e12), "0:0");
    EXPECT_EQ(s.my, -32768);
}

struct HotspotCase {
    const char* name;
    int csize;
    std::vector<Event> events;
    int hotx, hoty;
};
void PrintTo(const HotspotCase& t, std::ostream* os) { *os << t.name; }

class Hotspot : public ::testing::TestWithParam<HotspotCase> {};

TEST_P(Hotspot, ToolFiveMovesTheHotspotWithinTheCursor) {
    const HotspotCase& t = GetParam();
    EditorState s = startUp();
    s.csize = t.csize;
    s.tool = 5;
    replay(s, t.events);
    EXPECT_EQ(s.hotx, t.hotx);
    EXPECT_EQ(s.hoty, t.hoty);
    EXPECT_TRUE(changedCells(s).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Painting, Hotspot,
    ::testing::Values(
        HotspotCase{"press", 22, {{'p', 340, 120}}, 15, 5},
        HotspotCase{"drag", 22, {{'p', 340, 120}, {'m', 20, 700}}, 0, 31},
        HotspotCase{"drag_past_bottom_right", 22, {{'p', 340, 120}, {'m', 9000, 9000}}, 31, 31},
        HotspotCase{"near_the_window_edge_stays_at_zero", 22, {{'p', 3, 3}}, 0, 0},
        HotspotCase{
            "far_left_at_small_size_stays_at_zero", 4, {{'p', 60, 60}, {'m', -50, -50}}, 0, 0},
        HotspotCase{
            "moves_after_release_do_nothing", 22, {{'p', 340, 120}, {'r'}, {'m', 30, 30}}, 15, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Painting, UnknownToolPaintsNothing) {
    EditorState s = startUp();
    s.tool = 9;
    press(s, 100, 100);
    move(s, 200, 200);
    EXPECT_TRUE(changedCells(s).empty());
    EXPECT_EQ(s.hotx, 15);
}

}  // namespace
}  // namespace curedit
