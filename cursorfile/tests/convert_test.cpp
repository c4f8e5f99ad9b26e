#include "cursorfile/convert.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace curedit {
namespace {

// Pixels hold alpha in the top byte, then red, green and blue. A colour written with 00 on top
// therefore has alpha 0, not full opacity.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Sets only size, depth and pixels. AND mask, premultiplied flag and hotspot keep their defaults,
// and the tests that need them set them afterwards.
SourceImage filled(int width, int height, std::uint32_t pixel) {
    SourceImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 32;
    image.pixels.assign(static_cast<std::size_t>(width * height), pixel);
    return image;
}

// Every cell of the document is kind, or says which is not.
::testing::AssertionResult allCells(const Document& document, CellKind kind) {
    // Stops at the first cell that differs, going row by row, so a wrong conversion gives one
    // message with its position instead of up to 1024.
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            if (document.cell(column, row) != kind)
                return ::testing::AssertionFailure()
                       << "cell (" << column << ", " << row << ") is kind "
                       << static_cast<int>(document.cell(column, row));
    return ::testing::AssertionSuccess();
}

// One pixel, alone in a 32 x 32 image, and the kind it must become.
struct PixelRow {
    const char* name;
    std::uint32_t pixel;
    // Otherwise 0 or 1, and the test copies it into the mask entry of each pixel.
    int andBit;  // -1: the image has no AND mask
    bool premultiplied;
    CellKind kind;
};
// GoogleTest finds this overload through the argument's type and prints the row's name instead of
// dumping its bytes. It must stay in the same namespace as the struct.
void PrintTo(const PixelRow& row, std::ostream* os) { *os << row.name; }

class Kinds : public ::testing::TestWithParam<PixelRow> {};

TEST_P(Kinds, FollowTheRule) {
    const PixelRow& row = GetParam();
    // All 1024 pixels are the same, so sampling has no influence, and whether the image has alpha
    // at all depends on this one value.
    SourceImage image = filled(32, 32, row.pixel);
    image.premultiplied = row.premultiplied;
    // The mask holds one byte per pixel, not packed bits, so it needs as many entries as the image
    // has pixels.
    if (row.andBit >= 0) image.andMask.assign(32 * 32, static_cast<std::uint8_t>(row.andBit));
    EXPECT_TRUE(allCells(convertImage(image), row.kind));
}

// 299 * 0 + 587 * 173 + 114 * 232 = 127999 and 299 * 1 + 587 * 189 + 114 * 147 = 128000: the
// colours just under and at the bound of dark.
constexpr std::uint32_t kJustDark = 0x00ADE8;
// The three weights add up to 1000, so the bound 128000 is a grey level of 128: grey 127 gives
// 127000 and is dark, grey 128 gives 128000 and is light. Both constants have alpha 0. The alpha
// rows OR in 0xFF000000, while the mask rows use them bare so that the AND mask decides.
constexpr std::uint32_t kJustLight = 0x01BD93;

// Together the rows fix this rule: if the image has alpha, a pixel below 128 is transparent and
// the rest are split by luminance. Without alpha, a set mask bit means transparent over exact
// black and inverse over anything else, and a clear bit means black or white by luminance. The
// lambda at the end makes each name a test name, so names must be unique and keep to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Convert, Kinds,
    ::testing::Values(
        PixelRow{"alpha_127_is_transparent", 0x7F000000, -1, false, CellKind::Transparent},
        PixelRow{"alpha_128_is_opaque", 0x80000000, -1, false, CellKind::Black},
        PixelRow{"blank_image_is_transparent", 0x00FFFFFF, -1, false, CellKind::Transparent},
        PixelRow{"grey_127_is_dark", 0xFF7F7F7F, -1, false, CellKind::Black},
        PixelRow{"grey_128_is_light", 0xFF808080, -1, false, CellKind::White},
        PixelRow{"luminance_127999_is_dark", 0xFF000000 | kJustDark, -1, false, CellKind::Black},
        PixelRow{"luminance_128000_is_light", 0xFF000000 | kJustLight, -1, false, CellKind::White},
        // Premultiplied at alpha 128: 255 * 64000 < 128000 * 128 <= 255 * 65000.
        PixelRow{"premultiplied_grey_64_at_alpha_128_is_dark", 0x80404040, -1, true,
                 CellKind::Black},
        PixelRow{"premultiplied_grey_65_at_alpha_128_is_light", 0x80414141, -1, true,
                 CellKind::White},
        PixelRow{"premultiplied_alpha_127_is_transparent", 0x7F000000, -1, true,
                 CellKind::Transparent},
        PixelRow{"premultiplied_opaque_keeps_the_bound", 0xFF000000 | kJustLight, -1, true,
                 CellKind::White},
        PixelRow{"mask_set_over_black_is_transparent", 0x00000000, 1, false, CellKind::Transparent},
        PixelRow{"mask_set_over_near_black_is_inverse", 0x00000001, 1, false, CellKind::Inverse},
        PixelRow{"mask_set_over_white_is_inverse", 0x00FFFFFF, 1, false, CellKind::Inverse},
        PixelRow{"mask_clear_dark_is_black", kJustDark, 0, false, CellKind::Black},
        PixelRow{"mask_clear_light_is_white", kJustLight, 0, false, CellKind::White},
        // Alpha anywhere: the AND mask is not looked at.
        PixelRow{"mask_set_with_opaque_black_is_black", kOpaqueBlack, 1, false, CellKind::Black},
        PixelRow{"mask_clear_with_alpha_127_is_transparent", 0x7FFFFFFF, 0, false,
                 CellKind::Transparent}),
    [](const auto& info) { return std::string(info.param.name); });

