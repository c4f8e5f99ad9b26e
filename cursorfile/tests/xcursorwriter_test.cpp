/*
 * Exports drawings and animations to the Xcursor format and checks the result in two independent
 * ways. Files on disk are loaded back through libXcursor and compared pixel by pixel with a colour
 * rule restated here, and encoded bytes are compared with what libXcursor's own writer puts into a
 * memory buffer. Further tests force failures, namely a file size limit, a hotspot outside the
 * drawing, a missing folder and a folder without write permission, then check the exact message
 * and that the folder looks as before. The drawings come from seeded generators, so a failing case
 * can be repeated.
 */
#include "cursorfile/xcursorwriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cursorfile/tests/testsupport.h"

// Last: Xlib, which it includes, defines macros named like our own types.
#include <X11/Xcursor/Xcursor.h>
#undef Status
#undef Bool
#undef None

namespace curedit {
namespace {

using testing::readBytes;
using testing::snapshot;
using testing::TempDir;
using testing::writeBytes;
namespace fs = std::filesystem;

// What the exported pixel of a cell must be, straight from the rule: black and white
// opaque, transparent all zero, inverse a checker of whole cells, black on even
// column + row.
std::uint32_t expectedPixel(CellKind kind, int column, int row) {
    switch (kind) {
        case CellKind::Black:
            return 0xFF000000;
        case CellKind::White:
            return 0xFFFFFFFF;
        case CellKind::Transparent:
            return 0x00000000;
        case CellKind::Inverse:
            // Parity goes by cell, not by exported pixel: at scale 3, pixels 0 to 2 of the top row
            // all belong to cell (0, 0) and are black, pixels 3 to 5 to cell (1, 0) and are white.
            return (column + row) % 2 == 0 ? 0xFF000000 : 0xFFFFFFFF;
    }
    return 0x12345678;  // no such kind: fails any comparison
}

// Every cell of a random kind, so that each kind meets both parities of the checker.
Document randomDocument(unsigned seed, Hotspot hotspot) {
    // The standard fixes the output of mt19937 for a given seed, so a seed names the same drawing
    // on any platform.
    std::mt19937 random(seed);
    Document document;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            document.setCell(column, row, kCellKinds[random() % 4].kind);
    document.setHotspot(hotspot);
    return document;
}

// The hotspot is passed on as given, without clamping, because the test of refused hotspots needs
// drawings whose hotspot lies outside.
Document filled(CellKind kind, Hotspot hotspot) {
    Document document;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) document.setCell(column, row, kind);
    document.setHotspot(hotspot);
    return document;
}

std::string hex(std::uint32_t pixel) {
    // Eight hexadecimal digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", pixel);
    return text;
}

// Frees the set together with the images in it, so a test may return early from a failed ASSERT
// without leaking what libXcursor allocated.
struct ImagesDeleter {
    void operator()(XcursorImages* images) const { XcursorImagesDestroy(images); }
};

// Compares one image as libXcursor read it with what the drawing must give at scale n.
::testing::AssertionResult imageMatches(const XcursorImage& image, const Document& document, int n,
                                        XcursorUInt delay = 0) {
    // The nominal size must equal the real edge as well: 32, 64 and 96 pixels for scales 1 to 3.
    const auto side = static_cast<XcursorDim>(32 * n);
    if (image.size != side || image.width != side || image.height != side)
        return ::testing::AssertionFailure() << "size " << image.size << ", " << image.width
                                             << " x " << image.height << ", expected " << side;
    const Hotspot hotspot = document.hotspot();
    // The hotspot moves to the top left pixel of its enlarged cell: (5, 17) becomes (15, 51) at
    // scale 3.
    if (image.xhot != static_cast<XcursorDim>(n * hotspot.x) ||
        image.yhot != static_cast<XcursorDim>(n * hotspot.y))
        return ::testing::AssertionFailure()
               << "hotspot (" << image.xhot << ", " << image.yhot << ") at scale " << n;
    if (image.delay != delay) return ::testing::AssertionFailure() << "delay " << image.delay;
    for (int y = 0; y < 32 * n; ++y) {
        for (int x = 0; x < 32 * n; ++x) {
            // Integer division leads from a pixel back to its cell: at scale 3, pixels 6, 7 and 8
            // all give column 2.
            const int column = x / n;
            const int row = y / n;
            const std::uint32_t want = expectedPixel(document.cell(column, row), column, row);
            // Rows follow each other from the top without padding: at scale 2, pixel (3, 1) is at
            // index 1 * 64 + 3 = 67.
            const std::uint32_t got = image.pixels[y * 32 * n + x];
            if (got != want)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") at scale " << n << " is " << hex(got)
                       << ", expected " << hex(want);
        }
    }
    return ::testing::AssertionSuccess();
}

// The name becomes part of the test's name, so it must be unique within the suite and made of
// letters, digits and underscores.
struct ExportCase {
    const char* name;
    Document document;
};

// Test names show the row's name, not the drawing's bytes.
void PrintTo(const ExportCase& row, std::ostream* out) { *out << row.name; }

class XcursorExport : public ::testing::TestWithParam<ExportCase> {};

TEST_P(XcursorExport, ReadsBackPixelByPixelAtAllThreeSizes) {
    TempDir dir;
    const Document& document = GetParam().document;
    const fs::path path = dir / "cursor";
    const Status written = writeXcursorFile(path, document);
    ASSERT_TRUE(written.ok()) << written.message();
    // Nothing but the file is left in the folder.
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);

