/*
 * Checks bitmaps, block copying and rectangle arithmetic against results worked out independently
 * of the code under test. Images filled by position let a wrong pixel reveal where it came from,
 * so clipping errors show up as a colour from the wrong place. The wrapping tests follow one block
 * of pixels through reading, copying and first writing, with the owning bitmap kept alive
 * throughout because the wrapped one points into its storage.
 */
#include "core/pixels.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace curedit {

// Found by argument-dependent lookup, so it must live in the type's own namespace.
void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "{x " << r.x << ", y " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace {

// ---- blit ----------------------------------------------------------------------------------

Bitmap numbered(int w, int h, std::uint32_t base) {
    // The column goes into the low byte and the row into the next, so pixels stay distinct while
    // both sides are at most 256. With base 0x100000, pixel (3, 2) is 0xFF100203.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = 0xFF000000u | (base + (y << 8) + x);
    return b;
}

struct ClipCase {
    const char* name;
    // The block's corner in the destination, its corner in the source, and its size; corners may
    // be negative and the size may be zero or less.
    int dx, dy, sx, sy, w, h;
};
// Makes gtest show the case's name when it prints the parameter, instead of the raw bytes of the
// struct.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class BlitClipping : public ::testing::TestWithParam<ClipCase> {};

// Against a per-pixel definition: a destination pixel changes exactly when it and its source
// pixel both lie inside their bitmaps and inside the block.
TEST_P(BlitClipping, TouchesOnlyPixelsInsideBothBitmaps) {
    const ClipCase& c = GetParam();
    const Bitmap src = numbered(9, 7, 0x100000);
    Bitmap dst = numbered(12, 10, 0x200000);
    const Bitmap before = dst;
    blit(dst, c.dx, c.dy, src, c.sx, c.sy, c.w, c.h, RasterOp::Copy);
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x) {
            // For "left_of_destination" dx is -3, so destination column 0 is block column 3 and
            // takes source column 3. Columns 0 to 2 are written and column 3 gives u = 6, just
            // past the width.
            const int u = x - c.dx, v = y - c.dy;  // position inside the block
            const int sx = c.sx + u, sy = c.sy + v;
            const bool inside = u >= 0 && v >= 0 && u < c.w && v < c.h && sx >= 0 && sy >= 0 &&
                                sx < src.width && sy < src.height;
            ASSERT_EQ(dst.at(x, y), inside ? src.at(sx, sy) : before.at(x, y))
                << "(" << x << ", " << y << ")";
        }
}