// A one-bit image with a black and white palette gives what the cell-kind table gives for
// its (AND, XOR) bits.
TEST(Convert, OneBitBlackAndWhiteIsTheCellKindTable) {
    // Walks the table itself, so a kind added to kCellKinds is tested here without a new row.
    for (const CellKindInfo& info : kCellKinds) {
        // Both palette colours have alpha 0, which leaves the decision to the mask. The bits (1,
        // 0) give black under a set mask, hence Transparent, and (1, 1) give white under a set
        // mask, hence Inverse.
        SourceImage image = filled(32, 32, info.xorBit ? 0x00FFFFFF : 0x00000000);
        image.bitsPerPixel = 1;
        image.andMask.assign(32 * 32, static_cast<std::uint8_t>(info.andBit));
        EXPECT_TRUE(allCells(convertImage(image), info.kind))
            << "kind " << static_cast<int>(info.kind);
    }
}

// A single pixel of alpha switches the whole image from its AND mask to its alpha.
TEST(Convert, OneAlphaPixelMakesTheAlphaTheMask) {
    SourceImage image = filled(32, 32, 0x00FFFFFF);
    image.andMask.assign(32 * 32, 1);
    EXPECT_TRUE(allCells(convertImage(image), CellKind::Inverse));
    // Index 167 is column 7 of row 5. Its alpha of 1 is enough to make alpha count but is itself
    // below 128, so this pixel turns transparent along with the others, whose alpha is 0.
    image.pixels[5 * 32 + 7] = 0x01FFFFFF;
    EXPECT_TRUE(allCells(convertImage(image), CellKind::Transparent));
}

// A uniform black image of any size: where its cells lie and where its hotspot goes. One scale
// for both axes, up only by whole factors, centred; a cell at least half covered is black,
// and the white outline round it is what keeps it visible on black.
struct PlacementRow {
    const char* name;
    int width, height;
    Hotspot source;
    int left, top, right, bottom;  // the black cells, inclusive
    Hotspot hotspot;
};
void PrintTo(const PlacementRow& row, std::ostream* os) { *os << row.name; }

class Placement : public ::testing::TestWithParam<PlacementRow> {};

TEST_P(Placement, OneScaleCentredNeverCut) {
    const PlacementRow& row = GetParam();
    SourceImage image = filled(row.width, row.height, kOpaqueBlack);
    image.hotspot = row.source;
    const Document document = convertImage(image);
    for (int r = 0; r < kCursorSize; ++r)
        for (int c = 0; c < kCursorSize; ++c) {
            const bool black = c >= row.left && c <= row.right && r >= row.top && r <= row.bottom;
            const bool beside =
                c >= row.left - 1 && c <= row.right + 1 && r >= row.top - 1 && r <= row.bottom + 1;
            const CellKind expected = black    ? CellKind::Black
                                      : beside ? CellKind::White
                                               : CellKind::Transparent;
            ASSERT_EQ(document.cell(c, r), expected) << c << ", " << r;
        }
    EXPECT_EQ(document.hotspot(), row.hotspot);
}

