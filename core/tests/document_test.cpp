/*
 * Checks Document as a value type: its starting contents, its equality and its refusal of
 * coordinates outside 0 to 31. A parameterized test then feeds four rows through the cell kind
 * lookups, from kind to bits and bitmap number and from bits back to kind. The tests share no
 * state.
 */
#include "core/document.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/cellkind.h"

namespace curedit {
namespace {

TEST(Document, StartsAllTransparentWithTheHotspotAt15_15) {
    const Document d;
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r) ASSERT_EQ(d.cell(c, r), CellKind::Transparent);
    EXPECT_EQ(d.hotspot(), (Hotspot{15, 15}));
}

TEST(Document, EqualityCoversEveryCellAndTheHotspot) {
    Document a;
    Document b;
    EXPECT_TRUE(a == b);
    // Only b changes here, and a catches up before the hotspot moves, so the last inequality can
    // come from the hotspot alone.
    b.setCell(31, 31, CellKind::Inverse);
    EXPECT_FALSE(a == b);
    a.setCell(31, 31, CellKind::Inverse);
    EXPECT_TRUE(a == b);
    b.setHotspot({15, 16});
    EXPECT_FALSE(a == b);
}

TEST(Document, ACellOutsideTheDrawingChangesNothing) {
    Document d;
    const Document before = d;
    // Each of the first four pairs breaks one bound on one axis, so a single missing check shows
    // up.
    for (auto [c, r] : {std::pair{-1, 5}, {5, -1}, {32, 5}, {5, 32}, {-100, -100}})
        EXPECT_FALSE(d.setCell(c, r, CellKind::Black)) << c << "," << r;
    EXPECT_TRUE(d == before);
    EXPECT_TRUE(d.setCell(0, 31, CellKind::Black));
    EXPECT_EQ(d.cell(0, 31), CellKind::Black);
    // Reading the mirrored position catches swapped column and row indices.
    EXPECT_EQ(d.cell(31, 0), CellKind::Transparent);
}

struct KindRow {
    const char* name;
    CellKind kind;
    int andBit, xorBit, bitmap;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in KindRow's namespace.
void PrintTo(const KindRow& k, std::ostream* os) { *os << k.name; }

class CellKindTable : public ::testing::TestWithParam<KindRow> {};

TEST_P(CellKindTable, ConversionsAgree) {
    const KindRow& k = GetParam();
    const CellKindInfo& info = cellKindInfo(k.kind);
    EXPECT_EQ(info.andBit, k.andBit);
    EXPECT_EQ(info.xorBit, k.xorBit);
    EXPECT_EQ(info.bitmap, k.bitmap);
    EXPECT_EQ(cellKindForBits(k.andBit, k.xorBit), k.kind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CellKindTable,
                         ::testing::Values(KindRow{"black", CellKind::Black, 0, 0, 1},
                                           KindRow{"transparent", CellKind::Transparent, 1, 0, 3},
                                           KindRow{"white", CellKind::White, 0, 1, 2},
                                           KindRow{"inverse", CellKind::Inverse, 1, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curedit
