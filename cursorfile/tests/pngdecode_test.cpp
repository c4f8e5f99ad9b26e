// The one PNG decoder in its two readings: a directory's entry (decodePng, in sRGB) and a file
// (decodePngPicture, samples as stored), on the PNG files data/make_png_fixtures.py writes.

#include "cursorfile/pngdecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

using testing::fixture;
using testing::readBytes;

std::vector<std::uint8_t> png(const std::string& name) {
    return readBytes(fixture("png/" + name + ".png"));
}

::testing::AssertionResult samePixels(const SourceImage& a, const SourceImage& b) {
    if (a.width != b.width || a.height != b.height || a.bitsPerPixel != b.bitsPerPixel)
        return ::testing::AssertionFailure()
               << a.width << "x" << a.height << " of " << a.bitsPerPixel << " bits, not " << b.width
               << "x" << b.height << " of " << b.bitsPerPixel;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i])
            return ::testing::AssertionFailure()
                   << "pixel (" << i % a.width << ", " << i / a.width << "): " << std::hex
                   << a.pixels[i] << ", not " << b.pixels[i];
    return ::testing::AssertionSuccess();
}

// Pixels that differ from one another: a misplaced one cannot go unseen.
::testing::AssertionResult varied(const SourceImage& image) {
    const std::set<std::uint32_t> values(image.pixels.begin(), image.pixels.end());
    if (values.size() < std::min<std::size_t>(image.pixels.size() / 3, 40))
        return ::testing::AssertionFailure() << "only " << values.size() << " colours";
    return ::testing::AssertionSuccess();
}

SourceImage entry(const std::string& name) {
    const Result<SourceImage> decoded = decodePng(png(name), 256);
    EXPECT_TRUE(decoded.ok()) << name << ": " << decoded.message();
    return decoded ? decoded.value() : SourceImage{};
}

SourceImage file(const std::string& name) {
    const Result<Picture> decoded = decodePngPicture(png(name), name);
    EXPECT_TRUE(decoded.ok()) << name << ": " << decoded.message();
    return decoded ? decoded->image : SourceImage{};
}

// An interlaced image is the same picture as its rows: every pixel lands where it belongs, in
// both readings, also where the 16-bit samples go through the entry's conversion to sRGB.
class Interlaced : public ::testing::TestWithParam<std::string> {};

TEST_P(Interlaced, DecodesToTheSamePixelsAsRows) {
    const std::string rows = GetParam();
    const std::string passes = rows + "_interlaced";
    const SourceImage entryRows = entry(rows);
    EXPECT_TRUE(varied(entryRows));
    EXPECT_TRUE(samePixels(entry(passes), entryRows)) << "as an entry";
    const SourceImage fileRows = file(rows);
    EXPECT_TRUE(varied(fileRows));
    EXPECT_TRUE(samePixels(file(passes), fileRows)) << "as a file";
}

std::vector<std::string> interlacedRows() {
    std::vector<std::string> names;
    for (const char* kind :
         {"grey16", "rgb8", "rgb16", "palette8", "grey_alpha16", "rgba8", "rgba16"})
        for (const char* size : {"33x29", "3x17"}) names.push_back(std::string(kind) + "_" + size);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Png, Interlaced, ::testing::ValuesIn(interlacedRows()),
                         [](const auto& info) { return info.param; });

// Where the two readings part: an entry's samples are taken to sRGB (by a gAMA chunk, or as
// linear light when 16-bit without one), a file's are as stored. sRGB lies above linear light,
// so a converted sample only ever grows.
struct Reading {
    const char* name;
    bool converted;
};
void PrintTo(const Reading& r, std::ostream* os) { *os << r.name; }

class Readings : public ::testing::TestWithParam<Reading> {};

TEST_P(Readings, EntryIsSrgbFileAsStored) {
    const SourceImage asEntry = entry(GetParam().name);
    const SourceImage asFile = file(GetParam().name);
    ASSERT_EQ(asEntry.pixels.size(), asFile.pixels.size());
    if (!GetParam().converted) {
        EXPECT_TRUE(samePixels(asEntry, asFile));
        return;
    }
    int grown = 0;
    for (std::size_t i = 0; i < asEntry.pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int converted = asEntry.pixels[i] >> shift & 0xFF;
            const int stored = asFile.pixels[i] >> shift & 0xFF;
            ASSERT_GE(converted, stored) << "pixel " << i << ", bits " << shift;
            grown += converted > stored;
        }
    EXPECT_GT(grown, static_cast<int>(asEntry.pixels.size()));
    for (std::size_t i = 0; i < asEntry.pixels.size(); ++i)
        ASSERT_EQ(asEntry.pixels[i] >> 24, asFile.pixels[i] >> 24) << "alpha of pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(Png, Readings,
                         ::testing::Values(Reading{"rgba8_33x29", false},
                                           Reading{"palette8_33x29", false},
                                           Reading{"rgb8_gamma_linear", true},
                                           Reading{"grey16_33x29", true},
                                           Reading{"rgba16_33x29", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file is read without gamma: the gAMA chunk changes none of its pixels.
TEST(PngFile, IgnoresGamma) {
    EXPECT_TRUE(samePixels(file("rgb8_gamma_linear"), file("rgb8_33x29")));
}

}  // namespace
}  // namespace curedit
