/*
 * Checks the image files in the project's res/ folder against fixed expectations: storage format,
 * size, colours, symmetry and how the masks pair with their images. Each bitmap test reads its
 * files afresh through load, which decodes them with readBmp, and then looks at the header fields
 * or the decoded pixels, so no state passes between tests. Tables of rows feed the parameterised
 * suites, one test per row. The icon is not a BMP file, so its test picks the raw bytes apart with
 * le.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "core/canvas.h"
#include "core/tests/bmpfile.h"

namespace curedit {
namespace {

using testing::BmpFile;
using testing::readBmp;
using testing::resPath;

constexpr std::uint32_t kBlack = rgb(0, 0, 0);
constexpr std::uint32_t kWhite = rgb(255, 255, 255);
constexpr std::uint32_t kBlue = rgb(0, 0, 255);
constexpr std::uint32_t kYellow = rgb(255, 255, 0);

// A failed read marks the running test as failed but does not stop it, since ASSERT_TRUE needs a
// void function. The caller goes on with whatever readBmp had filled in before it gave up.
BmpFile load(int number) {
    BmpFile file;
    std::string error;
    EXPECT_TRUE(readBmp(resPath("bitmap" + std::to_string(number) + ".bmp"), file, error)) << error;
    return file;
}

// Every pixel of the image equals colour, or the first one that does not.
::testing::AssertionResult allPixels(const Bitmap& image, std::uint32_t colour) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) != colour)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is 0x" << std::hex << image.at(x, y)
                       << ", expected 0x" << colour;
    return ::testing::AssertionSuccess();
}

struct FileRow {
    const char* name;
    int number;
    int width, height;
};
// GoogleTest finds this by argument-dependent lookup and shows the row's name in messages instead
// of its raw bytes.
void PrintTo(const FileRow& r, std::ostream* os) { *os << r.name; }

class BitmapFile : public ::testing::TestWithParam<FileRow> {};

TEST_P(BitmapFile, Is24BitUncompressedBottomUpWithoutPaletteAndHasItsSize) {
    const FileRow& r = GetParam();
    const BmpFile f = load(r.number);
    EXPECT_EQ(f.image.width, r.width);
    EXPECT_EQ(f.image.height, r.height);
    EXPECT_EQ(f.rawHeight, r.height) << "rows must be stored bottom-up";
    EXPECT_EQ(f.headerSize, 40u);
    EXPECT_EQ(f.bitCount, 24);
    EXPECT_EQ(f.compression, 0u);
    EXPECT_EQ(f.coloursUsed, 0u);
    EXPECT_EQ(f.dataOffset, 54u) << "no palette between the header and the pixels";
    // Each stored row is padded to a multiple of 4 bytes: 22 pixels take 66 bytes and are stored
    // in 68, 73 take 219 and are stored in 220, while 704 take 2112 and need no padding.
    const std::size_t stride = (static_cast<std::size_t>(r.width) * 3 + 3) / 4 * 4;
    EXPECT_EQ(f.actualSize, 54 + stride * r.height);
    EXPECT_EQ(f.fileSize, f.actualSize);
}

// The last argument makes each row's name part of the test's name, so names must be unique within
// the suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Res, BitmapFile,
    ::testing::Values(FileRow{"black_1", 1, 22, 22}, FileRow{"white_2", 2, 22, 22},
                      FileRow{"red_3", 3, 22, 22}, FileRow{"green_4", 4, 22, 22},
                      FileRow{"background_5", 5, 704, 704}, FileRow{"marker_100", 100, 22, 22},
                      FileRow{"marker_mask_101", 101, 22, 22},
                      FileRow{"tool_picture_102", 102, 73, 73}, FileRow{"frame_200", 200, 30, 30},
                      FileRow{"frame_mask_201", 201, 30, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's list against the folder: the build takes every res/bitmap<n>.bmp, so a file
// without a row, or a row without its file, would load wrong or not at all.
TEST(BuiltinBitmapList, HasARowForEveryFileAndEveryRowHasItsFileItsSizeAndItsOwnMember) {
    std::set<int> files;
    for (const auto& entry : std::filesystem::directory_iterator(resPath(""))) {
        const std::string name = entry.path().filename().string();
        // stoi stops at the dot, so bitmap100.bmp gives 100. It throws if no number follows the
        // prefix, which fails the test.
        if (name.starts_with("bitmap") && name.ends_with(".bmp"))
            files.insert(std::stoi(name.substr(6)));
    }
    std::set<int> rows;
    // Addresses of the members inside bitmaps, to catch two rows that point to the same one;
    // loadBuiltinBitmaps would then overwrite the first image with the second.
    std::set<const Bitmap*> members;
    BuiltinBitmaps bitmaps;
    for (const BuiltinBitmapInfo& info : kBuiltinBitmaps) {
        SCOPED_TRACE(info.number);
        EXPECT_TRUE(rows.insert(info.number).second) << "listed twice";
        Bitmap& member = info.member(bitmaps);
        EXPECT_TRUE(members.insert(&member).second) << "shares its member with another row";
        EXPECT_EQ(bitmaps.byNumber(info.number), &member);
        const BmpFile file = load(info.number);
        EXPECT_EQ(file.image.width, info.width);
        EXPECT_EQ(file.image.height, info.height);
    }
    EXPECT_EQ(rows, files);
    EXPECT_EQ(bitmaps.byNumber(0), nullptr);
    EXPECT_EQ(bitmaps.byNumber(6), nullptr);
}

struct SolidRow {
    const char* name;
    int number;
    std::uint32_t colour;
};
void PrintTo(const SolidRow& r, std::ostream* os) { *os << r.name; }

class SolidBitmap : public ::testing::TestWithParam<SolidRow> {};

TEST_P(SolidBitmap, HasOneColourEverywhere) {
    EXPECT_TRUE(allPixels(load(GetParam().number).image, GetParam().colour));
}

INSTANTIATE_TEST_SUITE_P(Res, SolidBitmap,
                         ::testing::Values(SolidRow{"black_1", 1, rgb(0, 0, 0)},
                                           SolidRow{"white_2", 2, rgb(255, 255, 255)},
                                           SolidRow{"red_3", 3, rgb(255, 0, 0)},
                                           SolidRow{"green_4", 4, rgb(0, 255, 0)},
                                           SolidRow{"background_5", 5, rgb(224, 223, 227)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Marker, Has160BlueAnd20YellowPixelsOnBlack) {
    const Bitmap m = load(100).image;
    int blue = 0, yellow = 0, black = 0;
    for (std::uint32_t p : m.pixels) {
        blue += p == kBlue;
        yellow += p == kYellow;
        black += p == kBlack;
    }
    EXPECT_EQ(blue, 160);
    EXPECT_EQ(yellow, 20);
    // 22 * 22 = 484 pixels less 180 coloured ones leaves 304 black. As the three counts add up to
    // the whole image, no fourth colour can be present.
    EXPECT_EQ(black, 22 * 22 - 180);
}

struct PixelRow {
    int x, y;
    std::uint32_t colour;
};

TEST(Marker, NamedPixelsFollowTheMap) {
    const Bitmap m = load(100).image;
    const PixelRow named[] = {
        {0, 0, kBlue},    {1, 0, kBlue},    {2, 0, kBlack},    {20, 0, kBlue},    {21, 0, kBlue},
        {2, 1, kBlue},    {3, 1, kBlack},   {0, 2, kBlack},    {10, 2, kBlack},   {10, 3, kBlue},
        {11, 18, kBlue},  {10, 19, kBlack}, {6, 7, kBlue},     {15, 7, kBlue},    {16, 7, kBlack},
        {5, 7, kBlack},   {7, 8, kBlue},    {8, 8, kYellow},   {9, 9, kYellow},   {10, 9, kBlue},
        {12, 8, kYellow}, {13, 9, kYellow}, {14, 9, kBlue},    {10, 10, kYellow}, {11, 11, kYellow},
        {9, 10, kBlue},   {12, 11, kBlue},  {3, 10, kBlue},    {2, 10, kBlack},   {18, 11, kBlue},
        {19, 11, kBlack}, {8, 12, kYellow}, {13, 13, kYellow}, {6, 14, kBlue},    {5, 15, kBlue},
        {20, 21, kBlue},  {19, 21, kBlack}, {0, 21, kBlue},    {21, 20, kBlue},   {10, 21, kBlack},
    };
    for (const PixelRow& p : named)
        EXPECT_EQ(m.at(p.x, p.y), p.colour) << "pixel (" << p.x << ", " << p.y << ")";
}

TEST(Marker, IsSymmetricAboutBothAxes) {
    const Bitmap m = load(100).image;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            ASSERT_EQ(m.at(x, y), m.at(21 - x, y)) << "(" << x << ", " << y << ")";
            ASSERT_EQ(m.at(x, y), m.at(x, 21 - y)) << "(" << x << ", " << y << ")";
        }
}

TEST(MarkerMask, IsBlackExactlyWhereTheMarkerIsNotBlack) {
    const Bitmap m = load(100).image;
    const Bitmap mask = load(101).image;
    int black = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            // The mask is applied with And and the marker with Or after it: white keeps the pixels
            // beneath, black clears them to make room for the marker's colour. So the mask must be
            // black under each blue or yellow marker pixel and white elsewhere.
            const std::uint32_t expected = m.at(x, y) == kBlack ? kWhite : kBlack;
            ASSERT_EQ(mask.at(x, y), expected) << "(" << x << ", " << y << ")";
            black += mask.at(x, y) == kBlack;
        }
    EXPECT_EQ(black, 180);
}

struct FrameRow {
    const char* name;
    int number;
    std::uint32_t border, inside;
};
void PrintTo(const FrameRow& r, std::ostream* os) { *os << r.name; }

class GridFrame : public ::testing::TestWithParam<FrameRow> {};

TEST_P(GridFrame, HasAOnePixelBorderOnAllFourSides) {
    const FrameRow& r = GetParam();
    const Bitmap f = load(r.number).image;
    ASSERT_EQ(f.width, 30);
    ASSERT_EQ(f.height, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Corners count as border, so 30 * 30 - 28 * 28 = 116 pixels take the border colour.
            const bool border = x == 0 || y == 0 || x == 29 || y == 29;
            ASSERT_EQ(f.at(x, y), border ? r.border : r.inside) << "(" << x << ", " << y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Res, GridFrame,
                         ::testing::Values(FrameRow{"frame_200", 200, kYellow, kBlack},
                                           FrameRow{"frame_mask_201", 201, kBlack, kWhite}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame pair drawn masked over any colour leaves yellow on the border and the colour
// inside, which is what the grid overlay relies on.
TEST(GridFrame, MaskedDrawingKeepsTheInsideAndPaintsTheBorderYellow) {
    const Bitmap image = load(200).image;
    const Bitmap mask = load(201).image;
    Bitmap dst(30, 30, rgb(12, 200, 77));
    // And has to come first: the mask's black border clears those pixels and its white inside
    // leaves them alone, then Or adds yellow to the cleared border and nothing to the inside. The
    // other way round, And would wipe out the yellow just drawn.
    blit(dst, 0, 0, mask, 0, 0, 30, 30, RasterOp::And);
    blit(dst, 0, 0, image, 0, 0, 30, 30, RasterOp::Or);
    EXPECT_EQ(dst.at(0, 0), kYellow);
    EXPECT_EQ(dst.at(29, 5), kYellow);
    EXPECT_EQ(dst.at(5, 29), kYellow);
    EXPECT_EQ(dst.at(1, 1), rgb(12, 200, 77));
    EXPECT_EQ(dst.at(28, 28), rgb(12, 200, 77));
}

TEST(ToolPicture, IsTheMarkerEnlargedWithSmoothedEdgesOnBlack) {
    const Bitmap p = load(102).image;
    ASSERT_EQ(p.width, 73);
    ASSERT_EQ(p.height, 73);
    int blended = 0;
    for (std::uint32_t px : p.pixels) {
        const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF;
        // Only blue, yellow and black are mixed, so red and green always go together.
        ASSERT_EQ(r, g) << std::hex << px;
        // Counts pixels of none of the three pure colours; an enlargement that only repeated
        // pixels would leave this at 0.
        blended += px != kBlack && px != kBlue && px != kYellow;
    }
    EXPECT_GT(blended, 0) << "edges are smoothed";
    // The corners start the diagonals, the centre is the yellow middle square, and between
    // the diagonal and the cross along the top edge it is black.
    EXPECT_EQ(p.at(0, 0), kBlue);
    EXPECT_EQ(p.at(72, 72), kBlue);
    EXPECT_EQ(p.at(36, 36), kYellow);
    EXPECT_EQ(p.at(20, 2), kBlack);
    // Each quarter mirrors the others, as the marker does.
    for (int y = 0; y < 73; ++y)
        for (int x = 0; x < 73; ++x) ASSERT_EQ(p.at(x, y), p.at(72 - x, 72 - y));
}

// Reads a little-endian number of up to 4 bytes that starts at index at. It goes from the last
// byte to the first, so each earlier byte ends up lower: the bytes 10 01 give 0x01, then 0x0110.
// There is no bounds check; the caller has to make sure the bytes exist.
std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

TEST(Icon, Holds32And16PixelImagesOf16ColoursWithMasks) {
    std::ifstream in(resPath("curedit.ico"), std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
    ASSERT_GE(b.size(), 6u);
    EXPECT_EQ(le(b, 0, 2), 0u);
    EXPECT_EQ(le(b, 2, 2), 1u) << "type icon";
    ASSERT_EQ(le(b, 4, 2), 2u);
    const int sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        // Directory entries take 16 bytes each after the 6-byte header, so they start at 6 and 22.
        const std::size_t entry = 6 + 16 * i;
        const int size = sizes[i];
        SCOPED_TRACE(size);
        EXPECT_EQ(b[entry], size);
        EXPECT_EQ(b[entry + 1], size);
        EXPECT_EQ(b[entry + 2], 16) << "colours";
        const std::uint32_t bytes = le(b, entry + 8, 4);
        const std::uint32_t offset = le(b, entry + 12, 4);
        // Fatal, because the reads below index b from offset without a check of their own.
        ASSERT_LE(offset + bytes, b.size());
        EXPECT_EQ(le(b, offset, 4), 40u);
        EXPECT_EQ(le(b, offset + 4, 4), std::uint32_t(size));
        EXPECT_EQ(le(b, offset + 8, 4), std::uint32_t(2 * size)) << "image and AND mask";
        EXPECT_EQ(le(b, offset + 14, 2), 4u) << "4 bits per pixel";
        // Rows are padded to whole 32-bit units. At size 32 a row of 4-bit pixels is 128 bits or
        // 16 bytes, 512 in all; at size 16 it is 64 bits or 8 bytes, 128 in all.
        const std::uint32_t xorBytes = (size * 4 + 31) / 32 * 4 * size;
        // One bit per pixel with the same padding: both sizes need 4 bytes a row, 128 and 64 in
        // all.
        const std::uint32_t andBytes = (size + 31) / 32 * 4 * size;
        // 40 header bytes, 16 palette entries of 4 bytes, then the two pixel blocks: 744 bytes for
        // size 32 and 296 for size 16.
        EXPECT_EQ(bytes, 40 + 16 * 4 + xorBytes + andBytes);
        // The tile is opaque in the middle.
        const std::size_t andRows = offset + 40 + 64 + xorBytes;
        const int x = size / 2;
        const std::size_t middleRow = andRows + (size + 31) / 32 * 4 * (size / 2);
        // The leftmost pixel of a byte is its highest bit, and a clear mask bit means an opaque
        // pixel. At size 32, x = 16 tests bit 0x80 of byte 2 in the row; at size 16, x = 8 tests
        // that bit of byte 1.
        EXPECT_EQ(b[middleRow + x / 8] & (0x80 >> (x % 8)), 0);
    }
}

}  // namespace
}  // namespace curedit