// In "larger_than_both" the two corners are equal, so the offsets cancel and source pixel (x, y)
// lands on destination pixel (x, y), for the 9 x 7 pixels the source has. The names become part of
// the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlitClipping,
    ::testing::Values(ClipCase{"inside", 2, 3, 1, 1, 4, 3},
                      ClipCase{"whole_source", 0, 0, 0, 0, 9, 7},
                      ClipCase{"past_destination_right_bottom", 8, 7, 0, 0, 9, 7},
                      ClipCase{"left_of_destination", -3, 2, 0, 0, 6, 4},
                      ClipCase{"above_destination", 1, -5, 0, 0, 6, 7},
                      ClipCase{"source_corner_negative", 4, 4, -2, -1, 6, 5},
                      ClipCase{"past_source", 0, 0, 5, 4, 9, 9},
                      ClipCase{"wholly_outside_destination", 12, 0, 0, 0, 5, 5},
                      ClipCase{"wholly_outside_source", 0, 0, 9, 0, 5, 5},
                      ClipCase{"empty", 1, 1, 0, 0, 0, 5},
                      ClipCase{"negative_size", 1, 1, 0, 0, -3, 5},
                      ClipCase{"larger_than_both", -20, -20, -20, -20, 100, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Blit, CopyAndAndOrWorkPerChannel) {
    Bitmap src(2, 1);
    src.at(0, 0) = rgb(0xF0, 0x0F, 0x5A);
    src.at(1, 0) = rgb(0x00, 0xFF, 0x81);
    const Bitmap start = [] {
        Bitmap d(2, 1);
        d.at(0, 0) = rgb(0x3C, 0x3C, 0xA5);
        d.at(1, 0) = rgb(0xE0, 0x10, 0x18);
        return d;
    }();
    // Each operation needs its own copy of the start pixels, since blit combines the source with
    // what the destination already holds.
    Bitmap copy = start, andDst = start, orDst = start;
    blit(copy, 0, 0, src, 0, 0, 2, 1, RasterOp::Copy);
    blit(andDst, 0, 0, src, 0, 0, 2, 1, RasterOp::And);
    blit(orDst, 0, 0, src, 0, 0, 2, 1, RasterOp::Or);
    EXPECT_EQ(copy.at(0, 0), rgb(0xF0, 0x0F, 0x5A));
    EXPECT_EQ(copy.at(1, 0), rgb(0x00, 0xFF, 0x81));
    // Red is 0xF0 & 0x3C = 0x30; blue is 0x5A & 0xA5 = 0, as the two share no bit, and for the
    // same reason their Or below is 0xFF.
    EXPECT_EQ(andDst.at(0, 0), rgb(0x30, 0x0C, 0x00));
    EXPECT_EQ(andDst.at(1, 0), rgb(0x00, 0x10, 0x00));
    EXPECT_EQ(orDst.at(0, 0), rgb(0xFC, 0x3F, 0xFF));
    EXPECT_EQ(orDst.at(1, 0), rgb(0xE0, 0xFF, 0x99));
}

// ---- wrapped pixels ------------------------------------------------------------------------

TEST(WrappedBitmap, ReadsThePixelsWhereTheyLieAndCopiesOfItShareThem) {
    const Bitmap owner = numbered(5, 3, 0x300000);
    const Bitmap wrapped = Bitmap::wrapping(5, 3, owner.pixels.data());
    const Bitmap copy = wrapped;
    // Reading through pointers to const must not trigger the private copy, so both bitmaps still
    // wrap after at().
    for (const Bitmap* b : {&wrapped, &copy}) {
        EXPECT_TRUE(b->pixels.wraps());
        EXPECT_EQ(b->pixels.data(), owner.pixels.data());
        EXPECT_EQ(b->pixels.size(), 15u);
        EXPECT_EQ(b->at(4, 2), owner.at(4, 2));
    }
    EXPECT_TRUE(wrapped.pixels == owner.pixels);
    EXPECT_FALSE(owner.pixels.wraps());
}

TEST(WrappedBitmap, TakesItsOwnCopyAtTheFirstWriteAndLeavesTheWrappedPixelsAlone) {
    const Bitmap owner = numbered(5, 3, 0x300000);
    const Bitmap before = owner;
    Bitmap wrapped = Bitmap::wrapping(5, 3, owner.pixels.data());
    Bitmap other = wrapped;
    // Writing through at() is what makes the bitmap leave the shared pixels; the assignment must
    // land in the new storage.
    wrapped.at(1, 1) = rgb(1, 2, 3);
    EXPECT_FALSE(wrapped.pixels.wraps());
    EXPECT_NE(wrapped.pixels.data(), owner.pixels.data());
    EXPECT_EQ(wrapped.at(1, 1), rgb(1, 2, 3));
    EXPECT_EQ(wrapped.at(2, 1), owner.at(2, 1)) << "the rest copied";
    EXPECT_TRUE(owner.pixels == before.pixels);
    EXPECT_TRUE(other.pixels.wraps()) << "a copy made before the write still wraps";
    // Only a 2 x 2 corner is written, yet blit must detach the whole bitmap first, or the owner's
    // corner would change.
    blit(other, 0, 0, numbered(2, 2, 0x400000), 0, 0, 2, 2, RasterOp::Copy);
    EXPECT_FALSE(other.pixels.wraps());
    EXPECT_TRUE(owner.pixels == before.pixels);
}

// ---- PixelRect -----------------------------------------------------------------------------

TEST(PixelRect, UnitedIsTheBoundingRectangleAndIgnoresEmptyOnes) {
    const PixelRect a{10, 20, 5, 5}, b{30, 0, 2, 40};
    // The right edges are 15 and 32 and the left edges 10 and 30, giving a width of 32 - 10 = 22;
    // the rows run from 0 to 40.
    EXPECT_EQ(a.united(b), (PixelRect{10, 0, 22, 40}));
    EXPECT_EQ(b.united(a), (PixelRect{10, 0, 22, 40}));
    EXPECT_EQ(a.united(PixelRect{}), a);
    EXPECT_EQ(PixelRect{}.united(a), a);
    EXPECT_EQ(a.united(PixelRect{500, 500, 0, 3}), a) << "zero width is empty wherever it lies";
    EXPECT_TRUE(PixelRect{}.united(PixelRect{}).empty());
}

TEST(PixelRect, IntersectedKeepsTheCommonPixelsOrIsEmpty) {
    const PixelRect a{10, 20, 5, 5};
    // Columns 12 to 14 and rows 20 to 21 are common, since the other rectangle's bottom edge, 22,
    // is exclusive.
    EXPECT_EQ(a.intersected(PixelRect{12, 0, 100, 22}), (PixelRect{12, 20, 3, 2}));
    // An empty result must equal the default rectangle in all four fields, not merely have no
    // width.
    EXPECT_EQ(a.intersected(PixelRect{15, 20, 5, 5}), PixelRect{}) << "touching, not sharing";
    EXPECT_EQ(a.intersected(a), a);
}

}  // namespace
}  // namespace curedit
