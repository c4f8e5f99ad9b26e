/*
 * Checks convertImage, which turns a source image of some size into a 32 by 32 document of cell
 * kinds with a hotspot, and chooseImage, which picks one image out of a list of shapes. Most cases
 * are rows of a table run through a parameterised test. The tests build a uniform image with
 * filled, change the pixels, mask or hotspot they are about, convert it, and compare cells or
 * hotspot with values worked out by hand. The rules for kind, sampling, hotspot and choice are
 * tested apart, so a failure points at one of them.
 */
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

// 64 x 64: cell (c, r) takes pixel (2c + 1, 2r + 1). Those pixels carry a pattern of three
// kinds and every other pixel the opposite, so a neighbour taken instead shows.
TEST(Convert, SixtyFourTakesTheCentrePixels) {
    // A step of one column moves the index by 1 and a step of one row by 2, modulo 3, so cells
    // side by side or one above the other never share a kind. Cell (0, 0) is Black, (1, 0) White
    // and (0, 1) Transparent.
    auto patternKind = [](int column, int row) {
        return std::array{CellKind::Black, CellKind::White,
                          CellKind::Transparent}[(column + 2 * row) % 3];
    };
    // Transparent can be plain zero because the opaque pixels elsewhere in the image make alpha
    // the mask.
    auto pixelFor = [](CellKind kind) {
        return kind == CellKind::Black   ? kOpaqueBlack
               : kind == CellKind::White ? kOpaqueWhite
                                         : 0x00000000u;
    };
    SourceImage image = filled(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Halving both coordinates gives the cell whose 2 by 2 block holds the pixel. Of that
            // block only the lower right pixel, with x and y both odd, carries the cell's own
            // kind.
            const CellKind kind = patternKind(x / 2, y / 2);
            const bool centre = x % 2 == 1 && y % 2 == 1;
            // Never Transparent, and always different from kind: White and Transparent both get
            // Black as their opposite.
            const CellKind opposite = kind == CellKind::Black ? CellKind::White : CellKind::Black;
            image.pixels[static_cast<std::size_t>(y * 64 + x)] = pixelFor(centre ? kind : opposite);
        }
    const Document document = convertImage(image);
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            ASSERT_EQ(document.cell(column, row), patternKind(column, row))
                << column << ", " << row;
}

// One black pixel in a white image, and the cells that must take it.
struct SampleRow {
    const char* name;
    int width, height;
    int x, y;
    // Pairs are (column, row). An empty set means that no cell may pick the pixel up.
    std::set<std::pair<int, int>> blackCells;
};
void PrintTo(const SampleRow& row, std::ostream* os) { *os << row.name; }

class Sampling : public ::testing::TestWithParam<SampleRow> {};

TEST_P(Sampling, CellsTakeThePixelUnderTheirCentre) {
    const SampleRow& row = GetParam();
    SourceImage image = filled(row.width, row.height, kOpaqueWhite);
    // Pixels are stored row by row from the top, so the index is y times the width plus x.
    image.pixels[static_cast<std::size_t>(row.y * row.width + row.x)] = kOpaqueBlack;
    const Document document = convertImage(image);
    // Gathering the cells into a set and comparing it whole catches missing cells as well as extra
    // ones. Cells that are not black must be white, so a stray Transparent or Inverse fails too.
    std::set<std::pair<int, int>> black;
    for (int r = 0; r < kCursorSize; ++r)
        for (int c = 0; c < kCursorSize; ++c)
            if (document.cell(c, r) == CellKind::Black)
                black.insert({c, r});
            else
                EXPECT_EQ(document.cell(c, r), CellKind::White);
    EXPECT_EQ(black, row.blackCells);
}

// Worked out by hand from floor((2i + 1) * extent / 64).
INSTANTIATE_TEST_SUITE_P(
    Convert, Sampling,
    ::testing::Values(
        SampleRow{"same_size_is_a_copy", 32, 32, 17, 3, {{17, 3}}},
        // 48 wide: column 1 -> 9/4 -> 2, its neighbours 0 and 3; 16 high: rows 0 and 1 -> 0.
        SampleRow{"wide_and_short", 48, 16, 2, 0, {{1, 0}, {1, 1}}},
        // 100 wide: only column 31 (6300/64 = 98.4) takes 98; 7 high: rows 27..31 take 6.
        SampleRow{"odd_sizes_last_pixels",
                  100,
                  7,
                  98,
                  6,
                  {{31, 27}, {31, 28}, {31, 29}, {31, 30}, {31, 31}}},
        // Column 99 lies under no cell centre.
        SampleRow{"pixel_between_centres_is_lost", 100, 7, 99, 6, {}},
        SampleRow{"one_pixel_fills_everything", 1, 1, 0, 0,
                  [] {
                      // With an extent of 1 the formula gives floor((2i + 1) / 64), which is 0
                      // even for i = 31 (63/64), so each cell takes the single pixel.
                      std::set<std::pair<int, int>> all;
                      for (int r = 0; r < 32; ++r)
                          for (int c = 0; c < 32; ++c) all.insert({c, r});
                      return all;
                  }()},
        // 16 x 16: pixel (5, 0) lies under columns 10 and 11, rows 0 and 1.
        SampleRow{"sixteen_doubles", 16, 16, 5, 0, {{10, 0}, {11, 0}, {10, 1}, {11, 1}}}),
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

TEST_P(HotspotScaling, ScalesThenClamps) {
    const HotspotRow& row = GetParam();
    // The pixels are transparent and have no part in the check; only the image size and the
    // hotspot matter.
    SourceImage image = filled(row.width, row.height, 0);
    image.hotspot = row.source;
    EXPECT_EQ(convertImage(image).hotspot(), row.expected);
}

// For 48 by 100, x = 46 gives 1472/48 = 30.67, hence 30, and y = 50 gives 1600/100 = 16. At 16
// wide, 15 becomes 30, so the last pixel of a smaller image does not reach 31. Clamping matters
// for sources outside the image, such as 63 in a width of 32.
INSTANTIATE_TEST_SUITE_P(
    Convert, HotspotScaling,
    ::testing::Values(HotspotRow{"corner", 32, 32, {0, 0}, {0, 0}},
                      HotspotRow{"x_63_clamped_to_31", 32, 32, {63, 5}, {31, 5}},
                      HotspotRow{"far_past_the_image", 32, 32, {65535, 40}, {31, 31}},
                      HotspotRow{"last_pixel_of_64", 64, 64, {63, 63}, {31, 31}},
                      HotspotRow{"halved", 64, 64, {10, 33}, {5, 16}},
                      HotspotRow{"doubled", 16, 16, {15, 15}, {30, 30}},
                      HotspotRow{"rounded_down", 48, 100, {47, 99}, {31, 31}},
                      HotspotRow{"rounded_down_inside", 48, 100, {46, 50}, {30, 16}},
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
