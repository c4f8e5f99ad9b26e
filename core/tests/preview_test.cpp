/*
 * Checks the pictures made from a cursor drawing: rows of scaled previews, an area where the
 * cursor follows a pointer, and the choice of frame in an animation. Helper functions build each
 * expected picture from scratch, pixel by pixel, and samePixels compares it with the one the class
 * under test has updated in steps, so a leftover from an earlier state shows as a difference.
 * PreviewRow and TryOnArea remember the drawing between calls; tests therefore set a first state,
 * change one thing, and then check both the picture and the rectangles reported as changed.
 */
#include "core/preview.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace curedit {
namespace {

// The colours a screen shows, written out from the rule rather than taken from the code.
std::uint32_t expectedPixel(CellKind kind, std::uint32_t under) {
    // The kind alone decides the colour, except for Transparent and Inverse, which depend on the
    // background pixel passed as under.
    switch (kind) {
        case CellKind::Black:
            return 0xFF000000u;
        case CellKind::White:
            return 0xFFFFFFFFu;
        case CellKind::Transparent:
            return under;
        case CellKind::Inverse:
            // Only the three colour channels are flipped; the alpha byte is masked off and then
            // set to 0xFF, as flipping it too would give a see-through pixel.
            return 0xFF000000u | (0xFFFFFFu ^ (under & 0xFFFFFFu));
    }
    return 0;
}

std::uint32_t expectedBackground(BackgroundKind kind, int x, int y, int width) {
    switch (kind) {
        case BackgroundKind::White:
            return 0xFFFFFFFFu;
        case BackgroundKind::Black:
            return 0xFF000000u;
        case BackgroundKind::Grey:
            return 0xFF808080u;
        case BackgroundKind::Checker:
            // Pixels are single-pixel squares, black where the coordinates add up to an even
            // number, so adjacent rows are each other's complement.
            return (x + y) % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
        case BackgroundKind::Gradient: {
            // Red rises from 0 to 255 across the width while blue falls, and the division drops
            // the fraction: column 16 of 32 gives 4080 / 31 = 131, hence blue 124. The width must
            // be at least 2, or the divisor is zero.
            const std::uint32_t red = 255u * x / (width - 1);
            return 0xFF000000u | red << 16 | 128u << 8 | (255u - red);
        }
    }
    return 0;
}

// Any colours at all, as a background drawn elsewhere (a line of text) may hold.
Bitmap noise(int width, int height, unsigned seed) {
    // The same seed and size give the same image on each call, so a test can build an equal
    // background a second time instead of keeping the first.
    std::mt19937 rng(seed);
    Bitmap b(width, height);
    for (auto& pixel : b.pixels) pixel = 0xFF000000u | (rng() & 0xFFFFFFu);
    return b;
}

// The four kinds scattered over the drawing, from a fixed seed.
Document pattern() {
    // Cells are filled row by row from one generator, so changing the loop order or the seed
    // changes the drawing in the tests that use it.
    std::mt19937 rng(42);
    Document d;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            d.setCell(column, row, kCellKinds[rng() % 4].kind);
    // The two coordinates differ, so a cursor placed with x and y swapped would not match the
    // expected picture.
    d.setHotspot({7, 11});
    return d;
}

// The result is guaranteed to differ from the argument, which the redraw tests rely on: setting a
// cell to the kind it already has would leave nothing to redraw.
CellKind otherThan(CellKind kind) {
    return kind == CellKind::Inverse ? CellKind::Black : CellKind::Inverse;
}

// Written without leading zeros; the colours compared here have alpha 0xFF, so they come out with
// eight digits.
std::string hex(std::uint32_t value) {
    std::ostringstream s;
    s << std::hex << std::uppercase << "0x" << value;
    return s.str();
}

::testing::AssertionResult samePixels(const Bitmap& got, const Bitmap& want) {
    // The sizes must agree before the loops run, because both bitmaps are indexed with the bounds
    // of want.
    if (got.width != want.width || got.height != want.height)
        return ::testing::AssertionFailure() << "size " << got.width << "x" << got.height
                                             << ", want " << want.width << "x" << want.height;
    // Counts all differing pixels but describes only the first in row order: the counter is raised
    // by each mismatch, and the text is written when it was still 0.
    int differing = 0;
    std::ostringstream first;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (got.at(x, y) != want.at(x, y) && differing++ == 0)
                first << "(" << x << ", " << y << ") is " << hex(got.at(x, y)) << ", want "
                      << hex(want.at(x, y));
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, first " << first.str();
}

// --- The backgrounds ------------------------------------------------------------------------

struct BackgroundPixel {
    const char* name;
    BackgroundKind kind;
    // The gradient spreads over the whole width, so the same column has a different colour in a
    // wider image; the other kinds ignore this value.
    int width;
    int x;
    int y;
    std::uint32_t want;
};

class BackgroundPixels : public ::testing::TestWithParam<BackgroundPixel> {};

TEST_P(BackgroundPixels, HaveTheStatedColour) {
    const BackgroundPixel& c = GetParam();
    const Bitmap b = makeBackground(c.kind, c.width, 8);
    ASSERT_EQ(b.width, c.width);
    ASSERT_EQ(b.height, 8);
    // Compared as text so that a failure prints both colours in hexadecimal.
    EXPECT_EQ(hex(b.at(c.x, c.y)), hex(c.want));
}

// The checker cases add up to 3 + 4 = 7, odd and so white, and 2 + 4 = 6, even and so black. The
// gradient's ends have red 0 with blue 255 and the reverse, with green fixed at 0x80.
INSTANTIATE_TEST_SUITE_P(
    Preview, BackgroundPixels,
    ::testing::Values(
        BackgroundPixel{"white", BackgroundKind::White, 32, 5, 3, 0xFFFFFFFF},
        BackgroundPixel{"black", BackgroundKind::Black, 32, 5, 3, 0xFF000000},
        BackgroundPixel{"grey", BackgroundKind::Grey, 32, 5, 3, 0xFF808080},
        BackgroundPixel{"checker_origin", BackgroundKind::Checker, 32, 0, 0, 0xFF000000},
        BackgroundPixel{"checker_odd", BackgroundKind::Checker, 32, 3, 4, 0xFFFFFFFF},
        BackgroundPixel{"checker_even", BackgroundKind::Checker, 32, 2, 4, 0xFF000000},
        BackgroundPixel{"gradient_left", BackgroundKind::Gradient, 32, 0, 1, 0xFF0080FF},
        BackgroundPixel{"gradient_rounded_down", BackgroundKind::Gradient, 32, 10, 7,
                        0xFF5280AD},  // 2550 / 31 = 82.3
        BackgroundPixel{"gradient_right", BackgroundKind::Gradient, 32, 31, 0, 0xFFFF8000},
        BackgroundPixel{"gradient_wide", BackgroundKind::Gradient, 96, 1, 0,
                        0xFF0280FD}),  // 255 / 95 = 2.7
    [](const auto& info) { return std::string(info.param.name); });

// --- The pixels of a preview, every kind over every background at every scale ---------------

TEST(ScreenPixel, InverseTakesTheComplementOfWhatIsBeneath) {
    // The complement of 0x80 is 0x7F, so over mid grey an inverse pixel is only one step from its
    // background; an exact comparison is needed to tell the two apart.
    EXPECT_EQ(hex(screenPixel(CellKind::Inverse, 0xFF808080)), "0xFF7F7F7F");
    EXPECT_EQ(hex(screenPixel(CellKind::Inverse, 0xFF5280AD)), "0xFFAD7F52");
    EXPECT_EQ(hex(screenPixel(CellKind::Transparent, 0xFF5280AD)), "0xFF5280AD");
    EXPECT_EQ(hex(screenPixel(CellKind::Black, 0xFF5280AD)), "0xFF000000");
    EXPECT_EQ(hex(screenPixel(CellKind::White, 0xFF5280AD)), "0xFFFFFFFF");
}

struct PreviewCase {
    const char* name;
    std::optional<BackgroundKind> kind;  // none: a background of arbitrary colours
    // Pixels along each side of a cell, so a cell covers scale x scale pixels.
    int scale;
};

class PreviewPixels : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewPixels, EachCellIsScaleSquaredPixelsByTheRule) {
    const PreviewCase& c = GetParam();
    const int size = kCursorSize * c.scale;
    const Bitmap background = c.kind ? makeBackground(*c.kind, size, size) : noise(size, size, 7);
    const Document document = pattern();

