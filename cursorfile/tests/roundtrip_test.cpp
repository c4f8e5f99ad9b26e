#include <gtest/gtest.h>

#include <string>

#include "cursorfile/cursorfile.h"
#include "cursorfile/tests/loadcursor.h"
#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

using testing::loadCursorFile;
using testing::readBytes;
using testing::TempDir;
using testing::toVector;

// In memory: encode, decode, and the drawing comes back.
TEST(RoundTrip, DecodingWhatWasEncodedGivesTheSameCursor) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        const Document original = testing::randomDrawing(seed);
        const Result<Document> decoded = decodeCursor(toVector(encodeCursor(original)), "mem.cur");
        ASSERT_TRUE(decoded.ok()) << seed;
        ASSERT_TRUE(decoded.value() == original) << seed;
    }
}

// Through files, as the editor does it: write, open, write again, byte for byte.
TEST(RoundTrip, WriteReadWriteIsByteIdentical) {
    TempDir dir;
    for (unsigned seed = 100; seed < 140; ++seed) {
        const Document original = testing::randomDrawing(seed);
        ASSERT_TRUE(writeCursorFile(dir / "first.cur", original).ok());

        const Result<Document> loaded = loadCursorFile(dir / "first.cur");
        ASSERT_TRUE(loaded.ok());
        EXPECT_TRUE(loaded.value() == original) << seed;

        ASSERT_TRUE(writeCursorFile(dir / "second.cur", loaded.value()).ok());
        const auto first = readBytes(dir / "first.cur");
        ASSERT_EQ(first.size(), kCursorFileSize);
        EXPECT_EQ(readBytes(dir / "second.cur"), first) << seed;
    }
}

// Hotspots on both diagonals survive the trip, the four corners included.
TEST(RoundTrip, HotspotsSurvive) {
    TempDir dir;
    Document s = testing::randomDrawing(77);
    for (int x = 0; x <= 31; ++x)
        for (int y : {x, 31 - x}) {
            s.setHotspot({x, y});
            ASSERT_TRUE(writeCursorFile(dir / "h.cur", s).ok());
            const Result<Document> loaded = loadCursorFile(dir / "h.cur");
            ASSERT_TRUE(loaded.ok());
            ASSERT_EQ(loaded->hotspot(), (Hotspot{x, y}));
        }
}

}  // namespace
}  // namespace curedit
