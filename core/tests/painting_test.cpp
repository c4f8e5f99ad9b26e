/*
 * Checks how pointer positions become cells and how a stroke of presses, moves and a release
 * paints them on a document. Positions are in pixels and are divided by the cell size, so the same
 * cases run at several sizes. A press fixes the button and tool, and each move covers the line
 * from the last position, even where that lies outside the drawing. Cells are numbered from 0 in
 * the code but from 1 in the readout and in messages, and the tests convert between the two.
 */
#include "core/painting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace curedit {
namespace {

using CellSet = std::set<std::pair<int, int>>;

// Every cell that is not transparent.
CellSet paintedCells(const Document& d) {
    // Pairs are (column, row). As a set, the result says nothing about the order of painting or
    // about cells painted twice.
    CellSet cells;
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r)
            if (d.cell(c, r) != CellKind::Transparent) cells.insert({c, r});
    return cells;
}

// A pointer position and the cell (1-based, as the readout shows it) that lies under it.
struct Position {
    std::string name;
    int cellSize;
    double x;
    double y;
    std::optional<std::pair<int, int>> cell;  // 1-based; nullopt off the drawing
};
void PrintTo(const Position& p, std::ostream* os) { *os << p.name; }

// At every size: the first and last pixel of cells 1 and 32 on both axes, the pixel just
// before the canvas, and the pixel just after it.
std::vector<Position> positions() {
    // With s = 22 the last pixel is 32 * 22 - 1 = 703. Position 703.9 is still in cell 32, and 704
    // is the first one off the drawing. Size 1 is the tightest case, where each cell is a single
    // pixel.
    std::vector<Position> rows;
    for (int s : {1, 7, 8, 10, 22}) {
        const std::string at = "size" + std::to_string(s) + "_";
        const double last = 32.0 * s - 1;
        const double size = s;
        rows.push_back({at + "first_pixel_of_cell_1", s, 0, 0, std::pair{1, 1}});
        rows.push_back({at + "last_pixel_of_cell_1", s, s - 1.0, s - 1.0, std::pair{1, 1}});
        rows.push_back({at + "just_inside_cell_1", s, s - 0.01, 0.5, std::pair{1, 1}});
        rows.push_back({at + "first_pixel_of_cell_2", s, size, size, std::pair{2, 2}});
        rows.push_back({at + "first_pixel_of_cell_32", s, 31.0 * s, 31.0 * s, std::pair{32, 32}});
        rows.push_back({at + "last_pixel_of_cell_32", s, last, last, std::pair{32, 32}});
        rows.push_back({at + "right_part_of_cell_32", s, last + 0.9, 0, std::pair{32, 1}});
        rows.push_back({at + "bottom_part_of_cell_32", s, 0, last + 0.9, std::pair{1, 32}});
        rows.push_back({at + "pixel_before_the_origin_x", s, -1, 0, std::nullopt});
        rows.push_back({at + "pixel_before_the_origin_y", s, 0, -0.01, std::nullopt});
        rows.push_back({at + "past_the_right_edge", s, 32.0 * s, 5, std::nullopt});
        rows.push_back({at + "past_the_bottom_edge", s, 5, 32.0 * s, std::nullopt});
    }
    return rows;
}

class PointerPositions : public ::testing::TestWithParam<Position> {};