    Bitmap want(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // For a named kind the background is also worked out from the rule, so a fault in
            // makeBackground cannot cancel out by appearing on both sides. Arbitrary colours have
            // no rule, so they are read from the image.
            const std::uint32_t under =
                c.kind ? expectedBackground(*c.kind, x, y, size) : background.at(x, y);
            // Integer division finds the cell: at scale 3, pixels 6, 7 and 8 all belong to cell 2.
            want.at(x, y) = expectedPixel(document.cell(x / c.scale, y / c.scale), under);
        }

    PreviewRow preview(c.scale, {background});
    EXPECT_TRUE(samePixels(preview.picture(0), background)) << "before the first drawing";
    // The first drawing reports the whole picture, even though transparent cells leave their
    // pixels as they were.
    EXPECT_EQ(preview.setDocument(document), (PixelRect{0, 0, size, size}));
    EXPECT_TRUE(samePixels(preview.picture(0), want));
}

std::vector<PreviewCase> previewCases() {
    const std::pair<const char*, std::optional<BackgroundKind>> backgrounds[] = {
        {"white", BackgroundKind::White},       {"black", BackgroundKind::Black},
        {"grey", BackgroundKind::Grey},         {"checker", BackgroundKind::Checker},
        {"gradient", BackgroundKind::Gradient}, {"any_colours", std::nullopt}};
    // The rows must stand in the same order as the backgrounds above, since one index picks from
    // both; the column is scale - 1. The cases keep only pointers, which stay valid because string
    // literals last for the whole program.
    static const char* const names[][3] = {{"white_1x", "white_2x", "white_3x"},
                                           {"black_1x", "black_2x", "black_3x"},
                                           {"grey_1x", "grey_2x", "grey_3x"},
                                           {"checker_1x", "checker_2x", "checker_3x"},
                                           {"gradient_1x", "gradient_2x", "gradient_3x"},
                                           {"any_1x", "any_2x", "any_3x"}};
    std::vector<PreviewCase> cases;
    // Six backgrounds at three scales make 18 cases.
    for (std::size_t b = 0; b < std::size(backgrounds); ++b)
        for (int scale = 1; scale <= 3; ++scale)
            cases.push_back({names[b][scale - 1], backgrounds[b].second, scale});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Preview, PreviewPixels, ::testing::ValuesIn(previewCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewRow, RedrawsOnlyTheCellsThatChangedInEveryPicture) {
    const std::vector<Bitmap> backgrounds{noise(64, 64, 3), noise(64, 64, 4)};
    PreviewRow previews(2, backgrounds);
    Document document = pattern();
    // Sets the drawing that later calls are compared with; without it the next call would report
    // the whole picture.
    previews.setDocument(document);

    document.setCell(5, 7, otherThan(document.cell(5, 7)));
    // At scale 2, cell (5, 7) starts at pixel (10, 14) and is 2 x 2 pixels.
    EXPECT_EQ(previews.setDocument(document), (PixelRect{10, 14, 2, 2}));
    document.setCell(31, 0, otherThan(document.cell(31, 0)));
    document.setCell(2, 20, otherThan(document.cell(2, 20)));
    // One rectangle bounds both changes: cell (31, 0) covers columns 62 to 63 and rows 0 to 1,
    // cell (2, 20) columns 4 to 5 and rows 40 to 41. Together they span columns 4 to 63 and rows 0
    // to 41.
    EXPECT_EQ(previews.setDocument(document), (PixelRect{4, 0, 60, 42}));

    std::vector<Bitmap> want(2, Bitmap(64, 64));
    for (std::size_t i = 0; i < 2; ++i)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                want[i].at(x, y) =
                    expectedPixel(document.cell(x / 2, y / 2), backgrounds[i].at(x, y));
    // Must hold before the pictures are read by index, so it asserts rather than expects.
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_TRUE(samePixels(previews.picture(0), want[0]));
    EXPECT_TRUE(samePixels(previews.picture(1), want[1]));

    // The hotspot is not drawn, so moving it changes nothing.
    document.setHotspot({0, 0});
    EXPECT_TRUE(previews.setDocument(document).empty());
    // Repeating the call shows that the result stays empty once the moved hotspot has been taken
    // in.
    EXPECT_TRUE(previews.setDocument(document).empty());
    EXPECT_TRUE(samePixels(previews.picture(0), want[0]));
}

// Another background (a text in another language) under a drawing already shown, at every
// scale and from rows that repeat to rows that do not: the picture is the drawing over it,
// and the other pictures stay as they were.
TEST(PreviewRow, ABackgroundReplacedShowsTheDrawingOverIt) {
    for (int scale = 1; scale <= kMaxPreviewScale; ++scale) {
        const int side = kCursorSize * scale;
        PreviewRow previews(scale, {makeBackground(BackgroundKind::Grey, side, side),
                                    makeBackground(BackgroundKind::White, side, side)});
        const Document document = pattern();
        previews.setDocument(document);
        // A copy taken before the replacement, since the row's own picture could be altered by it.
        const Bitmap other = previews.picture(1);

        const Bitmap replacement = noise(side, side, 7 + static_cast<unsigned>(scale));
        // No setDocument call follows, so setBackground itself must redraw the picture with the
        // drawing it remembers.
        previews.setBackground(0, replacement);
        Bitmap want(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                want.at(x, y) =
                    expectedPixel(document.cell(x / scale, y / scale), replacement.at(x, y));
        EXPECT_TRUE(samePixels(previews.picture(0), want)) << "scale " << scale;
        EXPECT_TRUE(samePixels(previews.picture(1), other)) << "scale " << scale;

        // Later changes are drawn over the new background, its rows read as they are.
        Document changed = document;
        // One changed cell makes the row redraw just a part, and that part must come from the
        // replacement, not from the grey first background.
        changed.setCell(3, 4, otherThan(changed.cell(3, 4)));
        previews.setDocument(changed);
        // Only this cell's pixels are updated in want, at scale 2 columns 6 to 7 and rows 8 to 9;
        // the rest must still match the picture from before the change.
        for (int y = 4 * scale; y < 5 * scale; ++y)
            for (int x = 3 * scale; x < 4 * scale; ++x)
                want.at(x, y) = expectedPixel(changed.cell(3, 4), replacement.at(x, y));
        EXPECT_TRUE(samePixels(previews.picture(0), want)) << "scale " << scale;
    }
}

// Backgrounds whose rows repeat, and ones whose rows repeat all but once: a redraw of some
// cells must show, in every pixel row, the background pixels beneath it.
struct RedrawCase {
    const char* name;
    // A function rather than a finished bitmap, because the side length depends on the scale.
    Bitmap (*background)(int size);
    int scale;
};

// The colour depends on the column alone, so all rows are equal.
Bitmap gradient(int size) { return makeBackground(BackgroundKind::Gradient, size, size); }
// Rows repeat with a period of two, so a redraw that starts at an odd row must begin with the odd
// pattern.
Bitmap checker(int size) { return makeBackground(BackgroundKind::Checker, size, size); }
Bitmap anyColours(int size) { return noise(size, size, 21); }

// The last pixel row of the ninth row of cells inverted: within the cells redrawn below.
template <Bitmap (*Make)(int)>
Bitmap oneRowOff(int size) {
    Bitmap b = Make(size);
    // Cell row 8 ends at pixel row 8, 17 or 26 for scales 1, 2 and 3: at scale 3 the side is 96,
    // and 96 * 9 / 32 - 1 = 26. A redraw that took this row for a repeat of another would show the
    // wrong colours.
    const int row = size * 9 / kCursorSize - 1;
    // The mask leaves the alpha byte alone, so the row stays opaque.
    for (int x = 0; x < size; ++x) b.at(x, row) ^= 0x00FFFFFFu;
    return b;
}

class PreviewRedraw : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(PreviewRedraw, ShowsEveryPixelBeneathTheChangedCells) {
    const RedrawCase& c = GetParam();
    const int size = kCursorSize * c.scale;
    const Bitmap background = c.background(size);
    PreviewRow preview(c.scale, {background});

    // Columns 5..12 and rows 3..8 changed from transparent to every kind in every row: the
    // redraw starts at an odd row and column, inside the background's repeating rows.
    Document document = pattern();
    for (int row = 3; row <= 8; ++row)
        for (int column = 5; column <= 12; ++column)
            document.setCell(column, row, CellKind::Transparent);
    // Makes the transparent block the known state; the result is ignored because a first drawing
    // reports everything.
    preview.setDocument(document);
    for (int row = 3; row <= 8; ++row)
        for (int column = 5; column <= 12; ++column)
            document.setCell(column, row, kCellKinds[(column + row) % 4].kind);
    // Eight columns and six rows changed, so at scale 2 the rectangle is {10, 6, 16, 12}. Some
    // cells inside it end up transparent again, but each edge of the block has cells that did
    // change, so the bounds stay full.
    EXPECT_EQ(preview.setDocument(document),
              (PixelRect{5 * c.scale, 3 * c.scale, 8 * c.scale, 6 * c.scale}));

    Bitmap want(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            want.at(x, y) =
                expectedPixel(document.cell(x / c.scale, y / c.scale), background.at(x, y));
    EXPECT_TRUE(samePixels(preview.picture(0), want));
}

std::vector<RedrawCase> redrawCases() {
    // The oneRowOff instances have the same function type as the plain makers, because the maker
    // is a template argument and not a parameter.
    const std::pair<const char*, Bitmap (*)(int)> backgrounds[] = {
        {"gradient", gradient},
        {"checker", checker},
        {"gradient_one_row_off", oneRowOff<gradient>},
        {"checker_one_row_off", oneRowOff<checker>},
        {"any_colours", anyColours}};
    std::vector<RedrawCase> cases;
    for (const auto& [name, make] : backgrounds)
        for (int scale = 1; scale <= 3; ++scale) cases.push_back({name, make, scale});
    return cases;
}

// The scale is appended to the name because each background occurs three times and gtest refuses
// duplicate names.
INSTANTIATE_TEST_SUITE_P(Preview, PreviewRedraw, ::testing::ValuesIn(redrawCases()),
                         [](const auto& info) {
                             return std::string(info.param.name) + "_" +
                                    std::to_string(info.param.scale) + "x";
                         });

// --- The try-on area --------------------------------------------------------------------------

constexpr int kAreaWidth = 100;
// A cursor at scale 2 is 64 pixels high, more than the area, so there it is clipped wherever the
// pointer stands.
constexpr int kAreaHeight = 60;

// Coordinates are signed and may lie outside the area, as in "outside_above" with y at -40.
struct Point {
    int x;
    int y;
};

// The area as it must look, from the rule: the background, the drawing with its hotspot
// cell's top-left pixel on the pointer, and the click mark (the pixel, and on its four sides
// the pixels 2 to 6 away) over both.
Bitmap expectedArea(const Bitmap& background, const Document& document, int scale,
                    std::optional<Point> pointer, std::optional<Point> mark = std::nullopt) {
    Bitmap want = background;
    if (pointer) {
        // With the hotspot at (15, 15) and the pointer at (47, 29), the drawing's corner is at
        // (32, 14) at scale 1. Near an edge it turns negative: pointer x 0 at scale 2 gives -30.
        const int left = pointer->x - scale * document.hotspot().x;
        const int top = pointer->y - scale * document.hotspot().y;
        for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x) {
                // The test for negative offsets has to come before the division, because -1 / 2 is
                // 0 in C++ and would wrongly draw cell 0 beside the cursor.
                const int cx = x - left, cy = y - top;
                if (cx >= 0 && cy >= 0 && cx < kCursorSize * scale && cy < kCursorSize * scale)
                    want.at(x, y) =
                        expectedPixel(document.cell(cx / scale, cy / scale), background.at(x, y));
            }
    }
    // Comes after the cursor so that its red pixels replace the cursor's where the two overlap.
    if (mark) {
        // One centre pixel and five on each of four sides make 21 in total; the pixels at distance
        // 1 keep the colour beneath them.
        std::vector<Point> marked{{0, 0}};
        for (int d = 2; d <= 6; ++d)
            marked.insert(marked.end(), {{-d, 0}, {d, 0}, {0, -d}, {0, d}});
        for (const Point& offset : marked) {
            const int x = mark->x + offset.x, y = mark->y + offset.y;
            if (x >= 0 && y >= 0 && x < want.width && y < want.height) want.at(x, y) = 0xFFFF0000u;
        }
    }
    return want;
}

// Every pixel that changed lies in one of the damaged rectangles, and those lie in the area
// and cover no more than the two places of a cursor.
::testing::AssertionResult damageCovers(const Bitmap& before, const Bitmap& after,
                                        const Damage& damage, int scale) {
    // Sums the rectangles' areas, so pixels in two overlapping rectangles count twice towards the
    // limit.
    long covered = 0;
    for (const PixelRect& r : damage) {
        if (r.empty() || r.x < 0 || r.y < 0 || r.x + r.width > after.width ||
            r.y + r.height > after.height)
            return ::testing::AssertionFailure()
                   << "rectangle (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height
                   << ") is empty or leaves the area";
        covered += static_cast<long>(r.width) * r.height;
    }
    // A move can touch the old place and the new one, hence two cursors: at scale 1 that is 2 x
    // 1024 = 2048 pixels, well under the 6000 of the whole area, so repainting everything fails
    // there.
    const long cursor = static_cast<long>(kCursorSize * scale) * (kCursorSize * scale);
    if (covered > 2 * cursor)
        return ::testing::AssertionFailure() << covered << " pixels repainted for one change";
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            // Damage may include pixels that kept their colour; only a change outside the
            // rectangles is an error, as a window repainting just those would show stale pixels.
            if (before.at(x, y) == after.at(x, y)) continue;
            bool inside = false;
            for (const PixelRect& r : damage)
                inside =
                    inside || (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height);
            if (!inside)
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") changed outside the damaged rectangles";
        }
    return ::testing::AssertionSuccess();
}

TEST(TryOnArea, TheHotspotCellLandsOnThePointer) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        Document document;
        document.setHotspot({4, 6});
        // Just one cell is black, and the rest of a new document must leave the white area white,
        // so the black pixels show exactly where the hotspot lands.
        document.setCell(4, 6, CellKind::Black);
        TryOnArea area(Bitmap(kAreaWidth, kAreaHeight, 0xFFFFFFFFu), scale);
        area.setDocument(document);
        area.moveTo(20, 30);
        for (int y = 0; y < kAreaHeight; ++y)
            for (int x = 0; x < kAreaWidth; ++x) {
                // At scale 2 the drawing's corner is at (20 - 8, 30 - 12) = (12, 18), and the
                // hotspot cell covers columns 20 to 21 and rows 30 to 31.
                const bool hotspotCell = x >= 20 && x < 20 + scale && y >= 30 && y < 30 + scale;
                ASSERT_EQ(area.picture().at(x, y), hotspotCell ? 0xFF000000u : 0xFFFFFFFFu)
                    << "(" << x << ", " << y << ")";
            }
    }
}

