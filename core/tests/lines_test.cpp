#include "core/lines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace curedit {
namespace {

// Bresenham over cells: both ends, no gaps, one cell per step along the longer axis, each the
// cell nearest the ideal line (the rows avoid ties, which either neighbour may take).
struct Line {
    const char* name;
    Cell from;
    Cell to;
    std::vector<Cell> cells;
};
void PrintTo(const Line& l, std::ostream* os) { *os << l.name; }

class Lines : public ::testing::TestWithParam<Line> {};

TEST_P(Lines, AreTheCellsOfBresenhamsLine) {
    const Line& l = GetParam();
    EXPECT_EQ(lineOfCells(l.from, l.to), l.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Lines,
    ::testing::Values(
        Line{"one_cell", {4, 4}, {4, 4}, {{4, 4}}},
        Line{"horizontal", {1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        Line{"vertical_upward", {3, 5}, {3, 2}, {{3, 5}, {3, 4}, {3, 3}, {3, 2}}},
        Line{"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        Line{"shallow", {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        Line{"steep_backwards", {3, 5}, {0, 0}, {{3, 5}, {2, 4}, {2, 3}, {1, 2}, {1, 1}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The line between two lattice cells, cut to the drawing: where it enters and leaves.
struct Crossing {
    const char* name;
    Cell from;
    Cell to;
    std::vector<Cell> cells;
};
void PrintTo(const Crossing& c, std::ostream* os) { *os << c.name; }

class Crossings : public ::testing::TestWithParam<Crossing> {};

TEST_P(Crossings, AreTheDrawingsCellsOnTheLine) {
    const Crossing& c = GetParam();
    EXPECT_EQ(drawingCellsOfLine(c.from, c.to), c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Crossings,
    ::testing::Values(
        Crossing{"inside_is_bresenham", {1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        Crossing{"entering_from_the_left", {-5, 7}, {1, 7}, {{0, 7}, {1, 7}}},
        Crossing{"leaving_at_the_bottom", {3, 30}, {3, 40}, {{3, 30}, {3, 31}}},
        Crossing{"along_the_outer_ring", {32, 3}, {32, 8}, {}},
        Crossing{"missing_the_corner", {-2, 1}, {1, -2}, {}},
        Crossing{"just_touching_the_corner", {-1, 1}, {1, -1}, {{0, 0}}},
        Crossing{"far_ends_both_sides",
                 {-kFarCell, 10},
                 {kFarCell, 10},
                 [] {
                     std::vector<Cell> all;
                     for (int c = 0; c < kCursorSize; ++c) all.push_back({c, 10});
                     return all;
                 }()},
        Crossing{"far_ends_both_outside", {kFarCell, kFarCell}, {kFarCell, -kFarCell}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curedit