INSTANTIATE_TEST_SUITE_P(
    Convert, Placement,
    ::testing::Values(
        // The hotspot takes the cell that holds its pixel's centre; on a boundary, the first.
        PlacementRow{"sixteen_doubles", 16, 16, {15, 15}, 0, 0, 31, 31, {30, 30}},
        PlacementRow{"twenty_four_stays_centred", 24, 24, {0, 0}, 4, 4, 27, 27, {4, 4}},
        PlacementRow{"ten_triples", 10, 10, {3, 0}, 1, 1, 30, 30, {11, 2}},
        PlacementRow{"one_pixel_fills_everything", 1, 1, {0, 0}, 0, 0, 31, 31, {15, 15}},
        PlacementRow{"narrow_is_not_widened", 16, 32, {8, 16}, 8, 0, 23, 31, {16, 16}},
        PlacementRow{"wide_is_not_heightened", 32, 8, {31, 7}, 0, 12, 31, 19, {31, 19}},
        PlacementRow{"forty_eight_shrinks", 48, 48, {47, 0}, 0, 0, 31, 31, {31, 0}},
        PlacementRow{"wide_shrinks_by_its_width", 64, 48, {10, 33}, 0, 4, 31, 27, {5, 20}},
        // 50 * 32 / 94 = 17.02 rows: the 18th is covered by 2 %, so stays transparent.
        PlacementRow{"squashed_never", 94, 50, {93, 49}, 0, 7, 31, 23, {31, 23}},
        PlacementRow{"hotspot_past_the_image_is_its_last_pixel",
                     40,
                     40,
                     {40, 65535},
                     0,
                     0,
                     31,
                     31,
                     {31, 31}}),
    [](const auto& info) { return std::string(info.param.name); });

// A cell's opacity is the share of its area the source covers, alpha weighted: 64 x 64, so
// each cell is a 2 x 2 block.
struct CoverageRow {
    const char* name;
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;  // every block alike
    CellKind kind;
};
void PrintTo(const CoverageRow& row, std::ostream* os) { *os << row.name; }

class Coverage : public ::testing::TestWithParam<CoverageRow> {};