struct TryOnCase {
    const char* name;
    Hotspot hotspot;
    int scale;
    // Where the pointer goes, in area pixels; the drawing is placed around it by the hotspot and
    // may be partly or wholly outside.
    Point at;
};

class TryOnPositions : public ::testing::TestWithParam<TryOnCase> {};

TEST_P(TryOnPositions, DrawsClippedAndRestoresTheOldPlace) {
    const TryOnCase& c = GetParam();
    const Bitmap background = noise(kAreaWidth, kAreaHeight, 11);
    Document document = pattern();
    document.setHotspot(c.hotspot);
    TryOnArea area(background, c.scale);
    area.setDocument(document);
    EXPECT_TRUE(samePixels(area.picture(), background)) << "no pointer yet";

    // From the middle to the place under test, and on to another place.
    const Point path[] = {{50, 30}, c.at, {c.at.x + 1, c.at.y - 2}, {30, 20}};
    // The step from the tested place to the next is only (1, -2), so old and new cursor overlap;
    // the last move is usually a longer jump. Both must leave no trace of the old place.
    for (const Point& p : path) {
        SCOPED_TRACE(::testing::Message() << "at (" << p.x << ", " << p.y << ")");
        // Has to be a copy made before the move, since damageCovers compares the picture's two
        // states.
        const Bitmap before = area.picture();
        const Damage damage = area.moveTo(p.x, p.y);
        // The expected picture starts from the clean background each time, so pixels not restored
        // at the old place are found here.
        EXPECT_TRUE(samePixels(area.picture(), expectedArea(background, document, c.scale, p)));
        EXPECT_TRUE(damageCovers(before, area.picture(), damage, c.scale));
    }

    const Bitmap before = area.picture();
    const Damage damage = area.leave();
    EXPECT_TRUE(samePixels(area.picture(), background)) << "after leaving";
    EXPECT_TRUE(damageCovers(before, area.picture(), damage, c.scale));
    // With the cursor already gone there is nothing to restore, so no rectangle is reported.
    EXPECT_EQ(area.leave().count, 0) << "leaving twice";
}