    std::unique_ptr<XcursorImages, ImagesDeleter> images(
        XcursorFilenameLoadAllImages(path.c_str()));
    ASSERT_TRUE(images) << "libXcursor could not read the file";
    // This has to stop the test, since the loop below indexes three images without looking at the
    // count again.
    ASSERT_EQ(images->nimage, 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(imageMatches(*images->images[n - 1], document, n)) << "image " << n;
}

// The five hotspots cover one inner cell and all four corners; the two uniform drawings supply the
// top right and bottom left ones.
INSTANTIATE_TEST_SUITE_P(
    Drawings, XcursorExport,
    ::testing::Values(ExportCase{"AllKindsHotspotInside", randomDocument(1, {5, 17})},
                      ExportCase{"AllKindsHotspotTopLeft", randomDocument(2, {0, 0})},
                      ExportCase{"AllKindsHotspotBottomRight", randomDocument(3, {31, 31})},
                      ExportCase{"AllInverse", filled(CellKind::Inverse, {31, 0})},
                      ExportCase{"AllTransparent", filled(CellKind::Transparent, {0, 31})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XcursorExport, ReplacesAnExistingFile) {
    TempDir dir;
    // The old file is longer than the new one, whose pixels take (1024 + 4096 + 9216) * 4 = 57344
    // bytes plus a few headers, so replacing it must also shorten it.
    writeBytes(dir / "cursor", std::vector<std::uint8_t>(100000, 'x'));
    const Document document = randomDocument(4, {1, 2});
    ASSERT_TRUE(writeXcursorFile(dir / "cursor", document).ok());
    std::unique_ptr<XcursorImages, ImagesDeleter> images(
        XcursorFilenameLoadAllImages((dir / "cursor").c_str()));
    ASSERT_TRUE(images);
    ASSERT_EQ(images->nimage, 3);
    EXPECT_TRUE(imageMatches(*images->images[2], document, 3));
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
}

// An animation through libXcursor's own loaders: every frame at every size, with its delay,
// and the loader that picks one size plays the frames in order.
TEST(XcursorExport, AnAnimationHoldsEveryFrameAtEverySizeWithItsDelay) {
    TempDir dir;
    std::vector<Frame> frames;
    const std::uint32_t ms[] = {100, 17, 40};
    // Each frame has its own seed and its own delay, so swapped or repeated frames show up in both
    // the pixels and the times.
    for (unsigned i = 0; i < 3; ++i) frames.push_back(Frame{randomDocument(10 + i, {4, 9}), ms[i]});
    // One hotspot for the whole cursor: the first frame's.
    frames[2].document.setHotspot({20, 20});
    const fs::path path = dir / "wait";
    ASSERT_TRUE(writeXcursorFile(path, Cursor(frames)).ok());

    std::unique_ptr<XcursorImages, ImagesDeleter> all(XcursorFilenameLoadAllImages(path.c_str()));
    ASSERT_TRUE(all);
    ASSERT_EQ(all->nimage, 9);
    const int delays[] = {100, 17, 40};
    for (int n = 1; n <= 3; ++n)
        for (int f = 0; f < 3; ++f) {
            // The file groups images by size first and by frame within a size: frame 1 at scale 2
            // is image (2 - 1) * 3 + 1 = 4.
            const XcursorImage& image = *all->images[(n - 1) * 3 + f];
            Document expected = frames[static_cast<std::size_t>(f)].document;
            // Changes the third frame only, whose own hotspot (20, 20) must not reach the file;
            // the first two already have (4, 9).
            expected.setHotspot({4, 9});
            EXPECT_EQ(image.size, static_cast<XcursorDim>(32 * n));
            EXPECT_TRUE(imageMatches(image, expected, n, static_cast<XcursorUInt>(delays[f])))
                << "frame " << f << " at " << n;
        }
    // Asking for one nominal size is what a program showing the cursor does. Exactly the three
    // frames of that size must come back, in playing order, which the differing delays reveal.
    std::unique_ptr<XcursorImages, ImagesDeleter> at64(XcursorFilenameLoadImages(path.c_str(), 64));
    ASSERT_TRUE(at64);
    ASSERT_EQ(at64->nimage, 3);
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(at64->images[f]->delay, static_cast<XcursorUInt>(delays[f]));
}

// A drawing and a cursor of that single drawing must encode to the same bytes, so a single frame's
// own time does not get into the file.
TEST(XcursorExport, AStillCursorKeepsDelayZero) {
    const Document document = randomDocument(5, {3, 3});
    const auto still = encodeXcursor(document, "x");
    const auto asCursor = encodeXcursor(Cursor(document), "x");
    ASSERT_TRUE(still.ok() && asCursor.ok());
    EXPECT_EQ(still.value(), asCursor.value());
}

// libXcursor's own writer, into memory, given the images xcursorPictures makes of each frame
// (with the first frame's hotspot) in the order the file holds them: what ours must write.
struct LibXcursorMemory {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;

    // Behaves like a file: bytes at the position are overwritten and the buffer grows only by what
    // passes its end. With 16 bytes held and the position at 12, writing 8 leaves 20 bytes.
    // Returning the full length reports success.
    static int write(XcursorFile* file, unsigned char* data, int length) {
        auto* self = static_cast<LibXcursorMemory*>(file->closure);
        const auto size = static_cast<std::size_t>(length);
        if (self->bytes.size() < self->position + size) self->bytes.resize(self->position + size);
        std::copy(data, data + size, self->bytes.begin() + static_cast<long>(self->position));
        self->position += size;
        return length;
    }
    // The position may be moved past the end; the next write then fills the gap with zeros through
    // resize, as a real file would read.
    static int seek(XcursorFile* file, long offset, int whence) {
        auto* self = static_cast<LibXcursorMemory*>(file->closure);
        const long base = whence == SEEK_CUR   ? static_cast<long>(self->position)
                          : whence == SEEK_END ? static_cast<long>(self->bytes.size())
                                               : 0;
        self->position = static_cast<std::size_t>(base + offset);
        return 0;
    }
    // Reading fails on purpose: the buffer serves for writing alone.
    static int read(XcursorFile*, unsigned char*, int) { return -1; }
};

// The pixels come from our own xcursorPictures, so a comparison with this result checks the
// layout, the headers and the order of the images. Whether the colours are right is left to
// imageMatches.
std::vector<std::uint8_t> libXcursorBytes(const Cursor& cursor) {
    const Hotspot hotspot = cursor.frame(0).document.hotspot();
    const auto count = static_cast<int>(cursor.frameCount());
    std::unique_ptr<XcursorImages, ImagesDeleter> images(XcursorImagesCreate(3 * count));
    // Sizes outside and frames inside, the order the animation test above reads back. Swapping the
    // loops would still give a readable cursor but different bytes.
    for (int n = 1; n <= 3; ++n)
        for (const Frame& frame : cursor.frames()) {
            Document drawing = frame.document;
            drawing.setHotspot(hotspot);
            const XcursorPicture picture = xcursorPictures(drawing)[n - 1];
            XcursorImage* image = XcursorImageCreate(picture.side, picture.side);
            // nimage starts at zero and counts the images placed so far. From here on the set owns
            // this image and frees it.
            images->images[images->nimage++] = image;
            image->size = static_cast<XcursorDim>(picture.nominalSize);
            image->xhot = static_cast<XcursorDim>(picture.xhot);
            image->yhot = static_cast<XcursorDim>(picture.yhot);
            // A single frame is written with delay 0 whatever its time, the same value
            // imageMatches expects by default.
            image->delay = count > 1 ? static_cast<XcursorUInt>(frame.ms) : 0;
            std::copy(picture.pixels.begin(), picture.pixels.end(), image->pixels);
        }
    LibXcursorMemory memory;
    XcursorFile file{&memory, &LibXcursorMemory::read, &LibXcursorMemory::write,
                     &LibXcursorMemory::seek};
    // An empty set of comments, so the saved file has no comment chunks and its table lists images
    // only.
    std::unique_ptr<XcursorComments, decltype(&XcursorCommentsDestroy)> comments(
        XcursorCommentsCreate(0), &XcursorCommentsDestroy);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // return. After a failure the bytes are handed back as far as they were written.
    EXPECT_TRUE(XcursorXcFileSave(&file, comments.get(), images.get()));
    return memory.bytes;
}

struct SameBytesCase {
    const char* name;
    Cursor cursor;
};

void PrintTo(const SameBytesCase& row, std::ostream* out) { *out << row.name; }

class XcursorBytes : public ::testing::TestWithParam<SameBytesCase> {};

TEST_P(XcursorBytes, AreLibXcursorsOwn) {
    const auto ours = encodeXcursor(GetParam().cursor, "x");
    ASSERT_TRUE(ours.ok()) << ours.message();
    const std::vector<std::uint8_t> theirs = libXcursorBytes(GetParam().cursor);
    // Must come before std::mismatch, which takes no end for the second range and would read past
    // a shorter one.
    ASSERT_EQ(ours->size(), theirs.size());
    const auto differ = std::mismatch(ours->begin(), ours->end(), theirs.begin());
    EXPECT_TRUE(differ.first == ours->end())
        << "first difference at byte " << (differ.first - ours->begin());
}

// Every frame gets its own drawing, and hotspots walk along row 7, with i % 32 keeping the column
// inside the drawing for any count. The times run through five values: three frames starting at 1
// get 1, 2 and 3.
Cursor framesOf(unsigned count, std::uint32_t firstTicks) {
    std::vector<Frame> frames;
    for (unsigned i = 0; i < count; ++i)
        frames.push_back(
            Frame{randomDocument(20 + i, {static_cast<int>(i % 32), 7}), firstTicks + i % 5});
    return Cursor(frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cursors, XcursorBytes,
    ::testing::Values(SameBytesCase{"Still", Cursor(randomDocument(7, {5, 17}))},
                      SameBytesCase{"StillHotspotBottomRight",
                                    Cursor(filled(CellKind::Inverse, {31, 31}))},
                      SameBytesCase{"ThreeFramesOwnHotspots", framesOf(3, 1)},
                      SameBytesCase{"MostFramesLongestTimes",
                                    framesOf(kMaxFrames, ticksFromMs(kMaxFrameMs) - 4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HasInverseCells, FindsOneInverseCellAnywhere) {
    EXPECT_FALSE(hasInverseCells(Document()));
    // A mixed drawing with its inverse cells turned white keeps the other three kinds, so none of
    // them may be taken for inverse.
    Document noInverse = randomDocument(5, {0, 0});
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            if (noInverse.cell(column, row) == CellKind::Inverse)
                noInverse.setCell(column, row, CellKind::White);
    EXPECT_FALSE(hasInverseCells(noInverse));
    // The first cell, the last one and the end of the first row: a search that stops a row or a
    // column short would miss one of them.
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{31, 31}, std::pair{31, 0}}) {
        // A fresh copy each time, so that exactly one cell is inverse when the question is asked.
        Document one = noInverse;
        one.setCell(column, row, CellKind::Inverse);
        EXPECT_TRUE(hasInverseCells(one)) << column << ", " << row;
    }
}

// Runs body in a child process whose files may grow to at most limit bytes, as on a disk
// that fills up part-way; returns what body returned.
std::string withFileSizeLimit(rlim_t limit, const std::function<std::string()>& body) {
    // The limit applies to a whole process and, with the hard limit lowered too, could not be
    // raised again without privileges, hence the child. If no result comes back, "no limit" takes
    // its place and fails the comparison with the expected message.
    return testing::runInChild(
               [limit] {
                   // Past the limit a write fails with EFBIG instead of killing the process.
                   std::signal(SIGXFSZ, SIG_IGN);
                   const rlimit size{limit, limit};
                   return ::setrlimit(RLIMIT_FSIZE, &size) == 0;
               },
               body)
        .value_or("no limit");
}

// One string for both outcomes, so it can be passed back from a child process. An unexpected
// success shows up as "written" in the failed comparison.
std::string outcome(const Status& status) { return status.ok() ? "written" : status.message(); }

TEST(XcursorExport, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    writeBytes(dir / "cursor", std::vector<std::uint8_t>(10, 'o'));
    const auto files = snapshot(dir.path());
    // The pixels of the smallest image alone take 32 * 32 * 4 = 4096 bytes, so with the headers
    // the limit is hit before the first image is complete.
    const std::string message = withFileSizeLimit(4096, [&] {
        return outcome(writeXcursorFile(dir / "cursor", randomDocument(6, {3, 3})));
    });
    EXPECT_EQ(message,
              "Не удалось сохранить файл «" + (dir / "cursor").string() + "»: файл слишком велик");
    EXPECT_EQ(snapshot(dir.path()), files);
}

TEST(XcursorExport, AHotspotOutsideTheDrawingIsRefused) {
    TempDir dir;
    // The message counts columns and rows from one, so each expected text is one more than the
    // hotspot: (32, 0) is named (33, 1) and (-1, 5) is named (0, 6).
    const std::pair<Hotspot, const char*> refused[] = {
        {{32, 0}, "(33, 1)"}, {{0, 40}, "(1, 41)"}, {{-1, 5}, "(0, 6)"}};
    for (const auto& [hotspot, named] : refused) {
        const Status status = writeXcursorFile(dir / "cursor", filled(CellKind::Black, hotspot));
        EXPECT_EQ(outcome(status), "Не удалось сохранить файл «" + (dir / "cursor").string() +
                                       "»: активная точка " + named +
                                       " лежит вне рисунка, а в Xcursor она должна быть внутри "
                                       "изображения");
    }
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

TEST(XcursorExport, AMissingFolderIsReported) {
    TempDir dir;
    const fs::path path = dir / "missing" / "cursor";
    EXPECT_EQ(outcome(writeXcursorFile(path, Document())),
              "Не удалось сохранить файл «" + path.string() + "»: нет такого каталога");
    // Still empty, so the writer has not created the missing folder either.
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

TEST(XcursorExport, AnUnwritableFolderIsReportedAndLeftAlone) {
    TempDir dir;
    // The export below may run as another user than the folder's owner, who must still be able to
    // pass through here to reach the inner folder.
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    writeBytes(locked / "cursor", std::vector<std::uint8_t>(10, 'o'));
    // Everyone may enter the folder but nobody may create a file in it. The snapshot is taken only
    // after this change, so it describes the state the export finds.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_exec |
                                fs::perms::others_exec);
    const auto files = snapshot(dir.path());
    // Root is not bound by permission bits, so under root the write would succeed and the test
    // would prove nothing.
    const auto message = testing::runUnprivileged(
        [&] { return outcome(writeXcursorFile(locked / "other", Document())); });
    // Restored before the assertions, since a failed ASSERT leaves the test at once and the files
    // in a folder without write permission could not be removed.
    fs::permissions(locked, fs::perms::owner_all);
    ASSERT_TRUE(message.has_value()) << "could not give up root";
    EXPECT_EQ(*message,
              "Не удалось сохранить файл «" + (locked / "other").string() + "»: доступ запрещён");
    EXPECT_EQ(snapshot(dir.path()), files);
}

TEST(WriteFileAtomically, WritesExactlyTheBytesAndReplaces) {
    TempDir dir;
    writeBytes(dir / "file", std::vector<std::uint8_t>(5000, 'x'));
    // The length is given because a plain literal would end at the zero byte. The zero and the
    // line feed show whether the bytes pass through as binary, and 5 bytes replacing 5000 show
    // whether any old tail remains.
    const std::string text("a\0b\nc", 5);
    ASSERT_TRUE(writeFileAtomically(dir / "file", text).ok());
    const auto bytes = readBytes(dir / "file");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
}

}  // namespace
}  // namespace curedit
