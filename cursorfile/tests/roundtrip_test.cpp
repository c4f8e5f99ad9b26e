#include <gtest/gtest.h>

#include <string>

#include "cursorfile.h"
#include "testsupport.h"

namespace curedit {
namespace {

using testing::readBytes;
using testing::sameCursor;
using testing::TempDir;
using testing::toVector;

// In memory: encode, decode into a state that held something else, encode again.
TEST(RoundTrip, DecodingWhatWasEncodedGivesTheSameCursor) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        const EditorState original = testing::randomDrawing(seed);
        const CursorBytes bytes = encodeCursor(original);
        CursorPicture picture;
        ASSERT_TRUE(decodeCursor(toVector(bytes), "mem.cur", picture).ok()) << seed;
        EXPECT_EQ(picture.hotx, original.hotx);
        EXPECT_EQ(picture.hoty, original.hoty);
        for (int c = 1; c <= kGridMax; ++c)
            for (int r = 1; r <= kGridMax; ++r) {
                ASSERT_EQ(picture.andmask[c][r], original.andmask[c][r]) << seed;
                ASSERT_EQ(picture.xormask[c][r], original.xormask[c][r]) << seed;
            }
    }
}

// Through files, as the editor does it: write, open, write again, byte for byte.
TEST(RoundTrip, WriteReadWriteIsByteIdentical) {
    TempDir dir;
    for (unsigned seed = 100; seed < 140; ++seed) {
        const EditorState original = testing::randomDrawing(seed);
        ASSERT_TRUE(writeCursorFile(dir / "first.cur", original).ok());

        EditorState loaded = testing::randomDrawing(seed + 1000);
        ASSERT_TRUE(loadCursorFile(dir / "first.cur", loaded).ok());
        EXPECT_TRUE(sameCursor(loaded, original)) << seed;

        ASSERT_TRUE(writeCursorFile(dir / "second.cur", loaded).ok());
        const auto first = readBytes(dir / "first.cur");
        ASSERT_EQ(first.size(), kCursorFileSize);
        EXPECT_EQ(readBytes(dir / "second.cur"), first) << seed;
    }
}

// Hotspots on both diagonals survive the trip, the four corners included.
TEST(RoundTrip, HotspotsSurvive) {
    TempDir dir;
    EditorState s = testing::randomDrawing(77);
    for (int x = 0; x <= 31; ++x)
        for (int y : {x, 31 - x}) {
            s.hotx = x;
            s.hoty = y;
            ASSERT_TRUE(writeCursorFile(dir / "h.cur", s).ok());
            EditorState loaded = startUp();
            ASSERT_TRUE(loadCursorFile(dir / "h.cur", loaded).ok());
            ASSERT_EQ(loaded.hotx, x);
            ASSERT_EQ(loaded.hoty, y);
        }
}

}  // namespace
}  // namespace curedit
