/*
 * Checks functions that take a whole drawing and return a changed one. A table gives each
 * transformation its inverse, its period and the expected result for one small sample, and the
 * parameterized tests run every row through the same four checks. Expected drawings are built by
 * hand from cell lists, so they do not depend on the code under test for moving cells. Hotspots
 * that wrap at an edge have a table of their own, and clear, which cannot be undone, is tested
 * apart.
 */
#include "core/transform.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

namespace curedit {
namespace {

using Transformation = Document (*)(const Document&);

// Column 0 is the left edge and row 0 the top: in the tables below, a left shift lowers the column
// and an up shift lowers the row.
struct PlacedCell {
    int column;
    int row;
    CellKind kind;
};

// Cells not listed keep what a new Document holds, which the comparisons take to be transparent.
// The hotspot is passed on as given, so a test can ask for one outside the grid.
Document drawing(const std::vector<PlacedCell>& cells, Hotspot hotspot) {
    Document document;
    for (const PlacedCell& cell : cells) document.setCell(cell.column, cell.row, cell.kind);
    document.setHotspot(hotspot);
    return document;
}

// Four cells of three kinds, none of them symmetric to another, and the hotspot away from
// every edge and diagonal.
const std::vector<PlacedCell> kSampleCells{
    {0, 0, CellKind::Black},
    {5, 2, CellKind::White},
    {31, 1, CellKind::Inverse},
    {10, 31, CellKind::Black},
};
constexpr Hotspot kSampleHotspot{3, 7};

Document randomDrawing(unsigned seed) {
    std::mt19937 rng(seed);
    // Both ends of this distribution are included, so 0 to 3 picks among four kinds; position
    // needs the - 1 to stay within the grid.
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> position(0, kCursorSize - 1);
    Document document;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            document.setCell(column, row, kCellKinds[kind(rng)].kind);
    // Braces evaluate left to right, so x is drawn before y and a seed keeps giving the same
    // hotspot.
    document.setHotspot({position(rng), position(rng)});
    return document;
}

// Every cell and the hotspot agree, or the first cell that does not.
::testing::AssertionResult sameDrawing(const Document& got, const Document& want) {
    // Cells are compared before the hotspot, row by row from the top, so a failure names the
    // topmost differing cell and a wrong hotspot is reported only when all cells agree.
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            if (got.cell(column, row) != want.cell(column, row))
                return ::testing::AssertionFailure()
                       << "cell (" << column << ", " << row << ") is kind "
                       << int(got.cell(column, row)) << ", want kind "
                       << int(want.cell(column, row));
    if (got.hotspot() != want.hotspot())
        return ::testing::AssertionFailure()
               << "hotspot (" << got.hotspot().x << ", " << got.hotspot().y << "), want ("
               << want.hotspot().x << ", " << want.hotspot().y << ")";
    return ::testing::AssertionSuccess();
}

struct TransformationCase {
    const char* name;
    Transformation transform;
    Transformation inverse;
    int period;                     // applied this many times it gives back any drawing
    std::vector<PlacedCell> cells;  // the sample drawing afterwards; all other cells transparent
    Hotspot hotspot;                // the sample's hotspot afterwards
    Hotspot hotspotFromFar;         // afterwards, when the hotspot was (40, 200)
};
// GoogleTest finds this overload through the type's namespace and prints the row's name in place
// of its raw bytes.
void PrintTo(const TransformationCase& t, std::ostream* os) { *os << t.name; }

class Transformations : public ::testing::TestWithParam<TransformationCase> {};

TEST_P(Transformations, MoveTheSampleCellsAndHotspot) {
    const TransformationCase& t = GetParam();
    const Document got = t.transform(drawing(kSampleCells, kSampleHotspot));
    EXPECT_TRUE(sameDrawing(got, drawing(t.cells, t.hotspot)));
}

// The order matters. (40, 200) is first limited to (31, 31), and a right shift then wraps it to
// (0, 31); shifting before limiting would take x from 40 to 41, which is 9 when wrapped or 31 when
// limited, not 0.
TEST_P(Transformations, LimitAHotspotPast31First) {
    const TransformationCase& t = GetParam();
    const Document got = t.transform(drawing(kSampleCells, {40, 200}));
    EXPECT_TRUE(sameDrawing(got, drawing(t.cells, t.hotspotFromFar)));
}

// Both orders are tried, so a pair that cancels out in one direction but loses cells in the other
// still fails. The random drawings fill the whole grid, where the sample has just four cells.
TEST_P(Transformations, AreUndoneByTheirInverse) {
    const TransformationCase& t = GetParam();
    for (const Document& original :
         {drawing(kSampleCells, kSampleHotspot), randomDrawing(1), randomDrawing(2)}) {
        EXPECT_TRUE(sameDrawing(t.inverse(t.transform(original)), original));
        EXPECT_TRUE(sameDrawing(t.transform(t.inverse(original)), original));
    }
}

TEST_P(Transformations, GiveBackTheDrawingAfterTheirPeriodAndNotBefore) {
    const TransformationCase& t = GetParam();
    const Document original = randomDrawing(3);
    Document document = original;
    // The loop applies the transformation period - 1 times and wants a different drawing after
    // each; the call below it makes the last application. For a shift that is 31 rounds here and
    // the 32nd below. A random drawing is used because a regular one could repeat early.
    for (int times = 1; times < t.period; ++times) {
        document = t.transform(document);
        EXPECT_FALSE(document == original) << "after " << times << " times";
    }
    EXPECT_TRUE(sameDrawing(t.transform(document), original));
}

using enum CellKind;

// With x as column and y as row, the expected cells follow from these rules: a left-right mirror
// gives (31 - x, y), a clockwise turn (31 - y, x), a counterclockwise turn (y, 31 - x), and shifts
// wrap modulo 32. The white cell at (5, 2) thus lands on (26, 2), (29, 5) and (2, 26) for the
// first three. Swapping colours moves nothing and leaves Inverse as it is. A new row needs a
// unique name of letters, digits or underscores, since it becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, Transformations,
    ::testing::Values(
        TransformationCase{"MirrorLeftRight",
                           mirrorLeftRight,
                           mirrorLeftRight,
                           2,
                           {{31, 0, Black}, {26, 2, White}, {0, 1, Inverse}, {21, 31, Black}},
                           {28, 7},
                           {0, 31}},
        TransformationCase{"MirrorTopBottom",
                           mirrorTopBottom,
                           mirrorTopBottom,
                           2,
                           {{0, 31, Black}, {5, 29, White}, {31, 30, Inverse}, {10, 0, Black}},
                           {3, 24},
                           {31, 0}},
        TransformationCase{"RotateClockwise",
                           rotateClockwise,
                           rotateCounterClockwise,
                           4,
                           {{31, 0, Black}, {29, 5, White}, {30, 31, Inverse}, {0, 10, Black}},
                           {24, 3},
                           {0, 31}},
        TransformationCase{"RotateCounterClockwise",
                           rotateCounterClockwise,
                           rotateClockwise,
                           4,
                           {{0, 31, Black}, {2, 26, White}, {1, 0, Inverse}, {31, 21, Black}},
                           {7, 28},
                           {31, 0}},
        TransformationCase{"ShiftLeft",
                           shiftLeft,
                           shiftRight,
                           32,
                           {{31, 0, Black}, {4, 2, White}, {30, 1, Inverse}, {9, 31, Black}},
                           {2, 7},
                           {30, 31}},
        TransformationCase{"ShiftRight",
                           shiftRight,
                           shiftLeft,
                           32,
                           {{1, 0, Black}, {6, 2, White}, {0, 1, Inverse}, {11, 31, Black}},
                           {4, 7},
                           {0, 31}},
        TransformationCase{"ShiftUp",
                           shiftUp,
                           shiftDown,
                           32,
                           {{0, 31, Black}, {5, 1, White}, {31, 0, Inverse}, {10, 30, Black}},
                           {3, 6},
                           {31, 30}},
        TransformationCase{"ShiftDown",
                           shiftDown,
                           shiftUp,
                           32,
                           {{0, 1, Black}, {5, 3, White}, {31, 2, Inverse}, {10, 0, Black}},
                           {3, 8},
                           {31, 0}},
        TransformationCase{"SwapBlackAndWhite",
                           swapBlackAndWhite,
                           swapBlackAndWhite,
                           2,
                           {{0, 0, White}, {5, 2, Black}, {31, 1, Inverse}, {10, 31, White}},
                           {3, 7},
                           {31, 31}}),
    [](const auto& info) { return info.param.name; });

// A hotspot on an edge comes back at the opposite edge, as its cell does.
struct HotspotWrap {
    const char* name;
    Transformation transform;
    Hotspot before;
    Hotspot after;
};
void PrintTo(const HotspotWrap& t, std::ostream* os) { *os << t.name; }

class HotspotWraps : public ::testing::TestWithParam<HotspotWrap> {};

// The drawings have no cells set, so the hotspot decides the result, and a stray cell would fail
// it too.
TEST_P(HotspotWraps, ToTheOppositeEdge) {
    const HotspotWrap& t = GetParam();
    EXPECT_TRUE(sameDrawing(t.transform(drawing({}, t.before)), drawing({}, t.after)));
}

// The sample's hotspot (3, 7) is too far inside to wrap in one step. Here each shift starts at the
// edge it moves towards, and the other coordinate, 4, must stay.
INSTANTIATE_TEST_SUITE_P(
    Table, HotspotWraps,
    ::testing::Values(HotspotWrap{"LeftFromColumn0", shiftLeft, {0, 4}, {31, 4}},
                      HotspotWrap{"RightFromColumn31", shiftRight, {31, 4}, {0, 4}},
                      HotspotWrap{"UpFromRow0", shiftUp, {4, 0}, {4, 31}},
                      HotspotWrap{"DownFromRow31", shiftDown, {4, 31}, {4, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(Clear, MakesEveryCellTransparentAndKeepsTheHotspot) {
    Document document = randomDrawing(4);
    // Replaces the random hotspot with a known one, so that the expected drawing can be written
    // out.
    document.setHotspot({3, 7});
    EXPECT_TRUE(sameDrawing(clear(document), drawing({}, {3, 7})));
}

// Even though clear leaves a hotspot within the grid alone, one outside comes back limited on each
// axis, here as (31, 31).
TEST(Clear, LimitsAHotspotPast31) {
    EXPECT_TRUE(sameDrawing(clear(drawing(kSampleCells, {40, 200})), drawing({}, {31, 31})));
}

}  // namespace
}  // namespace curedit