// With hotspot (31, 31) and the pointer at (0, 0), only the drawing's last cell is visible, while
// the same hotspot at the opposite corner leaves the whole drawing inside. In "outside_right" the
// drawing starts at column 103 and nothing of it shows.
INSTANTIATE_TEST_SUITE_P(
    TryOnArea, TryOnPositions,
    ::testing::Values(
        TryOnCase{"middle", {15, 15}, 1, {47, 29}},
        TryOnCase{"top_left_corner", {15, 15}, 1, {0, 0}},
        TryOnCase{"top_right_corner", {15, 15}, 1, {kAreaWidth - 1, 0}},
        TryOnCase{"bottom_left_corner", {15, 15}, 1, {0, kAreaHeight - 1}},
        TryOnCase{"bottom_right_corner", {15, 15}, 1, {kAreaWidth - 1, kAreaHeight - 1}},
        TryOnCase{"left_edge_hotspot_left", {0, 9}, 1, {0, 30}},
        TryOnCase{"right_edge_hotspot_left", {0, 9}, 1, {kAreaWidth - 1, 30}},
        TryOnCase{"top_edge_hotspot_top", {9, 0}, 1, {40, 0}},
        TryOnCase{"bottom_edge_hotspot_bottom", {9, 31}, 1, {40, kAreaHeight - 1}},
        TryOnCase{
            "bottom_right_hotspot_far_corner", {31, 31}, 1, {kAreaWidth - 1, kAreaHeight - 1}},
        TryOnCase{"top_left_hotspot_far_corner", {31, 31}, 1, {0, 0}},
        TryOnCase{"outside_right", {0, 0}, 1, {kAreaWidth + 3, 10}},
        TryOnCase{"outside_above", {31, 31}, 1, {50, -40}},
        TryOnCase{"hotspot_beyond_the_drawing", {200, 40}, 1, {kAreaWidth - 1, 5}},
        TryOnCase{"scale2_top_left_corner", {15, 15}, 2, {0, 0}},
        TryOnCase{"scale2_bottom_right_corner", {3, 28}, 2, {kAreaWidth - 1, kAreaHeight - 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TryOnArea, TheClickMarkStaysUntilTheNextClick) {
    const Bitmap background = noise(kAreaWidth, kAreaHeight, 5);
    const Document document = pattern();
    // No scale is given, and the expected pictures use 1, so this also fixes the default.
    TryOnArea area(background);
    area.setDocument(document);

    area.moveTo(40, 30);
    Bitmap before = area.picture();
    Damage damage = area.click(40, 30);
    EXPECT_TRUE(samePixels(area.picture(),
                           expectedArea(background, document, 1, Point{40, 30}, Point{40, 30})))
        << "the mark lies over the cursor";
    EXPECT_TRUE(damageCovers(before, area.picture(), damage, 1));

    // The cursor is redrawn beneath the mark: the move must neither erase the red pixels nor carry
    // them along.
    area.moveTo(45, 33);
    EXPECT_TRUE(samePixels(area.picture(),
                           expectedArea(background, document, 1, Point{45, 33}, Point{40, 30})))
        << "the mark stays as the cursor moves";
    area.leave();
    EXPECT_TRUE(samePixels(area.picture(),
                           expectedArea(background, document, 1, std::nullopt, Point{40, 30})))
        << "the mark stays when the pointer leaves";

    area.moveTo(1, 1);
    before = area.picture();
    // The damage must cover both marks, the one wiped at (40, 30) and the new one. At (1, 1) the
    // left and upper arms start at -1 and are clipped away entirely.
    damage = area.click(1, 1);
    EXPECT_TRUE(
        samePixels(area.picture(), expectedArea(background, document, 1, Point{1, 1}, Point{1, 1})))
        << "the next click moves the mark, clipped at the corner";
    EXPECT_TRUE(damageCovers(before, area.picture(), damage, 1));
}

TEST(TryOnArea, ABackgroundReplacedKeepsTheCursorAndTheMarkInPlace) {
    const Document document = pattern();
    TryOnArea area(noise(kAreaWidth, kAreaHeight, 11));
    area.setDocument(document);
    // The click comes before the move so that mark and pointer end up in different places, and
    // each must be kept on its own.
    area.click(10, 12);
    area.moveTo(60, 40);

    const Bitmap replacement = noise(kAreaWidth, kAreaHeight, 12);
    // The picture must be rebuilt at once from the remembered drawing, pointer and mark, with no
    // further call.
    area.setBackground(replacement);
    EXPECT_TRUE(samePixels(area.background(), replacement));
    EXPECT_TRUE(samePixels(area.picture(),
                           expectedArea(replacement, document, 1, Point{60, 40}, Point{10, 12})));
    // What comes next is drawn over the new one.
    area.moveTo(20, 25);
    EXPECT_TRUE(samePixels(area.picture(),
                           expectedArea(replacement, document, 1, Point{20, 25}, Point{10, 12})));
    area.leave();
    // With the pointer gone, a new background must bring back the mark but not the cursor.
    area.setBackground(noise(kAreaWidth, kAreaHeight, 13));
    EXPECT_TRUE(samePixels(area.picture(), expectedArea(noise(kAreaWidth, kAreaHeight, 13),
                                                        document, 1, std::nullopt, Point{10, 12})));
}

TEST(TryOnArea, AChangedCellRepaintsOnlyThatCell) {
    const Bitmap background = noise(kAreaWidth, kAreaHeight, 9);
    Document document = pattern();  // hotspot (7, 11)
    TryOnArea area(background);
    area.setDocument(document);
    area.moveTo(50, 30);

    document.setCell(20, 3, otherThan(document.cell(20, 3)));
    const Bitmap before = area.picture();
    const Damage damage = area.setDocument(document);
    // Asserted because the next line reads the first rectangle, which has meaning only if one was
    // reported.
    ASSERT_EQ(damage.count, 1);
    // The drawing's corner is at (43, 19), so cell (20, 3) is the single pixel (63, 22).
    EXPECT_EQ(damage.rects[0], (PixelRect{50 - 7 + 20, 30 - 11 + 3, 1, 1}));
    EXPECT_TRUE(samePixels(area.picture(), expectedArea(background, document, 1, Point{50, 30})));
    EXPECT_TRUE(damageCovers(before, area.picture(), damage, 1));
    EXPECT_EQ(area.setDocument(document).count, 0) << "the same drawing again";
}

TEST(TryOnArea, AMovedHotspotMovesTheCursorUnderThePointer) {
    const Bitmap background = noise(kAreaWidth, kAreaHeight, 13);
    Document document = pattern();
    TryOnArea area(background);
    area.setDocument(document);
    area.click(52, 28);
    area.moveTo(50, 30);

    // The pointer stays at (50, 30), so the drawing's corner moves from (43, 19) to (50, -1) and
    // its top row is cut off. The mark at (52, 28) lies under both places and must survive the
    // redraw.
    document.setHotspot({0, 31});
    const Bitmap before = area.picture();
    const Damage damage = area.setDocument(document);
    EXPECT_TRUE(samePixels(area.picture(),
                           expectedArea(background, document, 1, Point{50, 30}, Point{52, 28})));
    EXPECT_TRUE(damageCovers(before, area.picture(), damage, 1));
}

TEST(TryOnArea, WithoutThePointerAChangeWaitsForTheNextMove) {
    const Bitmap background = noise(kAreaWidth, kAreaHeight, 17);
    TryOnArea area(background);
    Document document = pattern();
    // Nothing is visible without a pointer, so no damage is reported, but the area must keep the
    // drawing for the move below.
    EXPECT_EQ(area.setDocument(document).count, 0);
    EXPECT_TRUE(samePixels(area.picture(), background));
    area.moveTo(60, 40);
    EXPECT_TRUE(samePixels(area.picture(), expectedArea(background, document, 1, Point{60, 40})));
}

}  // namespace
}  // namespace curedit

namespace curedit {
namespace {

// One row of the animation table: the frames' durations, a moment, and the frame expected then.
struct MomentCase {
    const char* name;
    std::vector<std::uint32_t> times;  // each frame's, in ms
    // Time since the animation began; signed, so a moment before the start can be given.
    std::int64_t ms;
    // The frame's index, counted from 0, and the milliseconds until the next frame is due.
    AnimationMoment want;
};
void PrintTo(const MomentCase& t, std::ostream* os) { *os << t.name; }

class Animation : public ::testing::TestWithParam<MomentCase> {};

TEST_P(Animation, ShowsEachFrameForItsTimeRoundAndRound) {
    const MomentCase& t = GetParam();
    std::vector<Frame> frames;
    // The drawings are blank because only the durations decide which frame is shown.
    for (std::uint32_t ms : t.times) frames.push_back(Frame{Document(), ms});
    EXPECT_EQ(animationAt(Cursor(frames), t.ms), t.want);
}

// 100, 50 and 200 ms: a round of 350 ms.
const std::vector<std::uint32_t> kMixed{100, 50, 200};

// A frame ends exactly when its time is up: at 99 the first has 1 ms left, and at 100 the second
// begins. For 820, two rounds of 350 leave 120, which is 20 ms into the second frame, so 30 of its
// 50 remain. A negative moment counts as the start, and a single frame reports 0 because no change
// will follow.
INSTANTIATE_TEST_SUITE_P(Table, Animation,
                         ::testing::Values(MomentCase{"Start", kMixed, 0, {0, 100}},
                                           MomentCase{"LastMomentOfTheFirst", kMixed, 99, {0, 1}},
                                           MomentCase{"SecondBegins", kMixed, 100, {1, 50}},
                                           MomentCase{"ThirdBegins", kMixed, 150, {2, 200}},
                                           MomentCase{"LastMomentOfTheRound", kMixed, 349, {2, 1}},
                                           MomentCase{"RoundAgain", kMixed, 350, {0, 100}},
                                           MomentCase{"ThirdRound", kMixed, 820, {1, 30}},
                                           MomentCase{"BeforeTheStart", kMixed, -5, {0, 100}},
                                           MomentCase{
                                               "TimesOfNoSixtiethOfASecond", {40, 13}, 41, {1, 12}},
                                           MomentCase{"OneFrameShowsForEver", {100}, 5000, {0, 0}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace curedit