TEST_P(Coverage, IsTheShareOfTheCellCovered) {
    const CoverageRow& row = GetParam();
    SourceImage image = filled(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.pixels[static_cast<std::size_t>(y * 64 + x)] =
                y % 2 == 0 ? (x % 2 == 0 ? row.topLeft : row.topRight)
                           : (x % 2 == 0 ? row.bottomLeft : row.bottomRight);
    EXPECT_TRUE(allCells(convertImage(image), row.kind));
}

INSTANTIATE_TEST_SUITE_P(
    Convert, Coverage,
    ::testing::Values(
        CoverageRow{"half_covered_is_opaque", kOpaqueBlack, kOpaqueBlack, 0, 0, CellKind::Black},
        CoverageRow{"a_quarter_is_not", kOpaqueBlack, 0, 0, 0, CellKind::Transparent},
        // 4 * 64 = 256 of 4 * 255 = 1020: a quarter; 4 * 128 = 512: just over half.
        CoverageRow{"translucent_quarter", 0x40000000, 0x40000000, 0x40000000, 0x40000000,
                    CellKind::Transparent},
        CoverageRow{"alpha_weighted_half", 0xFF000000, 0x01000000, 0, 0xFF000000, CellKind::Black},
        CoverageRow{"colour_from_the_covering_pixels", kOpaqueWhite, 0x00000000, kOpaqueWhite,
                    0x00000000, CellKind::White}),
    [](const auto& info) { return std::string(info.param.name); });

struct HotspotRow {
    const char* name;
    int width, height;
    Hotspot source;
    // Each axis is scaled on its own as floor(source * 32 / extent), then clamped to 0..31.
    Hotspot expected;
};
void PrintTo(const HotspotRow& row, std::ostream* os) { *os << row.name; }

class HotspotScaling : public ::testing::TestWithParam<HotspotRow> {};

TEST_P(HotspotScaling, FollowsTheImage) {
    const HotspotRow& row = GetParam();
    SourceImage image = filled(row.width, row.height, 0);
    image.hotspot = row.source;
    EXPECT_EQ(convertImage(image).hotspot(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Convert, HotspotScaling,
    ::testing::Values(HotspotRow{"corner", 32, 32, {0, 0}, {0, 0}},
                      HotspotRow{"x_63_clamped_to_31", 32, 32, {63, 5}, {31, 5}},
                      HotspotRow{"far_past_the_image", 32, 32, {65535, 40}, {31, 31}},
                      HotspotRow{"last_pixel_of_64", 64, 64, {63, 63}, {31, 31}},
                      HotspotRow{"halved", 64, 64, {10, 33}, {5, 16}},
                      HotspotRow{"doubled", 16, 16, {15, 15}, {30, 30}},
                      // 48 x 100 is drawn as 16 x 32 cells from column 8.
                      HotspotRow{"tall_last_pixel", 48, 100, {47, 99}, {23, 31}},
                      HotspotRow{"tall_inside", 48, 100, {46, 50}, {22, 16}},
                      HotspotRow{"negative_clamped_to_0", 32, 32, {-4, -1}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Inconsistent images convert to nothing rather than read past their pixels.
TEST(Convert, AnImageWithoutAllItsPixelsIsBlank) {
    // One pixel short: 1023 for a 32 by 32 image. The cells come out blank, yet the hotspot is
    // still scaled and clamped, so (40, 2) becomes (31, 2).
    SourceImage short_pixels = filled(32, 32, kOpaqueBlack);
    short_pixels.pixels.pop_back();
    short_pixels.hotspot = {40, 2};
    const Document blank = convertImage(short_pixels);
    EXPECT_TRUE(allCells(blank, CellKind::Transparent));
    EXPECT_EQ(blank.hotspot(), (Hotspot{31, 2}));

    SourceImage short_mask = filled(32, 32, kOpaqueBlack);
    // A mask that is present but too short also blanks the image, even though these pixels are
    // opaque and their alpha would have decided alone.
    short_mask.andMask.assign(31, 0);
    EXPECT_TRUE(allCells(convertImage(short_mask), CellKind::Transparent));

    EXPECT_TRUE(allCells(convertImage(SourceImage{}), CellKind::Transparent));
}

struct ChoiceRow {
    const char* name;
    std::vector<ImageShape> shapes;
    // Index into shapes, whose entries are width, height and bits per pixel.
    std::size_t chosen;
};
void PrintTo(const ChoiceRow& row, std::ostream* os) { *os << row.name; }

class Choice : public ::testing::TestWithParam<ChoiceRow> {};

TEST_P(Choice, FollowsTheRule) { EXPECT_EQ(chooseImage(GetParam().shapes), GetParam().chosen); }

// The order of preference the rows fix: a one-bit 32 by 32 image, then the deepest 32 by 32, then
// the smallest area among those with both sides at least 32, then the largest area of what is
// left. Ties go to the earlier entry. For example 48 x 32 is 1536 and beats 40 x 40 with 1600, and
// 33 x 32 beats 256 x 31 because 31 is too low.
INSTANTIATE_TEST_SUITE_P(
    Convert, Choice,
    ::testing::Values(
        ChoiceRow{"only_image", {{16, 16, 4}}, 0},
        ChoiceRow{"one_bit_32_before_deeper_32", {{64, 64, 1}, {32, 32, 32}, {32, 32, 1}}, 2},
        ChoiceRow{"first_of_two_one_bit_32", {{32, 32, 1}, {32, 32, 1}}, 0},
        ChoiceRow{"deepest_32", {{32, 32, 4}, {32, 32, 32}, {32, 32, 8}, {48, 48, 1}}, 1},
        ChoiceRow{"first_of_equal_depth", {{16, 16, 1}, {32, 32, 24}, {32, 32, 24}}, 1},
        // 16 x 128 has the smaller area but is not 32 wide; 48 x 32 beats 40 x 40 by area.
        ChoiceRow{"smallest_at_least_32",
                  {{128, 128, 1}, {16, 128, 1}, {40, 40, 8}, {48, 32, 32}, {64, 64, 1}},
                  3},
        ChoiceRow{"first_of_equal_area", {{64, 48, 32}, {48, 64, 32}}, 0},
        ChoiceRow{"largest_below_32", {{16, 16, 1}, {24, 24, 4}, {31, 16, 32}, {20, 20, 8}}, 1},
        ChoiceRow{"first_of_equal_area_below_32", {{8, 16, 1}, {16, 8, 1}}, 0},
        ChoiceRow{"any_at_least_32_before_larger_narrow", {{256, 31, 32}, {33, 32, 1}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curedit
