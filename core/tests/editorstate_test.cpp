/*
 * Checks the state that startUp builds, then how setCell changes it and how the cell kind
 * conversions map back. A cell lives in three parallel grids, cellpic, andmask and xormask,
 * indexed column first, and setCell must keep them in step. Each test starts from its own startUp
 * state.
 */
#include "editorstate.h"

#include <gtest/gtest.h>

#include "cellkind.h"

namespace curedit {
namespace {

TEST(StartUp, SetsTheDocumentedValues) {
    const EditorState s = startUp();
    EXPECT_EQ(s.flopn, "");
    EXPECT_TRUE(s.setb);
    EXPECT_EQ(s.hotx, 15);
    EXPECT_EQ(s.hoty, 15);
    EXPECT_FALSE(s.mdown);
    EXPECT_EQ(s.tool, 3);
    EXPECT_EQ(s.csize, 22);
    EXPECT_FALSE(s.qqq);
    EXPECT_EQ(s.flname, "");
    EXPECT_EQ(s.mx, 0);
    EXPECT_EQ(s.my, 0);
}

TEST(StartUp, EveryVisibleCellIsTransparentAndIndexZeroIsEmpty) {
    const EditorState s = startUp();
    // The bound is inclusive: cells fill indexes from 1 to kGridMax, while row and column zero
    // hold 0 in all three grids.
    for (int c = 0; c <= kGridMax; ++c) {
        for (int r = 0; r <= kGridMax; ++r) {
            if (c == 0 || r == 0) {
                EXPECT_EQ(s.cellpic[c][r], 0) << c << "," << r;
                EXPECT_EQ(s.andmask[c][r], 0) << c << "," << r;
                EXPECT_EQ(s.xormask[c][r], 0) << c << "," << r;
            } else {
                ASSERT_EQ(s.cellpic[c][r], 3) << c << "," << r;
                ASSERT_EQ(s.andmask[c][r], 1) << c << "," << r;
                ASSERT_EQ(s.xormask[c][r], 0) << c << "," << r;
            }
        }
    }
}

// Tool and bitmap numbers are separate codes and not interchangeable: white is tool 3 but bitmap
// 2, while transparent is tool 2 but bitmap 3.
struct KindRow {
    const char* name;
    CellKind kind;
    int tool, andBit, xorBit, bitmap;
};
void PrintTo(const KindRow& k, std::ostream* os) { *os << k.name; }

class CellKindTable : public ::testing::TestWithParam<KindRow> {};

TEST_P(CellKindTable, SetCellWritesAllThreeGridsAndConversionsAgree) {
    const KindRow& k = GetParam();
    EditorState s = startUp();
    // Column and row differ so that swapped indices would fail, and ASSERT stops the test if the
    // write was refused, since the checks below depend on it.
    ASSERT_TRUE(setCell(s, 7, 9, k.kind));
    EXPECT_EQ(s.andmask[7][9], k.andBit);
    EXPECT_EQ(s.xormask[7][9], k.xorBit);
    EXPECT_EQ(s.cellpic[7][9], k.bitmap);
    EXPECT_EQ(cellKindAt(s, 7, 9), k.kind);
    EXPECT_EQ(cellKindForTool(k.tool), k.kind);
    EXPECT_EQ(cellKindForBits(k.andBit, k.xorBit), k.kind);
    EXPECT_EQ(cellKindForBitmap(k.bitmap), k.kind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CellKindTable,
                         ::testing::Values(KindRow{"black", CellKind::Black, 1, 0, 0, 1},
                                           KindRow{"transparent", CellKind::Transparent, 2, 1, 0,
                                                   3},
                                           KindRow{"white", CellKind::White, 3, 0, 1, 2},
                                           KindRow{"inverse", CellKind::Inverse, 4, 1, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// These conversions return an empty optional for a number without a kind, so callers must test the
// result before using it.
TEST(CellKind, ToolFiveAndUnknownToolsAreNoCellKind) {
    EXPECT_FALSE(cellKindForTool(5).has_value());
    EXPECT_FALSE(cellKindForTool(0).has_value());
    EXPECT_FALSE(cellKindForTool(6).has_value());
    EXPECT_FALSE(cellKindForBitmap(5).has_value());
}

TEST(SetCell, OutsideTheGridsChangesNothing) {
    EditorState s = startUp();
    const EditorState before = s;
    // 33 is the first index refused on either axis, as the grids run from 0 to 32.
    for (auto [c, r] : {std::pair{-1, 5}, {5, -1}, {33, 5}, {5, 33}, {-100, -100}})
        EXPECT_FALSE(setCell(s, c, r, CellKind::Black)) << c << "," << r;
    EXPECT_EQ(s.cellpic, before.cellpic);
    EXPECT_EQ(s.andmask, before.andmask);
    EXPECT_EQ(s.xormask, before.xormask);
}

// Index zero starts empty but is still in range: writing Inverse at column 0, row 32 returns true
// and stores bitmap 4.
TEST(SetCell, IndexZeroIsWritable) {
    EditorState s = startUp();
    EXPECT_TRUE(setCell(s, 0, 32, CellKind::Inverse));
    EXPECT_EQ(s.cellpic[0][32], 4);
}

}  // namespace
}  // namespace curedit
