#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cursorfile/opencursor.h"
#include "testsupport.h"

// Colour cursors as themes draw them (data/make_convert_fixtures.py), judged as a person
// would: visible on white and on black, not stretched, thin lines unbroken, details kept.

namespace curedit {
namespace {

using testing::fixture;

Document opened(const std::string& name) {
    const Result<OpenedCursor> cursor = openCursorFile(fixture("convert/" + name));
    EXPECT_TRUE(cursor.ok()) << cursor.message();
    return cursor ? cursor->drawing() : Document();
}

std::set<std::pair<int, int>> cellsWhere(const Document& document,
                                         const std::function<bool(CellKind)>& wanted) {
    std::set<std::pair<int, int>> cells;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            if (wanted(document.cell(column, row))) cells.insert({column, row});
    return cells;
}

// The 8-connected parts of a set of cells.
int parts(std::set<std::pair<int, int>> cells) {
    int count = 0;
    while (!cells.empty()) {
        ++count;
        std::vector<std::pair<int, int>> stack{*cells.begin()};
        cells.erase(cells.begin());
        while (!stack.empty()) {
            const auto [column, row] = stack.back();
            stack.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (const auto near = cells.find({column + dx, row + dy});
                        near != cells.end()) {
                        stack.push_back(*near);
                        cells.erase(near);
                    }
        }
    }
    return count;
}

bool is(CellKind kind, CellKind wanted) { return kind == wanted; }

class Seen : public ::testing::TestWithParam<const char*> {};

// Something black or inverse shows on white, something white or inverse on black.
TEST_P(Seen, OnWhiteAndOnBlack) {
    const Document document = opened(GetParam());
    const auto kinds = cellsWhere(document, [](CellKind kind) {
        return kind == CellKind::Black || kind == CellKind::Inverse;
    });
    EXPECT_FALSE(kinds.empty()) << "nothing shows on white";
    EXPECT_FALSE(cellsWhere(document,
                            [](CellKind kind) {
                                return kind == CellKind::White || kind == CellKind::Inverse;
                            })
                     .empty())
        << "nothing shows on black";
}

INSTANTIATE_TEST_SUITE_P(Convert, Seen,
                         ::testing::Values("orange_arrow", "ibeam_16x32", "crosshair_60",
                                           "dark_arrow", "question_badge"),
                         [](const auto& info) { return std::string(info.param); });

// Light orange in a white outline: the fill goes black, the outline stays white, and the
// fill is the larger part, as in the source.
TEST(ConvertSeen, AnOrangeFillInAWhiteOutlineBecomesBlackInWhite) {
    const Document document = opened("orange_arrow");
    const auto black = cellsWhere(document, [](CellKind k) { return is(k, CellKind::Black); });
    const auto white = cellsWhere(document, [](CellKind k) { return is(k, CellKind::White); });
    EXPECT_GT(black.size(), white.size());
    EXPECT_EQ(parts(black), 1);
    EXPECT_EQ(parts(white), 1);
    // The tip keeps the hotspot: (3, 3) of 48 lies in cell 2.
    EXPECT_EQ(document.hotspot(), (Hotspot{2, 2}));
}

// Two dark greys, both below the middle: the darker goes black, the lighter white.
TEST(ConvertSeen, DarkOnDarkKeepsItsTwoTones) {
    const Document document = opened("dark_arrow");
    const auto black = cellsWhere(document, [](CellKind k) { return is(k, CellKind::Black); });
    const auto white = cellsWhere(document, [](CellKind k) { return is(k, CellKind::White); });
    ASSERT_FALSE(black.empty());
    ASSERT_FALSE(white.empty());
    // The lighter outline rings the fill: no black cell touches a transparent one.
    for (const auto& [column, row] : black)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int c = column + dx, r = row + dy;
                if (Document::contains(c, r)) {
                    EXPECT_NE(document.cell(c, r), CellKind::Transparent) << c << ", " << r;
                }
            }
}

// 16 × 32 stays 16 × 32: the I-beam is twice as high as wide, not stretched to a square.
TEST(ConvertSeen, ANarrowImageIsNotStretched) {
    const auto shown =
        cellsWhere(opened("ibeam_16x32"), [](CellKind k) { return k != CellKind::Transparent; });
    ASSERT_FALSE(shown.empty());
    int left = kCursorSize, right = -1, top = kCursorSize, bottom = -1;
    for (const auto& [column, row] : shown) {
        left = std::min(left, column);
        right = std::max(right, column);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    EXPECT_EQ(width, 12);   // the serifs and their outline, 10 + 2 pixels
    EXPECT_EQ(height, 30);  // 28 rows and the outline
    EXPECT_EQ(parts(shown), 1);
}

// Two lines one pixel wide, 60 → 32: each stays a line of cells, the cross one part, and
// the outline it gets (all its cells are black) keeps it visible on black.
TEST(ConvertSeen, AOnePixelLineShrunkStaysOneLine) {
    const Document document = opened("crosshair_60");
    const auto black = cellsWhere(document, [](CellKind k) { return is(k, CellKind::Black); });
    EXPECT_EQ(parts(black), 1);
    std::set<int> columns, rows;
    for (const auto& [column, row] : black) {
        columns.insert(column);
        rows.insert(row);
    }
    // 56 pixels of 60 long: at least 29 cells each way, and no wider than a cell or two.
    EXPECT_GE(columns.size(), 29u);
    EXPECT_GE(rows.size(), 29u);
    EXPECT_LE(black.size(), 2u * 31u);
}

// A light blue badge with a white «?»: the badge goes black round the question mark, whose
// hook and dot stay two white parts.
TEST(ConvertSeen, ADetailInAnotherLightToneIsKept) {
    const Document document = opened("question_badge");
    const auto black = cellsWhere(document, [](CellKind k) { return is(k, CellKind::Black); });
    const auto white = cellsWhere(document, [](CellKind k) { return is(k, CellKind::White); });
    EXPECT_EQ(parts(black), 1);
    EXPECT_EQ(parts(white), 2);
    EXPECT_GT(black.size(), 4 * white.size());
}

}  // namespace
}  // namespace curedit
