#include "core/windowfit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace curedit {

// PrintTo(const PixelRect&) comes with the pixels' tests.
void PrintTo(const PixelRect& r, std::ostream* os);

namespace windowfit {

void PrintTo(const Extent& e, std::ostream* os) { *os << e.width << " x " << e.height; }

namespace {

struct Largest {
    const char* name;
    Extent client;
    int cellSize;
};
void PrintTo(const Largest& l, std::ostream* os) { *os << l.name; }

class LargestCell : public ::testing::TestWithParam<Largest> {};

TEST_P(LargestCell, IsTheLargestWhose32CellsFit) {
    EXPECT_EQ(largestCellSize(GetParam().client), GetParam().cellSize);
}

INSTANTIATE_TEST_SUITE_P(WindowFit, LargestCell,
                         ::testing::Values(Largest{"first_size", {1018, 736}, 22},
                                           Largest{"one_pixel_lower", {1018, 735}, 21},
                                           Largest{"one_pixel_narrower", {1017, 736}, 21},
                                           Largest{"wider_only", {1500, 736}, 22},
                                           Largest{"higher_only", {1018, 1000}, 22},
                                           Largest{"one_more_cell_size", {1018 + 32, 736 + 32}, 23},
                                           Largest{
                                               "just_short_of_one_more", {1018 + 31, 736 + 32}, 22},
                                           Largest{"room_for_64", {314 + 2048, 32 + 2048}, 64},
                                           Largest{"more_room_than_64", {5000, 4000}, 64},
                                           Largest{"a_720_screen_at_scale_2", {1276, 672}, 20},
                                           Largest{"the_least_room", {314 + 32, 32 + 32}, 1},
                                           Largest{"less_than_no_room", {10, 10}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct First {
    const char* name;
    Extent room;
    Extent client;
};
void PrintTo(const First& f, std::ostream* os) { *os << f.name; }

class FirstClient : public ::testing::TestWithParam<First> {};

TEST_P(FirstClient, IsTheFirstSizeWhereItFitsElseTheRoomThereIs) {
    const First& f = GetParam();
    const Extent got = firstClient(f.room);
    EXPECT_EQ(got, f.client);
    if (f.room.width >= minimumClient().width && f.room.height >= minimumClient().height) {
        EXPECT_LE(got.width, f.room.width);
        EXPECT_LE(got.height, f.room.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowFit, FirstClient,
    ::testing::Values(First{"exactly_the_first_size", {1018, 736}, {1018, 736}},
                      First{"a_large_screen", {1916, 1050}, {1018, 736}},
                      // As high as there is room for; the canvas of 20-pixel cells needs 954.
                      First{"lower_than_the_first_size", {1276, 672}, {954, 672}},
                      First{"narrower_than_the_first_size", {800, 900}, {794, 736}},
                      First{"both_smaller", {900, 650}, {890, 650}},
                      First{"less_than_the_least", {200, 100}, minimumClient()}),
    [](const auto& info) { return std::string(info.param.name); });

// The column as the window places it in the first size, top to bottom: the palette's frame,
// a name and a box, the cell-size bar and its box, the three buttons, the readout, the frame
// strip.
const std::vector<PixelRect> kColumn = {
    {752, 8, 257, 409}, {760, 40, 161, 33},  {928, 336, 73, 73},  {752, 432, 225, 17},
    {976, 432, 33, 19}, {752, 456, 257, 57}, {752, 520, 257, 57}, {752, 600, 257, 57},
    {896, 664, 97, 33}, {752, 698, 257, 38},
};

TEST(PlaceInColumn, KeepsEveryControlWhereTheFirstSizeHasIt) {
    for (const PixelRect& r : kColumn) EXPECT_EQ(placeInColumn(r, {1018, 736}), r);
}

struct Centred {
    const char* name;
    Extent client;
    PixelRect square;
};
void PrintTo(const Centred& c, std::ostream* os) { *os << c.name; }

class LargerArea : public ::testing::TestWithParam<Centred> {};

// In an area larger than the square and the column need, both are centred in it, the column
// beside the square at the first size's distance and level with it, each control as the
// first size has it.
TEST_P(LargerArea, CentresTheSquareAndTheColumnTogether) {
    const Centred& c = GetParam();
    const PixelRect square = largestSquare(c.client);
    EXPECT_EQ(square, c.square);
    EXPECT_EQ(square.width, 32 * largestCellSize(c.client));
    const int dx = square.x - 10, dy = square.y - 10;
    for (const PixelRect& r : kColumn)
        EXPECT_EQ(placeInColumn(r, c.client),
                  (PixelRect{r.x + dx + square.width - 704, r.y + dy, r.width, r.height}));
    // As much room left of the square as right of the column, give or take a pixel.
    const int right = c.client.width - (placeInColumn(kColumn[0], c.client).x + 257 + 9);
    EXPECT_LE(std::abs(dx - right), 1);
}

INSTANTIATE_TEST_SUITE_P(
    WindowFit, LargerArea,
    ::testing::Values(Centred{"first_size", {1018, 736}, {10, 10, 704, 704}},
                      Centred{"wider_only", {1400, 736}, {201, 10, 704, 704}},
                      Centred{"higher_only", {1018, 2000}, {10, 642, 704, 704}},
                      Centred{"both", {1400, 1200}, {25, 66, 1056, 1056}},
                      Centred{"maximised_on_1920_x_1080", {1880, 1020}, {313, 24, 960, 960}},
                      Centred{"short_of_one_more_cell", {1018 + 31, 736 + 31}, {25, 25, 704, 704}},
                      Centred{"room_for_more_than_64", {5000, 4000}, {1329, 970, 2048, 2048}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaceInColumn, ALowerAreaKeepsEveryControlWholeApartAndInside) {
    for (int height = minimumClient().height; height < 736; ++height) {
        const Extent client{954, height};
        std::vector<PixelRect> placed;
        for (const PixelRect& r : kColumn) placed.push_back(placeInColumn(r, client));
        // The palette, a name, a box, the bar, the readout and the strip keep their height.
        for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 8u, 9u})
            EXPECT_EQ(placed[i].height, kColumn[i].height) << height << " control " << i;
        for (std::size_t i : {5u, 6u, 7u}) {  // the buttons give some up, never all
            EXPECT_LE(placed[i].height, kColumn[i].height);
            EXPECT_GE(placed[i].height, 25) << height;
        }
        // Top to bottom as before, none overlapping the next below it, the last inside.
        for (std::size_t i : {3u, 5u, 6u, 7u, 8u, 9u}) {
            const PixelRect& above = placed[i == 3 ? 0 : i == 5 ? 4 : i - 1];
            EXPECT_LE(above.y + above.height, placed[i].y) << height << " control " << i;
        }
        EXPECT_LE(placed[9].y + placed[9].height, height);
        // Beside the square, at the first size's distance.
        const PixelRect square = largestSquare(client);
        EXPECT_EQ(placed[0].x, square.x + square.width + 38) << height;
    }
}

TEST(MinimumClient, HoldsTheColumnAndCellsOfOnePixel) {
    const Extent least = minimumClient();
    EXPECT_EQ(largestCellSize(least), 1);
    EXPECT_EQ(least.width, 1018 - 704 + 32);
    EXPECT_LT(least.height, 672);  // lower than a 720-pixel screen leaves below a menu bar
    EXPECT_EQ(firstClient(least), least);
}

}  // namespace
}  // namespace windowfit
}  // namespace curedit