// Runs each position through both the stroke and the readout, so the two cannot disagree about
// which cell the pointer is on.
TEST_P(PointerPositions, APressPaintsTheCellUnderThePointerAndTheReadoutShowsIt) {
    const Position& p = GetParam();
    Document d;
    Stroke stroke;
    const bool changed = stroke.press(d, p.x, p.y, PointerButton::Left, Tool::Black, p.cellSize);
    if (p.cell) {
        EXPECT_TRUE(changed);
        EXPECT_EQ(paintedCells(d), (CellSet{{p.cell->first - 1, p.cell->second - 1}}));
        EXPECT_EQ(readoutText(cellAt(p.x, p.y, p.cellSize)),
                  std::to_string(p.cell->first) + ":" + std::to_string(p.cell->second));
    } else {
        EXPECT_FALSE(changed);
        // A press off the drawing starts no stroke at all, so dragging in from outside afterwards
        // would paint nothing.
        EXPECT_FALSE(stroke.active());
        EXPECT_TRUE(paintedCells(d).empty());
        EXPECT_EQ(readoutText(cellAt(p.x, p.y, p.cellSize)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Painting, PointerPositions, ::testing::ValuesIn(positions()),
                         [](const auto& info) { return info.param.name; });

TEST(Painting, PositionsThatAreNotNumbersAreOffTheDrawing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(cellAt(nan, 0, 22));
    EXPECT_FALSE(cellAt(0, inf, 22));
    EXPECT_FALSE(cellAt(-inf, 0, 1));
    // latticeCellAt also covers cells outside the drawing. Only a NaN has no cell there, while
    // infinities are held to kFarCell on their own side.
    EXPECT_FALSE(latticeCellAt(nan, 1e300, 8));
    EXPECT_EQ(latticeCellAt(inf, -inf, 8), (Cell{kFarCell, -kFarCell}));
    // -0.5 / 8 has to round down to -1; truncating toward zero would put the pointer in column 0,
    // on the drawing.
    EXPECT_EQ(latticeCellAt(-0.5, 32 * 8, 8), (Cell{-1, 32}));
}

// Messages and the readout must name a cell by the same numbers, so a user can find it.
TEST(Painting, MessagesNameACellAsTheReadoutDoes) {
    for (const Cell cell : {Cell{0, 0}, Cell{31, 0}, Cell{0, 31}, Cell{20, 3}, Cell{31, 31}}) {
        const std::string readout = readoutText(cell);
        const std::size_t colon = readout.find(':');
        ASSERT_NE(colon, std::string::npos) << readout;
        std::string named = readout;
        // Turns the readout's "21:4" into "21, 4", which in brackets must be the message's "(21,
        // 4)".
        named.replace(colon, 1, ", ");
        EXPECT_EQ(positionText(cell.column, cell.row), '(' + named + ')');
    }
}

// Files name positions outside the drawing too; the text neither wraps nor overflows.
TEST(Painting, PositionsOutsideTheDrawingAreNamedOneBased) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    EXPECT_EQ(positionText(0, 0), "(1, 1)");
    EXPECT_EQ(positionText(44, 15), "(45, 16)");
    EXPECT_EQ(positionText(-1, 255), "(0, 256)");
    // Adding 1 to the largest int would overflow, so the sum has to be made in a wider type; the
    // expected 2147483648 does not fit in a 32-bit int.
    EXPECT_EQ(positionText(most, least), "(2147483648, -2147483647)");
}

// Two positions far apart, as a fast pointer reports them. Painting only the cells under them
// would leave 30 of the 32 columns empty.
TEST(Strokes, AFastStrokePaintsTheWholeLineBetweenTwoPositions) {
    Document d;
    Stroke stroke;
    constexpr int s = 10;
    ASSERT_TRUE(
        stroke.press(d, 0.5 * s, 0.5 * s, PointerButton::Left, Tool::Black, s));  // cell (0, 0)
    ASSERT_TRUE(stroke.move(d, 31.5 * s, 10.5 * s, s));                           // cell (31, 10)
    CellSet expected;
    for (const Cell& c : lineOfCells({0, 0}, {31, 10})) expected.insert({c.column, c.row});
    EXPECT_EQ(expected.size(), 32u);  // one cell a column along the longer axis
    EXPECT_EQ(paintedCells(d), expected);
}

// A stroke whose pointer leaves the drawing: the positions in cells (the pointer is put at the
// middle of each), and the cells painted in the end.
struct Excursion {
    const char* name;
    std::vector<std::pair<double, double>> path;  // the press, then each move
    CellSet painted;
};
void PrintTo(const Excursion& e, std::ostream* os) { *os << e.name; }

// Joins several lines into one set, so cells shared by two lines count once.
CellSet cellsOf(std::initializer_list<std::vector<Cell>> lines) {
    CellSet set;
    for (const std::vector<Cell>& line : lines)
        for (const Cell& c : line) set.insert({c.column, c.row});
    return set;
}

// Both ends are included, so row(3, 20, 31) is 12 cells.
CellSet row(int r, int from, int to) {
    CellSet set;
    for (int c = from; c <= to; ++c) set.insert({c, r});
    return set;
}

// Takes its first set by value and grows that copy, so a set passed by name stays as it was.
CellSet joined(CellSet a, const CellSet& b) {
    a.insert(b.begin(), b.end());
    return a;
}

class Excursions : public ::testing::TestWithParam<Excursion> {};

TEST_P(Excursions, PaintOnlyWhereTheLineCrossesTheDrawing) {
    // Adding 0.5 before scaling puts the pointer in the middle of the cell at each size, so the
    // painted cells must not depend on the size.
    for (int s : {1, 8, 22, 64}) {
        Document d;
        Stroke stroke;
        const auto& path = GetParam().path;
        ASSERT_TRUE(stroke.press(d, (path[0].first + 0.5) * s, (path[0].second + 0.5) * s,
                                 PointerButton::Left, Tool::Black, s));
        // The answers of move are ignored, since a move that stays outside rightly changes
        // nothing; only the final painting counts.
        for (std::size_t i = 1; i < path.size(); ++i)
            stroke.move(d, (path[i].first + 0.5) * s, (path[i].second + 0.5) * s, s);
        EXPECT_EQ(paintedCells(d), GetParam().painted) << "cell size " << s;
    }
}

// In across_the_corner_outside the second move runs from (-3, 5) to (5, -3), where column plus row
// is always 2, so it crosses the drawing at (0, 2), (1, 1) and (2, 0) though both ends are
// outside. The last move enters at (6, 0). In one_move_far_out_and_back the way in from row -20000
// is so steep that it is in column 9 from row 0 down.
INSTANTIATE_TEST_SUITE_P(
    Strokes, Excursions,
    ::testing::Values(
        // Out past the right edge, down outside, back in: nothing along the edge.
        Excursion{"out_right_down_and_back",
                  {{20, 3}, {34, 3}, {34, 8}, {28, 8}},
                  joined(row(3, 20, 31), row(8, 28, 31))},
        Excursion{"out_above_along_and_back",
                  {{5, 0}, {5, -3}, {20, -3}, {20, 0}},
                  joined(row(0, 5, 5), row(0, 20, 20))},
        Excursion{"one_move_far_out_and_back",
                  {{4, 4}, {4, -20000}, {9, 9}},
                  cellsOf({lineOfCells({4, 4}, {4, 0}), lineOfCells({9, 0}, {9, 9})})},
        Excursion{"across_the_corner_outside",
                  {{0, 5}, {-3, 5}, {5, -3}, {6, 1}},
                  CellSet{{0, 5}, {0, 2}, {1, 1}, {2, 0}, {6, 0}, {6, 1}}},
        Excursion{"diagonally_through_and_out",
                  {{2, 29}, {40, -9}},
                  cellsOf({lineOfCells({2, 29}, {31, 0})})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Strokes, AStrokeFarOffTheDrawingPaintsNothingAndItsEndIsNoEdgeCell) {
    Document d;
    Stroke stroke;
    constexpr int s = 8;
    stroke.press(d, 5.5 * s, 5.5 * s, PointerButton::Left, Tool::Black, s);
    stroke.move(d, 1e9, 5.5 * s, s);  // out to the right: row 5 from 5 on
    stroke.move(d, 1e9, 1e9, s);      // far off the bottom-right
    stroke.move(d, -1e9, 1e9, s);     // below, the other way
    EXPECT_EQ(paintedCells(d), row(5, 5, 31));
    // Holding far positions to the edge of the drawing would have painted this corner on the way
    // past it.
    EXPECT_EQ(d.cell(31, 31), CellKind::Transparent);
    const std::optional<Cell> last = latticeCellAt(-1e9, 1e9, s);
    ASSERT_TRUE(last);
    // Not a number: no move at all, and the stroke goes on from where it was.
    stroke.move(d, std::nan(""), 3, s);
    EXPECT_EQ(paintedCells(d), row(5, 5, 31));
}

TEST(Strokes, TheButtonThatStartsAStrokeDecidesIt) {
    constexpr int s = 22;
    struct Row {
        PointerButton button;
        Tool tool;
        std::optional<CellKind> painted;  // nullopt: nothing changes
    };
    for (const Row& row : {Row{PointerButton::Left, Tool::Inverse, CellKind::Inverse},
                           Row{PointerButton::Right, Tool::Inverse, CellKind::Transparent},
                           Row{PointerButton::Right, Tool::Black, CellKind::Transparent},
                           Row{PointerButton::Middle, Tool::Black, std::nullopt},
                           Row{PointerButton::Other, Tool::White, std::nullopt},
                           Row{PointerButton::Right, Tool::Hotspot, std::nullopt}}) {
        Document d;
        // Both cells start white so that erasing is visible: on an empty document, painting them
        // transparent would look the same as doing nothing. White is therefore also what value_or
        // expects when nothing is painted.
        d.setCell(2, 2, CellKind::White);
        d.setCell(3, 2, CellKind::White);
        Stroke stroke;
        const bool changed = stroke.press(d, 2.5 * s, 2.5 * s, row.button, row.tool, s);
        // Passes no button: the one given at the press still holds. A press that was refused must
        // leave this move without effect too.
        stroke.move(d, 3.5 * s, 2.5 * s, s);
        EXPECT_EQ(changed, row.painted.has_value());
        EXPECT_EQ(stroke.active(), row.painted.has_value());
        EXPECT_EQ(d.cell(2, 2), row.painted.value_or(CellKind::White));
        EXPECT_EQ(d.cell(3, 2), row.painted.value_or(CellKind::White));
        EXPECT_EQ(d.hotspot(), (Hotspot{15, 15}));
    }
}

TEST(Strokes, TheHotspotToolMovesTheHotspotAndStaysOnTheDrawing) {
    Document d;
    Stroke stroke;
    constexpr int s = 7;
    EXPECT_TRUE(stroke.press(d, 3.5 * s, 4.5 * s, PointerButton::Left, Tool::Hotspot, s));
    EXPECT_EQ(d.hotspot(), (Hotspot{3, 4}));
    // The line from (3, 4) drifts only to column -8 over a very long way down, so it is still in
    // column 3 when it leaves through row 31.
    stroke.move(d, -50, 1e6, s);  // nearly straight down: the last cell of the line on it
    EXPECT_EQ(d.hotspot(), (Hotspot{3, 31}));
    // From far below to row -8 the line keeps to column -8, so it has no cell on the drawing and
    // the hotspot keeps its last place.
    stroke.move(d, -50, -50, s);  // off the drawing all the way: it stays
    EXPECT_EQ(d.hotspot(), (Hotspot{3, 31}));
    EXPECT_TRUE(paintedCells(d).empty());
}

TEST(Strokes, NothingPaintsAfterReleaseAndARepaintOfTheSameKindIsNoChange) {
    Document d;
    Stroke stroke;
    EXPECT_TRUE(stroke.press(d, 1, 1, PointerButton::Left, Tool::White, 22));
    EXPECT_FALSE(stroke.move(d, 2, 2, 22));  // the same cell
    stroke.release();
    EXPECT_FALSE(stroke.move(d, 200, 200, 22));
    EXPECT_EQ(paintedCells(d), (CellSet{{0, 0}}));
    // The result tells whether the document changed, not whether a stroke began. The cell is
    // already white, so it is false, yet the stroke is active and later moves would paint.
    EXPECT_FALSE(stroke.press(d, 1, 1, PointerButton::Left, Tool::White, 22));  // already white
    EXPECT_TRUE(stroke.active());
}

TEST(Strokes, ValuesThatAreNoToolPaintNothing) {
    // A cast can give a Tool that matches no enumerator. The right button is tried as well, as it
    // erases whatever the painting tool; on an empty document that would not show, so active() is
    // what reveals a stroke wrongly begun.
    for (int value : {5, 6, 255}) {
        Document d;
        Stroke stroke;
        EXPECT_FALSE(stroke.press(d, 1, 1, PointerButton::Left, static_cast<Tool>(value), 22));
        EXPECT_FALSE(stroke.press(d, 1, 1, PointerButton::Right, static_cast<Tool>(value), 22));
        EXPECT_FALSE(stroke.active());
        EXPECT_TRUE(d == Document());
    }
}

}  // namespace
}  // namespace curedit
