/*
 * Checks the cell lists that the shape functions return and the drawings that flood fill and
 * outlining produce. Lists are turned into sets, so order drops out and a repeated cell shows up
 * as a difference in size. The sets are then judged in three ways: against pictures drawn by hand,
 * against rules that must hold for whole ranges of rectangle sizes, and against slow, plain
 * calculations written out in the tests. Fills and outlines go from picture to drawing and back to
 * picture, so a failing test prints something readable.
 */
#include "core/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/painting.h"

namespace curedit {
namespace {

using CellSet = std::set<std::pair<int, int>>;  // (column, row)

// Equal cells merge here, so a caller that cares about duplicates has to compare the set's size
// with the list's.
CellSet setOf(const std::vector<Cell>& cells) {
    CellSet set;
    for (const Cell& c : cells) set.insert({c.column, c.row});
    return set;
}

// A picture of cells, '#' for a cell of the shape, rows top to bottom from (0, 0).
CellSet setOf(const std::vector<std::string>& picture) {
    CellSet set;
    // The position in the picture is the position on the drawing, so a shape away from (0, 0)
    // needs blank rows and columns before it. Rows may differ in length.
    for (std::size_t row = 0; row < picture.size(); ++row)
        for (std::size_t column = 0; column < picture[row].size(); ++column)
            if (picture[row][column] == '#') set.insert({int(column), int(row)});
    return set;
}

// The text runs from (0, 0) to the largest column and row in use, so blank margins to the right
// and below make no difference when two drawings are compared. Cells at negative positions are not
// drawn, and an empty set gives a single dot.
std::string drawn(const CellSet& cells) {
    int right = 0, bottom = 0;
    for (const auto& [c, r] : cells) right = std::max(right, c), bottom = std::max(bottom, r);
    std::string text;
    for (int r = 0; r <= bottom; ++r) {
        for (int c = 0; c <= right; ++c) text += cells.count({c, r}) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// The two cells are given in the order of the drag, which matters for lines; several box rows run
// backwards on purpose.
struct ShapeRow {
    std::string name;
    Shape shape;
    Cell from;
    Cell to;
    std::vector<std::string> picture;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. Without it a failure would print the row's raw bytes.
void PrintTo(const ShapeRow& row, std::ostream* os) { *os << row.name; }

class ShapeTable : public ::testing::TestWithParam<ShapeRow> {};

TEST_P(ShapeTable, PaintsThePicture) {
    const ShapeRow& row = GetParam();
    const std::vector<Cell> cells = shapeCells(row.shape, row.from, row.to);
    EXPECT_EQ(setOf(cells).size(), cells.size()) << "a cell given twice";
    // Comparing text instead of sets makes a failure show both shapes as pictures.
    EXPECT_EQ(drawn(setOf(cells)), drawn(setOf(row.picture)));
    // The corners may come in any order.
    if (row.shape != Shape::Line) {
        // Lines are exempt, so nothing here demands that a line drawn backwards cover the same
        // cells.
        EXPECT_EQ(setOf(shapeCells(row.shape, row.to, row.from)), setOf(cells));
    }
}

// Pictures drawn by hand from the rules (7 x 3: the top row's centres within 2.61 cells of
// the middle line, as (x / 3.5)² + (1 / 1.5)² < 1 gives).
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTable,
    ::testing::Values(
        ShapeRow{"line_one_cell", Shape::Line, {2, 1}, {2, 1}, {"...", "..#"}},
        ShapeRow{"line_shallow", Shape::Line, {0, 0}, {5, 2}, {"##....", "..##..", "....##"}},
        ShapeRow{"line_steep_upwards", Shape::Line, {1, 3}, {0, 0}, {"#.", "#.", ".#", ".#"}},
        ShapeRow{"line_diagonal", Shape::Line, {0, 0}, {2, 2}, {"#..", ".#.", "..#"}},
        ShapeRow{"rectangle_one_cell", Shape::Rectangle, {1, 1}, {1, 1}, {"..", ".#"}},
        ShapeRow{"rectangle_one_row", Shape::Rectangle, {3, 0}, {0, 0}, {"####"}},
        ShapeRow{"rectangle_4x3", Shape::Rectangle, {3, 2}, {0, 0}, {"####", "#..#", "####"}},
        ShapeRow{"rectangle_2x2", Shape::Rectangle, {0, 0}, {1, 1}, {"##", "##"}},
        ShapeRow{"filled_rectangle_3x2", Shape::FilledRectangle, {0, 1}, {2, 0}, {"###", "###"}},
        ShapeRow{"ellipse_one_cell", Shape::Ellipse, {0, 0}, {0, 0}, {"#"}},
        ShapeRow{"ellipse_2x2", Shape::Ellipse, {0, 0}, {1, 1}, {"##", "##"}},
        ShapeRow{"ellipse_one_column", Shape::Ellipse, {0, 0}, {0, 3}, {"#", "#", "#", "#"}},
        ShapeRow{"ellipse_one_row", Shape::Ellipse, {0, 0}, {4, 0}, {"#####"}},
        ShapeRow{"circle_5",
                 Shape::Ellipse,
                 {0, 0},
                 {4, 4},
                 {".###.", "#...#", "#...#", "#...#", ".###."}},
        ShapeRow{"filled_circle_5",
                 Shape::FilledEllipse,
                 {4, 4},
                 {0, 0},
                 {".###.", "#####", "#####", "#####", ".###."}},
        ShapeRow{"ellipse_7x3", Shape::Ellipse, {0, 0}, {6, 2}, {".#####.", "#.....#", ".#####."}},
        ShapeRow{"filled_ellipse_7x3",
                 Shape::FilledEllipse,
                 {0, 0},
                 {6, 2},
                 {".#####.", "#######", ".#####."}}),
    [](const auto& info) { return info.param.name; });

// The properties the rules promise, for every rectangle up to 20 x 20 at two places, one
// of them partly off the drawing.
struct Box {
    // Sizes are counted in cells and must be at least 1, since the opposite corner is taken as
    // corner + size - 1, itself part of the box.
    int width;
    int height;
    Cell corner;
};

// The parameter is only the top-left corner; the sizes are looped over inside the test.
class EllipseRules : public ::testing::TestWithParam<Cell> {};

::testing::AssertionResult keepsTheRules(const Box& box) {
    const Cell a = box.corner;
    // For corner (3, 4) and a 6 x 4 box this is (8, 7).
    const Cell b{a.column + box.width - 1, a.row + box.height - 1};
    const CellSet outline = setOf(ellipseOutline(a, b));
    // The corners are swapped compared with the outline's call, so the checks below also cover a
    // drag in the opposite direction.
    const CellSet filled = setOf(filledEllipse(b, a));
    const std::string name = std::to_string(box.width) + "x" + std::to_string(box.height) + ": ";
    // Used to look up mirror images: the mirror of column c is the sum of the outer columns minus
    // c. With columns 3 to 8, column 4 pairs with 11 - 4 = 7.
    const auto in = [&](int c, int r) { return outline.count({c, r}) > 0; };
    bool touches[4] = {};  // left, right, top, bottom
    for (const auto& [c, r] : outline) {
        if (c < a.column || c > b.column || r < a.row || r > b.row)
            return ::testing::AssertionFailure() << name << "a cell outside the rectangle";
        // Symmetric about both middle lines.
        if (!in(a.column + b.column - c, r) || !in(c, a.row + b.row - r))
            return ::testing::AssertionFailure() << name << "not symmetric\n" << drawn(outline);
        // The flags gather over the whole loop, because each side needs just one cell of the
        // outline on it.
        touches[0] |= c == a.column, touches[1] |= c == b.column;
        touches[2] |= r == a.row, touches[3] |= r == b.row;
        if (!filled.count({c, r}))
            return ::testing::AssertionFailure() << name << "the filled one lacks the outline";
    }
    if (!(touches[0] && touches[1] && touches[2] && touches[3]))
        return ::testing::AssertionFailure() << name << "not inscribed\n" << drawn(outline);
    // Closed: from outside the rectangle, a walk by sides through cells not on the outline
    // never reaches the middle; and the outline is one piece by sides and corners.
    const auto reach = [&](Cell start, const CellSet& through, bool corners) {
        // One walk serves two purposes, chosen by the last argument. With corners it steps to
        // eight neighbours and stays on the cells of the given set; without, it steps to four and
        // stays off them. The start itself is not tested, so the caller must pick one that fits.
        CellSet seen{{start.column, start.row}};
        std::vector<Cell> todo{start};
        while (!todo.empty()) {
            const Cell c = todo.back();
            todo.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || (!corners && dx != 0 && dy != 0)) continue;
                    const Cell n{c.column + dx, c.row + dy};
                    // The walk may use a margin one cell wide around the box. That lets it pass
                    // round the shape on every side, and the limit is what makes a walk over empty
                    // cells end.
                    if (n.column < a.column - 1 || n.column > b.column + 1 || n.row < a.row - 1 ||
                        n.row > b.row + 1)
                        continue;
                    // A set's count is 0 or 1, so comparing it with the flag asks for membership
                    // when corners are allowed and for absence when they are not.
                    if (through.count({n.column, n.row}) == corners) {
                        if (seen.insert({n.column, n.row}).second) todo.push_back(n);
                    }
                }
        }
        return seen;
    };
    // Taking the first cell is valid because the check on the four sides has already failed an
    // empty outline. The walk covers one connected piece, so a smaller count means there are
    // others.
    if (reach(*ellipseOutline(a, b).begin(), outline, true).size() != outline.size())
        return ::testing::AssertionFailure() << name << "in pieces\n" << drawn(outline);
    // A box less than three cells wide or high has no cell strictly inside it, so there is nothing
    // to enclose.
    if (box.width >= 3 && box.height >= 3) {
        // The start is in the margin, diagonally off the top-left corner, and cannot be on the
        // outline, whose cells were all found to be within the box.
        const CellSet outside = reach({a.column - 1, a.row - 1}, outline, false);
        // With an even size the division picks one of the two middle cells: columns 3 to 8 give 11
        // / 2 = 5.
        const std::pair middle{(a.column + b.column) / 2, (a.row + b.row) / 2};
        if (outside.count(middle))
            return ::testing::AssertionFailure() << name << "open\n" << drawn(outline);
        // Filled, nothing inside is left out.
        const CellSet around = reach({a.column - 1, a.row - 1}, filled, false);
        // An unfilled cell is acceptable only if the walk from outside gets to it, as in the
        // cut-off corners; one it cannot reach is a hole.
        for (int r = a.row; r <= b.row; ++r)
            for (int c = a.column; c <= b.column; ++c)
                if (!filled.count({c, r}) && !around.count({c, r}))
                    return ::testing::AssertionFailure() << name << "a hole in the filled one";
    }
    return ::testing::AssertionSuccess();
}

// A failed expectation does not stop the loops, so one run reports every size that breaks a rule.
TEST_P(EllipseRules, EveryRectangleUpTo20) {
    for (int w = 1; w <= 20; ++w)
        for (int h = 1; h <= 20; ++h) EXPECT_TRUE(keepsTheRules({w, h, GetParam()}));
}

INSTANTIATE_TEST_SUITE_P(Places, EllipseRules, ::testing::Values(Cell{3, 4}, Cell{-7, 25}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so the coordinates are not used directly. A further place
                             // would need a name of its own.
                             return info.param.column < 0 ? std::string("partly_off")
                                                          : std::string("on_the_drawing");
                         });

TEST(FilledEllipse, AddsExactlyTheCellsWhoseCentreIsInside) {
    // A 6 x 4 rectangle: semi-axes 3 and 2 about (3, 2). Cell (0, 1) has its centre at
    // (0.5, 1.5): (2.5 / 3)² + (0.5 / 2)² = 0.94 < 1, inside; cell (0, 0), centre
    // (0.5, 0.5): 0.69 + 0.56 > 1, outside.
    const CellSet filled = setOf(filledEllipse({0, 0}, {5, 3}));
    EXPECT_TRUE(filled.count({0, 1}));
    // (0, 2) is the mirror image of (0, 1), and (5, 3) that of (0, 0), so each pair must agree.
    EXPECT_TRUE(filled.count({0, 2}));
    EXPECT_FALSE(filled.count({0, 0}));
    EXPECT_FALSE(filled.count({5, 3}));
    // Well inside: the centre (2.5, 1.5) gives (0.5 / 3)² + (0.5 / 2)² = 0.09.
    EXPECT_TRUE(filled.count({2, 1}));
}

TEST(FilledEllipse, IsTheOutlineAndTheCellsWhoseCentreIsInsideForEveryRectangleUpTo14) {
    for (const Cell corner : {Cell{0, 0}, Cell{-9, 27}})
        for (int w = 1; w <= 14; ++w)
            for (int h = 1; h <= 14; ++h) {
                const Cell far{corner.column + w - 1, corner.row + h - 1};
                // Starting from the outline keeps its cells in the expected result even where
                // their centres are not inside the curve.
                CellSet expected = setOf(ellipseOutline(corner, far));
                const double cx = corner.column + w / 2.0, cy = corner.row + h / 2.0;
                for (int r = corner.row; r <= far.row; ++r)
                    for (int c = corner.column; c <= far.column; ++c) {
                        // Adding 0.5 goes from a cell's index to its centre; dividing by half the
                        // size scales the ellipse to a unit circle.
                        const double x = (c + 0.5 - cx) / (w / 2.0), y = (r + 0.5 - cy) / (h / 2.0);
                        // The small margin keeps rounding error from counting a centre on the
                        // curve itself as inside.
                        if (x * x + y * y < 1 - 1e-12) expected.insert({c, r});
                    }
                const std::vector<Cell> filled = filledEllipse(corner, far);
                ASSERT_EQ(setOf(filled), expected) << w << "x" << h;
                // The sets are already known to be equal, so a longer list can only mean repeated
                // cells.
                ASSERT_EQ(filled.size(), expected.size()) << "a cell given twice";
            }
}

struct ConstrainRow {
    std::string name;
    Shape shape;
    Cell to;  // from (10, 10)
    Cell expected;
};
void PrintTo(const ConstrainRow& row, std::ostream* os) { *os << row.name; }

class Constrain : public ::testing::TestWithParam<ConstrainRow> {};

// The start is fixed at (10, 10), so the distances that decide the result are the row's end minus
// 10.
TEST_P(Constrain, KeepsTheEndToTheRule) {
    const ConstrainRow& row = GetParam();
    const Cell end = constrainedEnd(row.shape, {10, 10}, row.to);
    EXPECT_EQ(end.column, row.expected.column);
    EXPECT_EQ(end.row, row.expected.row);
}

// Lines go level, upright or diagonal: 10 across and 3 down becomes level, while 10 across and 5
// down becomes diagonal. On diagonals, squares and circles the longer distance sets both and each
// direction is kept: (7, 2) is 3 left and 8 up, so the end becomes 8 left and 8 up, (2, 2).
INSTANTIATE_TEST_SUITE_P(
    Shift, Constrain,
    ::testing::Values(ConstrainRow{"line_nearly_level", Shape::Line, {20, 13}, {20, 10}},
                      ConstrainRow{"line_nearly_upright", Shape::Line, {8, 0}, {10, 0}},
                      ConstrainRow{"line_nearly_diagonal", Shape::Line, {4, 15}, {4, 16}},
                      ConstrainRow{
                          "line_at_23_degrees_is_diagonal", Shape::Line, {20, 15}, {20, 20}},
                      ConstrainRow{"line_one_cell", Shape::Line, {10, 10}, {10, 10}},
                      ConstrainRow{"square_wider", Shape::Rectangle, {15, 12}, {15, 15}},
                      ConstrainRow{"square_up_left", Shape::FilledRectangle, {7, 2}, {2, 2}},
                      ConstrainRow{"circle_taller", Shape::Ellipse, {12, 20}, {20, 20}},
                      ConstrainRow{"circle_left_down", Shape::FilledEllipse, {5, 11}, {5, 15}}),
    [](const auto& info) { return info.param.name; });

// Shows just the top-left 6 x 6 cells; a change elsewhere goes unseen. The letters stand in the
// numeric order of the cell kinds, here and in the function that reads pictures, so a reordered
// enum means changing both.
std::vector<std::string> pictureOf(const Document& d) {
    std::vector<std::string> rows;
    for (int r = 0; r < 6; ++r) {
        std::string row;
        for (int c = 0; c < 6; ++c) row += "BTWI"[static_cast<int>(d.cell(c, r))];
        rows.push_back(row);
    }
    return rows;
}

// Only the top-left 6 x 6 cells are given; the rest stay transparent.
Document documentOf(const std::vector<std::string>& picture) {
    Document d;
    // Pictures may use only the four letters, because the position found in the string becomes the
    // kind.
    for (int r = 0; r < int(picture.size()); ++r)
        for (int c = 0; c < int(picture[r].size()); ++c)
            d.setCell(c, r, static_cast<CellKind>(std::string("BTWI").find(picture[r][c])));
    return d;
}

TEST(FloodFill, FillsByTheSidesOnlyWhatHasThePressedKind) {
    const Document before =
        documentOf({"TTBTTT", "TBTBTT", "BTTTBT", "TBTBTT", "TTBTTT", "WWWWWW"});
    // The press is at the diamond's centre. Its four side neighbours are transparent too and
    // everything beyond them is Black, so exactly five cells turn.
    const Document after = floodFilled(before, {2, 2}, CellKind::Inverse);
    // The diamond's inside is closed by corners, which a fill by sides does not pass.
    EXPECT_EQ(pictureOf(after), (std::vector<std::string>{"TTBTTT", "TBIBTT", "BIIIBT", "TBIBTT",
                                                          "TTBTTT", "WWWWWW"}));
    // The picture does not show the hotspot, so it is compared separately.
    EXPECT_EQ(after.hotspot(), before.hotspot());
}

TEST(FloodFill, WholeGridAndNothingToDo) {
    const Document empty;
    // Starting from the last cell makes the fill travel the full width and height.
    const Document all = floodFilled(empty, {31, 31}, CellKind::Black);
    for (int r = 0; r < kCursorSize; ++r)
        for (int c = 0; c < kCursorSize; ++c) ASSERT_EQ(all.cell(c, r), CellKind::Black);
    // Filling with the kind already there changes nothing, and neither does a press off the grid,
    // just before the first column or just past the last row.
    EXPECT_EQ(floodFilled(all, {0, 0}, CellKind::Black), all);
    EXPECT_EQ(floodFilled(empty, {-1, 0}, CellKind::Black), empty);
    EXPECT_EQ(floodFilled(empty, {0, 32}, CellKind::Black), empty);
}

// Against the plainest fill there is, on random drawings of few kinds, so that the regions
// wind and touch the edges: one cell at a time, by sides.
TEST(FloodFill, AgreesWithACellByCellFillOnRandomDrawings) {
    // A fixed seed gives the same drawings on every run, so a failing round number can be
    // repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        Document d;
        // Cycles through 2, 3 and 4 kinds; fewer kinds make larger connected regions.
        const int kinds = 2 + round % 3;
        for (int r = 0; r < kCursorSize; ++r)
            for (int c = 0; c < kCursorSize; ++c)
                d.setCell(c, r, static_cast<CellKind>(random() % kinds));
        // Braces evaluate left to right, so the column always takes the first random number and
        // the row the second.
        const Cell at{int(random() % kCursorSize), int(random() % kCursorSize)};
        const CellKind old = d.cell(at.column, at.row);
        // The next kind, wrapping from 3 to 0, always differs from the old one. The loop below
        // relies on that: a painted cell no longer matches, so it is not visited again.
        const CellKind kind = static_cast<CellKind>((static_cast<int>(old) + 1) % 4);
        Document expected = d;
        std::vector<Cell> todo{at};
        expected.setCell(at.column, at.row, kind);
        while (!todo.empty()) {
            const Cell c = todo.back();
            todo.pop_back();
            for (const Cell n : {Cell{c.column - 1, c.row}, Cell{c.column + 1, c.row},
                                 Cell{c.column, c.row - 1}, Cell{c.column, c.row + 1}})
                if (Document::contains(n.column, n.row) && expected.cell(n.column, n.row) == old) {
                    // Painting on discovery, not when the cell is taken from the list, keeps a
                    // cell from being queued twice.
                    expected.setCell(n.column, n.row, kind);
                    todo.push_back(n);
                }
        }
        ASSERT_EQ(floodFilled(d, at, kind), expected) << "round " << round;
    }
}

TEST(Outline, PaintsTransparentCellsTouchingOthersByAnyOfEightNeighbours) {
    const Document before =
        documentOf({"TTTTTT", "TTTTTT", "TTBTTT", "TTTTTT", "TTTTTI", "TTTTTW"});
    // The Black cell gets a full ring of eight. The Inverse and White cells also count as
    // neighbours to outline, but are not painted over themselves.
    const Document after = outlined(before, CellKind::White);
    EXPECT_EQ(pictureOf(after), (std::vector<std::string>{"TTTTTT", "TWWWTT", "TWBWTT", "TWWWWW",
                                                          "TTTTWI", "TTTTWW"}));
    // The cells painted now are not judged again: one ring, not a growing blob.
    EXPECT_EQ(outlined(Document(), CellKind::Black), Document());
}

TEST(Outline, ReachesTheDrawingsEdgeAndNoFurther) {
    Document before;
    before.setCell(0, 0, CellKind::Black);
    before.setCell(31, 31, CellKind::Inverse);
    const Document after = outlined(before, CellKind::Black);
    int painted = 0;
    // Each comparison adds 0 or 1, so this counts the cells that changed.
    for (int r = 0; r < kCursorSize; ++r)
        for (int c = 0; c < kCursorSize; ++c) painted += after.cell(c, r) != before.cell(c, r);
    // A corner cell has only three neighbours on the grid, so the two corners give 3 + 3.
    EXPECT_EQ(painted, 6);
    // One diagonal neighbour and one side neighbour, taken from opposite corners.
    EXPECT_EQ(after.cell(1, 1), CellKind::Black);
    EXPECT_EQ(after.cell(30, 31), CellKind::Black);
}

}  // namespace
}  // namespace curedit
