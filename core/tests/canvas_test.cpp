#include "core/canvas.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <tuple>

#include "core/document.h"
#include "core/pixels.h"
#include "core/tests/bmpfile.h"

namespace curedit {

// PrintTo(const PixelRect&) comes with the pixels' tests.
void PrintTo(const PixelRect& r, std::ostream* os);

namespace {

constexpr std::uint32_t kBackground = rgb(224, 223, 227);
constexpr std::uint32_t kRed = rgb(255, 0, 0);
constexpr std::uint32_t kYellow = rgb(255, 255, 0);
constexpr std::uint32_t kBlue = rgb(0, 0, 255);
constexpr std::uint32_t kBlack = rgb(0, 0, 0);

const BuiltinBitmaps& builtins() {
    static const BuiltinBitmaps bitmaps = [] {
        BuiltinBitmaps b;
        std::string error;
        if (!testing::loadBuiltinBitmaps(b, error)) ADD_FAILURE() << error;
        return b;
    }();
    return bitmaps;
}

// What every reference frame draws over its cells: the hotspot mark, then the grid.
void markHotspotAndGrid(Bitmap& out, const Document& doc, const CanvasView& view,
                        const BuiltinBitmaps& bm) {
    const int s = view.cellSize;
    const Hotspot h = doc.hotspot();
    const int o = markerOffset(s);
    blit(out, s * h.x, s * h.y, bm.markerMask, o, o, s, s, RasterOp::And);
    blit(out, s * h.x, s * h.y, bm.marker, o, o, s, s, RasterOp::Or);
    if (s >= 8 && view.grid)
        for (int c = 0; c < 32; ++c)
            for (int r = 0; r < 32; ++r) {
                blit(out, s * c, s * r, bm.frameMask, 0, 0, s, s, RasterOp::And);
                blit(out, s * c, s * r, bm.frameImage, 0, 0, s, s, RasterOp::Or);
            }
}

// The composition written the plain way, one block transfer after another, the cell bitmap
// of each kind looked up in the cell-kind table.
// Drawn over start: a background smaller than the square leaves some of the last picture.
Bitmap referenceFrame(const Document& doc, const CanvasView& view,
                      const BuiltinBitmaps& bm = builtins(),
                      Bitmap out = Bitmap(Canvas::kDefaultShown, Canvas::kDefaultShown)) {
    const int s = view.cellSize;
    blit(out, 0, 0, bm.background, 0, 0, 704, 704, RasterOp::Copy);
    for (int c = 0; c < 32; ++c)
        for (int r = 0; r < 32; ++r)
            blit(out, s * c, s * r, *bm.byNumber(cellKindInfo(doc.cell(c, r)).bitmap), 0, 0, s, s,
                 RasterOp::Copy);
    markHotspotAndGrid(out, doc, view, bm);
    return out;
}

// The two bitmaps agree over their top-left edge x edge square, or where they first differ.
::testing::AssertionResult sameSquare(const Bitmap& got, const Bitmap& want, int width,
                                      int height) {
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (got.at(x, y) != want.at(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at (" << firstX << ", " << firstY
           << "): got 0x" << std::hex << got.at(firstX, firstY) << ", want 0x"
           << want.at(firstX, firstY);
}

::testing::AssertionResult sameShownSquare(const Bitmap& got, const Bitmap& want) {
    return sameSquare(got, want, Canvas::kDefaultShown, Canvas::kDefaultShown);
}

// The whole backbuf, where a hotspot past the drawing may leave its marker too.
::testing::AssertionResult sameBackbuf(const Bitmap& got, const Bitmap& want) {
    return sameSquare(got, want, Canvas::kDefaultShown, Canvas::kDefaultShown);
}

// The cell's square by the rule: cell (c, r) at (s * c, s * r), s x s pixels.
PixelRect square(int column, int row, int s) { return {s * column, s * row, s, s}; }

CellKind randomKind(std::mt19937& rng) {
    return kCellKinds[std::uniform_int_distribution<std::size_t>(0, 3)(rng)].kind;
}

void drawRandom(Document& doc, unsigned seed) {
    std::mt19937 rng(seed);
    for (int c = 0; c < 32; ++c)
        for (int r = 0; r < 32; ++r) doc.setCell(c, r, randomKind(rng));
}

Document randomDocument(unsigned seed, Hotspot hotspot) {
    Document doc;
    drawRandom(doc, seed);
    doc.setHotspot(hotspot);
    return doc;
}

// ---- the full composition -----------------------------------------------------------------

struct FrameCase {
    int cellSize;
    bool grid;
    Hotspot hotspot;
    bool random;  // else every cell transparent
    std::string name() const {
        std::ostringstream os;
        os << "size" << cellSize << (grid ? "_grid" : "_nogrid") << "_hot" << hotspot.x << "_"
           << hotspot.y << (random ? "_random" : "_transparent");
        return os.str();
    }
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name(); }

std::vector<FrameCase> allFrameCases() {
    std::vector<FrameCase> cases;
    for (int s = 1; s <= 22; ++s)
        for (bool grid : {true, false})
            for (int h : {0, 15, 31})
                for (bool random : {false, true}) cases.push_back({s, grid, {h, h}, random});
    // A hotspot off the diagonal, so that swapped coordinates would show.
    for (int s : {8, 13, 22}) cases.push_back({s, true, {3, 28}, true});
    // Hotspots past the drawing, as a file may hold them: the marker lies over the
    // background (size 1), across the shown square's edge (size 7: x 700..706) or beyond it.
    for (int s : {1, 7, 22})
        for (Hotspot h : {Hotspot{32, 0}, Hotspot{100, 5}, Hotspot{40, 3}, Hotspot{255, 255}})
            cases.push_back({s, true, h, true});
    return cases;
}

class Composition : public ::testing::TestWithParam<FrameCase> {};

// Over the whole backbuf: nothing but the marker may be drawn outside the shown square.
TEST_P(Composition, EqualsBlitByBlitOverTheWholeBackbuf) {
    const FrameCase& fc = GetParam();
    Document doc;
    if (fc.random) drawRandom(doc, fc.cellSize * 1000u + fc.hotspot.x);
    doc.setHotspot(fc.hotspot);
    const CanvasView view{fc.cellSize, fc.grid};
    Canvas canvas(builtins());
    EXPECT_FALSE(canvas.frame(doc, view).empty());
    EXPECT_TRUE(sameBackbuf(canvas.backbuf(), referenceFrame(doc, view)));
}

INSTANTIATE_TEST_SUITE_P(States, Composition, ::testing::ValuesIn(allFrameCases()),
                         [](const auto& info) { return info.param.name(); });

// One canvas through a run of changes, so that anything it keeps between frames (prepared
// pieces, the last inputs) is shown to follow every change.
TEST(Composition, OneCanvasFollowsEveryChange) {
    Canvas canvas(builtins());
    Document doc = randomDocument(7, {});
    int step = 0;
    for (int s : {22, 1, 8, 7, 22, 13, 13, 9, 22}) {
        for (bool grid : {true, false, true}) {
            doc.setHotspot({(step * 5) % 32, (step * 11) % 32});
            doc.setCell(step % 32, (step * 3) % 32, kCellKinds[step % 4].kind);
            ++step;
            canvas.frame(doc, {s, grid});
            ASSERT_TRUE(sameShownSquare(canvas.backbuf(), referenceFrame(doc, {s, grid})))
                << "size " << s << " grid " << grid << " step " << step;
        }
    }
}

// Bitmaps of any content, so that nothing may rely on the built-in ones being solid or
// symmetric; sizes other than the built-in ones must still give the blit-by-blit picture.
BuiltinBitmaps noiseBitmaps(unsigned seed, int cellSize, int backgroundSize, int frameSize) {
    std::mt19937 rng(seed);
    auto noise = [&rng](int w, int h) {
        Bitmap b(w, h);
        for (auto& p : b.pixels) p = 0xFF000000u | (rng() & 0xFFFFFFu);
        return b;
    };
    BuiltinBitmaps bm;
    for (auto& c : bm.cell) c = noise(cellSize, cellSize);
    bm.background = noise(backgroundSize, backgroundSize);
    bm.marker = noise(cellSize, cellSize);
    bm.markerMask = noise(cellSize, cellSize);
    bm.toolPicture = noise(73, 73);
    bm.frameImage = noise(frameSize, frameSize);
    bm.frameMask = noise(frameSize, frameSize);
    // Rows that repeat the row above, as in the real bitmaps: every fifth row in all four
    // cell bitmaps, each other row in all but one of them; and runs of them in the background.
    for (int n = 0; n < 4; ++n)
        for (int y = 1; y < cellSize; ++y)
            if (y % 5 != n)
                for (int x = 0; x < cellSize; ++x) bm.cell[n].at(x, y) = bm.cell[n].at(x, y - 1);
    for (int y = 1; y < backgroundSize; ++y)
        if (y % 7 < 4)
            for (int x = 0; x < backgroundSize; ++x)
                bm.background.at(x, y) = bm.background.at(x, y - 1);
    return bm;
}

struct NoiseCase {
    const char* name;
    int cellSize, backgroundSize, frameSize;
};
void PrintTo(const NoiseCase& c, std::ostream* os) { *os << c.name; }

const NoiseCase kNoiseCases[] = {{"built_in_sizes", 22, 704, 30},
                                 {"larger", 40, 800, 40},
                                 {"small_cells", 12, 704, 30},
                                 {"small_background", 22, 500, 30},
                                 {"small_frame", 22, 704, 10}};

class CompositionOfAnyBitmaps : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(CompositionOfAnyBitmaps, EqualsBlitByBlit) {
    const NoiseCase& nc = GetParam();
    const BuiltinBitmaps bm = noiseBitmaps(11, nc.cellSize, nc.backgroundSize, nc.frameSize);
    Canvas canvas(bm);
    for (int s = 1; s <= 22; ++s)
        for (bool grid : {true, false}) {
            // At odd sizes a hotspot past the drawing, its marker across the shown square's
            // right edge (or, at size 1, just beyond it).
            const Hotspot hot = s % 2 ? Hotspot{704 / s, s} : Hotspot{s % 32, (s * 7) % 32};
            const Document doc = randomDocument(s * 2u + grid, hot);
            const Bitmap before = canvas.backbuf();
            canvas.frame(doc, {s, grid});
            ASSERT_TRUE(sameBackbuf(canvas.backbuf(), referenceFrame(doc, {s, grid}, bm, before)))
                << "size " << s << " grid " << grid;
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CompositionOfAnyBitmaps, ::testing::ValuesIn(kNoiseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EdgeFixture : ::testing::Test {
    Canvas canvas{builtins()};
    Document doc;
    CanvasView view;
    const Bitmap& draw() {
        canvas.compose(doc, view);
        return canvas.backbuf();
    }
};

TEST_F(EdgeFixture, AtCellSize22TheCellsFillTheWholeSquare) {
    view.grid = false;
    doc.setHotspot({31, 31});  // the marker's corner pixel would be red otherwise
    const Bitmap& b = draw();
    int background = 0;
    for (int y = 0; y < 704; ++y)
        for (int x = 0; x < 704; ++x) background += b.at(x, y) == kBackground;
    EXPECT_EQ(background, 0);
    EXPECT_EQ(b.at(0, 0), kRed);
    EXPECT_EQ(b.at(703, 0), kRed);
    EXPECT_EQ(b.at(0, 703), kRed);
    EXPECT_EQ(b.at(703, 703), kBlue);  // bottom-right of the marker on the last cell
}

TEST_F(EdgeFixture, AtCellSize10TheBackgroundShowsBeyond320) {
    view.cellSize = 10;
    const Bitmap& b = draw();
    for (int i = 0; i < 704; ++i) {
        ASSERT_EQ(b.at(320, i), kBackground) << i;
        ASSERT_EQ(b.at(i, 320), kBackground) << i;
        ASSERT_EQ(b.at(703, i), kBackground) << i;
        ASSERT_EQ(b.at(i, 703), kBackground) << i;
    }
    EXPECT_EQ(b.at(319, 319), kRed);     // the last pixel of the last cell
    EXPECT_EQ(b.at(310, 310), kYellow);  // its grid corner
}

int yellowPixels(const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < 704; ++y)
        for (int x = 0; x < 704; ++x) n += b.at(x, y) == kYellow;
    return n;
}

TEST_F(EdgeFixture, Size7HasNoGridLinesAndSize8Has) {
    view.cellSize = 7;
    EXPECT_EQ(yellowPixels(draw()), 20);  // the marker's middle alone
    view.cellSize = 8;
    const Bitmap& b = draw();
    // Each of the 1024 cells gains a top and a left line: 15 yellow pixels per cell.
    EXPECT_EQ(yellowPixels(b), 1024 * 15);
    EXPECT_EQ(b.at(8, 0), kYellow);
    EXPECT_EQ(b.at(8, 7), kYellow);
    EXPECT_EQ(b.at(9, 1), kRed);
    EXPECT_EQ(b.at(255, 255), kRed);
}

TEST_F(EdgeFixture, WithoutTheGridNoGridLinesAtAnySize) {
    view.grid = false;
    doc.setHotspot({0, 0});
    for (int s = 1; s <= 22; ++s) {
        view.cellSize = s;
        // The only yellow left is the marker's own, in its s x s block.
        int markerYellow = 0;
        const int o = markerOffset(s);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                markerYellow += builtins().marker.at(o + x, o + y) == kYellow;
        const Bitmap& b = draw();
        EXPECT_EQ(yellowPixels(b), markerYellow) << "size " << s;
        EXPECT_EQ(b.at(s, 0), kRed) << "size " << s;
    }
}

TEST_F(EdgeFixture, HotspotAtOriginHasTheGridLinesOverItsTopAndLeftEdge) {
    doc.setHotspot({0, 0});
    const Bitmap& b = draw();
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(b.at(i, 0), kYellow) << i;
        EXPECT_EQ(b.at(0, i), kYellow) << i;
    }
    EXPECT_EQ(b.at(1, 1), kBlue);    // the diagonal goes on under the lines
    EXPECT_EQ(b.at(21, 21), kBlue);  // its other end
    EXPECT_EQ(b.at(3, 1), kRed);     // the cell shows where the marker is black
    EXPECT_EQ(b.at(8, 8), kYellow);  // a yellow square of the marker itself
    EXPECT_EQ(b.at(23, 1), kRed);    // the next cell is a plain cell again

    view.grid = false;
    const Bitmap& plain = draw();
    EXPECT_EQ(plain.at(0, 0), kBlue);
    EXPECT_EQ(plain.at(2, 0), kRed);
    EXPECT_EQ(plain.at(0, 2), kRed);
}

TEST_F(EdgeFixture, MarkerAtCellSize8ShowsOnlyTheStartOfTheDiagonal) {
    view = {8, false};
    doc.setHotspot({2, 3});
    const Bitmap& b = draw();
    int blue = 0, red = 0;
    for (int y = 24; y < 32; ++y)
        for (int x = 16; x < 24; ++x) {
            blue += b.at(x, y) == kBlue;
            red += b.at(x, y) == kRed;
        }
    EXPECT_EQ(blue + red, 64);  // the cell around the diagonal, no yellow of the centre
    EXPECT_EQ(blue, 2 + 3 + 3 + 3 + 3 + 3 + 3 + 2);
}

TEST_F(EdgeFixture, HotspotPastTheDrawingAtSize1PutsTheMarkerOnTheBackground) {
    view.cellSize = 1;
    doc.setHotspot({100, 5});
    const Bitmap& b = draw();
    EXPECT_EQ(b.at(100, 5), kYellow);  // the marker's middle pixel, over the background
    EXPECT_EQ(b.at(101, 5), kBackground);
    EXPECT_EQ(b.at(15, 15), kRed);  // the cell where the hotspot starts shows no marker
}

// ---- sizes of cells and of the square --------------------------------------------------

TEST(MarkerOffset, IsTheMiddleUpTo7AndTheCornerFrom8) {
    const std::pair<int, int> rows[] = {{1, 10}, {2, 9}, {3, 9}, {4, 8},  {5, 8},
                                        {6, 7},  {7, 7}, {8, 0}, {22, 0}, {64, 0}};
    for (const auto& [size, offset] : rows) EXPECT_EQ(markerOffset(size), offset) << size;
}

// The hotspot's cell differs from a plain cell of the same kind in enough pixels to be seen,
// at every cell size, over every kind, with the grid and without.
TEST(HotspotMark, IsVisibleAtEverySizeOverEveryKind) {
    for (int s = CanvasView::kMinCellSize; s <= CanvasView::kMaxCellSize; ++s)
        for (const CellKindInfo& info : kCellKinds)
            for (bool grid : {true, false}) {
                Document doc;
                for (int c = 0; c < 32; ++c)
                    for (int r = 0; r < 32; ++r) doc.setCell(c, r, info.kind);
                doc.setHotspot({5, 5});
                Canvas canvas(builtins(), 32 * s);
                canvas.compose(doc, {s, grid});
                const Bitmap& b = canvas.backbuf();
                int differing = 0;
                for (int y = 0; y < s; ++y)
                    for (int x = 0; x < s; ++x)
                        differing += b.at(5 * s + x, 5 * s + y) != b.at(6 * s + x, 5 * s + y);
                EXPECT_GE(differing, std::max(1, s * s / 8))
                    << "size " << s << ", kind bitmap " << info.bitmap << ", grid " << grid;
            }
}

// Cells larger than the bitmaps were drawn for, written out for the built-in bitmaps: each
// cell its solid colour, the marker enlarged pixel by pixel, one-pixel grid lines along each
// cell's top and left edge, and the background beyond the cells.
Bitmap largeCellReference(const Document& doc, int s, bool grid, int shown) {
    const BuiltinBitmaps& bm = builtins();
    Bitmap out(shown, shown, kBackground);
    for (int y = 0; y < std::min(shown, 32 * s); ++y)
        for (int x = 0; x < std::min(shown, 32 * s); ++x) {
            const int c = x / s, r = y / s, u = x % s, v = y % s;
            std::uint32_t p = bm.byNumber(cellKindInfo(doc.cell(c, r)).bitmap)->at(0, 0);
            if (doc.hotspot() == Hotspot{c, r} &&
                bm.markerMask.at(u * 22 / s, v * 22 / s) == kBlack)
                p = bm.marker.at(u * 22 / s, v * 22 / s);
            if (grid && (u == 0 || v == 0)) p = kYellow;
            out.at(x, y) = p;
        }
    return out;
}

TEST(LargeCells, ShowTheBitmapsEnlarged) {
    for (int s : {23, 30, 31, 44, 64})
        for (bool grid : {true, false}) {
            const Document doc = randomDocument(s, {static_cast<int>(s % 32), 31 - s % 32});
            Canvas canvas(builtins(), 32 * s);
            EXPECT_FALSE(canvas.frame(doc, {s, grid}).empty());
            EXPECT_TRUE(sameSquare(canvas.backbuf(), largeCellReference(doc, s, grid, 32 * s),
                                   32 * s, 32 * s))
                << "size " << s << " grid " << grid;
        }
}

TEST(LargeCells, OneCanvasFollowsChangesOfCellsSizesAndSquare) {
    Canvas canvas(builtins());
    Document doc = randomDocument(3, {4, 9});
    int step = 0;
    for (const auto& [shown, s] : {std::pair{704, 22}, std::pair{1000, 30}, std::pair{1000, 23},
                                   std::pair{2048, 64}, std::pair{500, 15}, std::pair{704, 22}}) {
        if (canvas.shown() != shown) canvas.setShown(shown);
        ASSERT_EQ(canvas.backbuf().width, shown);
        ASSERT_EQ(canvas.backbuf().height, shown);
        for (int i = 0; i < 3; ++i) {
            doc.setCell(step % 32, (step * 7) % 32, kCellKinds[step % 4].kind);
            doc.setHotspot({(step * 3) % 32, (step * 5) % 32});
            ++step;
            const PixelRect changed = canvas.frame(doc, {s, true});
            EXPECT_FALSE(changed.empty());
            const Bitmap want =
                s > 22 ? largeCellReference(doc, s, true, shown)
                       : referenceFrame(doc, {s, true}, builtins(), Bitmap(shown, shown));
            ASSERT_TRUE(sameSquare(canvas.backbuf(), want, shown, shown))
                << "square " << shown << " size " << s << " step " << step;
        }
    }
}

// ---- what frame reports ----------------------------------------------------------------------

struct ChangeCase {
    const char* name;
    CanvasView start;
    void (*change)(Document&, CanvasView&);
    PixelRect changed;  // computed by hand from the rule: cell (c, r) at (s * c, s * r)
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class FrameReport : public ::testing::TestWithParam<ChangeCase> {};

// The drawing starts transparent with the hotspot at (15, 15).
TEST_P(FrameReport, ReturnsTheRectangleThatChangedAndThePictureFollows) {
    const ChangeCase& cc = GetParam();
    Canvas canvas(builtins());
    Document doc;
    CanvasView view = cc.start;
    EXPECT_FALSE(canvas.frame(doc, view).empty()) << "the first frame always draws";
    EXPECT_TRUE(canvas.frame(doc, view).empty()) << "nothing changed";
    const Bitmap before = canvas.backbuf();
    cc.change(doc, view);
    const PixelRect changed = canvas.frame(doc, view);
    EXPECT_EQ(changed, cc.changed);
    EXPECT_TRUE(canvas.frame(doc, view).empty()) << "nothing changed since";
    EXPECT_TRUE(sameShownSquare(canvas.backbuf(), referenceFrame(doc, view)));
    // Outside the rectangle every pixel is as it was.
    for (int y = 0; y < Canvas::kDefaultShown; ++y)
        for (int x = 0; x < Canvas::kDefaultShown; ++x)
            if (PixelRect{x, y, 1, 1}.intersected(changed).empty()) {
                ASSERT_EQ(canvas.backbuf().at(x, y), before.at(x, y)) << x << ", " << y;
            }
}

constexpr CanvasView k22Grid{22, true};
constexpr PixelRect kWholeSquare{0, 0, 704, 704};

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameReport,
    ::testing::Values(
        ChangeCase{"cell",
                   k22Grid,
                   [](Document& d, CanvasView&) { d.setCell(3, 8, CellKind::Black); },
                   {66, 176, 22, 22}},
        ChangeCase{"last_cell",
                   k22Grid,
                   [](Document& d, CanvasView&) { d.setCell(31, 31, CellKind::White); },
                   {682, 682, 22, 22}},
        ChangeCase{"cell_at_size_5",
                   {5, false},
                   [](Document& d, CanvasView&) { d.setCell(31, 0, CellKind::Inverse); },
                   {155, 0, 5, 5}},
        ChangeCase{"cell_under_the_hotspot",
                   k22Grid,
                   [](Document& d, CanvasView&) { d.setCell(15, 15, CellKind::Black); },
                   {330, 330, 22, 22}},
        ChangeCase{"two_cells_far_apart",
                   {9, true},
                   [](Document& d, CanvasView&) {
                       d.setCell(2, 3, CellKind::Black);
                       d.setCell(20, 30, CellKind::White);
                   },
                   {18, 27, 171, 252}},
        ChangeCase{"ten_rows_of_cells",
                   {9, true},
                   [](Document& d, CanvasView&) {
                       for (int r = 4; r < 14; ++r)
                           for (int c = 0; c < 32; ++c) d.setCell(c, r, CellKind::Inverse);
                   },
                   {0, 36, 288, 90}},
        ChangeCase{"every_cell",
                   {7, true},
                   [](Document& d, CanvasView&) {
                       for (int r = 0; r < 32; ++r)
                           for (int c = 0; c < 32; ++c) d.setCell(c, r, CellKind::White);
                   },
                   {0, 0, 224, 224}},
        ChangeCase{"same_kind_again",
                   k22Grid,
                   [](Document& d, CanvasView&) { d.setCell(4, 9, CellKind::Transparent); },
                   {}},
        ChangeCase{"hotspot_x",
                   k22Grid,
                   [](Document& d, CanvasView&) {
                       d.setHotspot({16, 15});
                   },
                   {330, 330, 44, 22}},
        ChangeCase{"hotspot_y",
                   k22Grid,
                   [](Document& d, CanvasView&) {
                       d.setHotspot({15, 0});
                   },
                   {330, 0, 22, 352}},
        ChangeCase{"hotspot_and_a_cell",
                   {10, true},
                   [](Document& d, CanvasView&) {
                       d.setHotspot({0, 31});
                       d.setCell(31, 0, CellKind::Black);
                   },
                   {0, 0, 320, 320}},
        // Past the drawing and the shown square: backbuf is that square, only the old place
        // changes.
        ChangeCase{"hotspot_past_the_drawing",
                   k22Grid,
                   [](Document& d, CanvasView&) {
                       d.setHotspot({40, 3});
                   },
                   {330, 330, 22, 22}},
        ChangeCase{"hotspot_onto_the_background",
                   {1, true},
                   [](Document& d, CanvasView&) {
                       d.setHotspot({100, 200});
                   },
                   {15, 15, 86, 186}},
        ChangeCase{"hotspot_out_of_the_backbuf",
                   k22Grid,
                   [](Document& d, CanvasView&) {
                       d.setHotspot({255, 255});
                   },
                   {330, 330, 22, 22}},
        ChangeCase{"size", k22Grid, [](Document&, CanvasView& v) { v.cellSize = 21; },
                   kWholeSquare},
        ChangeCase{"grid_off", k22Grid, [](Document&, CanvasView& v) { v.grid = false; },
                   kWholeSquare},
        ChangeCase{"size_7_to_8_shows_the_grid",
                   {7, true},
                   [](Document&, CanvasView& v) { v.cellSize = 8; },
                   kWholeSquare},
        ChangeCase{"grid_off_below_size_8",
                   {7, true},
                   [](Document&, CanvasView& v) { v.grid = false; },
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameReport, ComposeDrawsEvenWhenNothingChanged) {
    Canvas canvas(builtins());
    Document doc;
    canvas.frame(doc, {});
    canvas.compose(doc, {});
    EXPECT_TRUE(canvas.frame(doc, {}).empty());
    canvas.compose(doc, {5, true});
    EXPECT_TRUE(canvas.frame(doc, {5, true}).empty()) << "compose already drew this";
    EXPECT_TRUE(sameShownSquare(canvas.backbuf(), referenceFrame(doc, {5, true})));
}

// ---- one-cell damage ------------------------------------------------------------------------

struct DamageCase {
    const char* bitmaps;
    int cellSize;
    bool grid;
    std::string name() const {
        return std::string(bitmaps) + "_size" + std::to_string(cellSize) +
               (grid ? "_grid" : "_nogrid");
    }
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name(); }

// The built-in bitmaps, and noise in larger bitmaps (the background 800 x 800).
const BuiltinBitmaps& bitmapsNamed(const std::string& name) {
    static const BuiltinBitmaps noise = noiseBitmaps(6, 40, 800, 40);
    return name == "noise" ? noise : builtins();
}

std::vector<DamageCase> allDamageCases() {
    std::vector<DamageCase> cases;
    for (const char* bitmaps : {"built_in", "noise"})
        for (int s = 1; s <= 22; ++s)
            for (bool grid : {true, false}) cases.push_back({bitmaps, s, grid});
    return cases;
}

class Damage : public ::testing::TestWithParam<DamageCase> {};

// Random single-cell changes (some under the hotspot), hotspot moves and both at once: after
// each, the returned rectangle is exactly the changed squares' bounding rectangle and the
// backbuf is a fresh full composition.
TEST_P(Damage, RecomposesTheChangedSquaresToAFreshFullComposition) {
    const DamageCase& dc = GetParam();
    const BuiltinBitmaps& bm = bitmapsNamed(dc.bitmaps);
    const int s = dc.cellSize;
    const CanvasView view{s, dc.grid};
    std::mt19937 rng(static_cast<unsigned>(s * 2 + dc.grid));
    std::uniform_int_distribution<int> position(0, 31), what(0, 3);
    Document doc = randomDocument(rng(), {position(rng), position(rng)});
    Canvas canvas(bm);
    canvas.frame(doc, view);
    for (int step = 0; step < 30; ++step) {
        PixelRect want;
        const int action = what(rng);
        if (action != 1) {  // a cell: anywhere, or under the hotspot
            int c = position(rng), r = position(rng);
            if (action == 3) {
                c = doc.hotspot().x;
                r = doc.hotspot().y;
            }
            const CellKind was = doc.cell(c, r);
            CellKind kind;
            do kind = randomKind(rng);
            while (kind == was);
            doc.setCell(c, r, kind);
            want = square(c, r, s);
        }
        if (action == 1 || action == 2) {  // the hotspot moves
            const Hotspot was = doc.hotspot();
            Hotspot to;
            do to = {position(rng), position(rng)};
            while (to == was);
            doc.setHotspot(to);
            want = want.united(square(was.x, was.y, s)).united(square(to.x, to.y, s));
        }
        ASSERT_EQ(canvas.frame(doc, view), want) << "step " << step;
        ASSERT_TRUE(sameBackbuf(canvas.backbuf(), referenceFrame(doc, view, bm)))
            << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, Damage, ::testing::ValuesIn(allDamageCases()),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
}  // namespace curedit

// ---- the frame beneath ----------------------------------------------------------------------

namespace curedit {
namespace {

// referenceFrame with under shown faintly beneath: each transparent cell over a drawn one
// mixed a quarter of the way to what that kind would make of it, before marker and grid.
Bitmap referenceWithUnder(const Document& doc, const Document& under, const CanvasView& view) {
    const BuiltinBitmaps& bm = builtins();
    const int s = view.cellSize;
    Bitmap out(Canvas::kDefaultShown, Canvas::kDefaultShown);
    blit(out, 0, 0, bm.background, 0, 0, 704, 704, RasterOp::Copy);
    for (int c = 0; c < 32; ++c)
        for (int r = 0; r < 32; ++r) {
            blit(out, s * c, s * r, *bm.byNumber(cellKindInfo(doc.cell(c, r)).bitmap), 0, 0, s, s,
                 RasterOp::Copy);
            const CellKind beneath = under.cell(c, r);
            if (doc.cell(c, r) != CellKind::Transparent || beneath == CellKind::Transparent)
                continue;
            for (int y = s * r; y < s * r + s; ++y)
                for (int x = s * c; x < s * c + s; ++x) {
                    const std::uint32_t p = out.at(x, y), t = screenPixel(beneath, p);
                    const auto mix = [&](int shift) {
                        return static_cast<int>((3 * (p >> shift & 255) + (t >> shift & 255)) / 4);
                    };
                    out.at(x, y) = rgb(mix(16), mix(8), mix(0));
                }
        }
    markHotspotAndGrid(out, doc, view, bm);
    return out;
}

struct UnderCase {
    const char* name;
    int cellSize;
    bool grid;
};
void PrintTo(const UnderCase& t, std::ostream* os) { *os << t.name; }

class Beneath : public ::testing::TestWithParam<UnderCase> {};

// One canvas: exact, then with a frame beneath, then after changes of both, then exact again;
// each time the whole picture agrees with the reference and the rest kept what it showed.
TEST_P(Beneath, ShowsTheFrameBeneathFaintlyAndGoesAwayExactly) {
    const UnderCase& t = GetParam();
    const CanvasView view{t.cellSize, t.grid};
    Document doc = randomDocument(11, {4, 4});
    Document under = randomDocument(12, {4, 4});
    // The hotspot's cell transparent over black, so the marker lies over a faint cell.
    doc.setCell(4, 4, CellKind::Transparent);
    under.setCell(4, 4, CellKind::Black);
    Canvas canvas(builtins());
    canvas.frame(doc, view);
    ASSERT_TRUE(sameBackbuf(canvas.backbuf(), referenceFrame(doc, view)));

    const auto step = [&](const Document* beneath, const Bitmap& want) {
        const Bitmap before = canvas.backbuf();
        const PixelRect changed = canvas.frame(doc, view, beneath);
        if (!sameBackbuf(canvas.backbuf(), want)) return sameBackbuf(canvas.backbuf(), want);
        for (int y = 0; y < Canvas::kDefaultShown; ++y)
            for (int x = 0; x < Canvas::kDefaultShown; ++x)
                if (changed.intersected({x, y, 1, 1}).empty() &&
                    canvas.backbuf().at(x, y) != before.at(x, y))
                    return ::testing::AssertionFailure()
                           << "(" << x << ", " << y << ") changed outside the report";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(step(&under, referenceWithUnder(doc, under, view)));
    under.setCell(0, 0, CellKind::White);
    doc.setCell(0, 0, CellKind::Transparent);
    doc.setCell(9, 9, CellKind::Black);
    EXPECT_TRUE(step(&under, referenceWithUnder(doc, under, view)));
    under = randomDocument(13, {4, 4});
    EXPECT_TRUE(step(&under, referenceWithUnder(doc, under, view))) << "another frame beneath";
    EXPECT_TRUE(step(nullptr, referenceFrame(doc, view))) << "off again: exact";
}

INSTANTIATE_TEST_SUITE_P(Views, Beneath,
                         ::testing::Values(UnderCase{"Size22Grid", 22, true},
                                           UnderCase{"Size22NoGrid", 22, false},
                                           UnderCase{"Size8Grid", 8, true},
                                           UnderCase{"Size7", 7, true},
                                           UnderCase{"Size1", 1, false}),
                         [](const auto& info) { return info.param.name; });

TEST(Beneath, EachKindBeneathGivesItsOwnFaintColour) {
    Document doc, under;
    under.setCell(0, 0, CellKind::Black);
    under.setCell(1, 0, CellKind::White);
    under.setCell(2, 0, CellKind::Inverse);
    Canvas canvas(builtins());
    canvas.frame(doc, {22, false}, &under);
    const int middle = 11;
    EXPECT_EQ(canvas.backbuf().at(middle, middle), rgb(191, 0, 0));
    EXPECT_EQ(canvas.backbuf().at(22 + middle, middle), rgb(255, 63, 63));
    EXPECT_EQ(canvas.backbuf().at(44 + middle, middle), rgb(191, 63, 63));
    EXPECT_EQ(canvas.backbuf().at(66 + middle, middle), kRed) << "nothing beneath";
}

// The program wraps its built-in pixels where they lie: every way of drawing reads them and
// none copies them, and the picture is the one drawn from bitmaps of their own.
TEST(WrappedBitmaps, AreDrawnFromWithoutACopy) {
    BuiltinBitmaps wrapped;
    for (const BuiltinBitmapInfo& info : kBuiltinBitmaps) {
        const Bitmap& own = *builtins().byNumber(info.number);
        info.member(wrapped) = Bitmap::wrapping(own.width, own.height, own.pixels.data());
    }
    Canvas canvas(wrapped);
    Canvas owning(builtins());
    Document doc = randomDocument(5, {3, 4});
    Document under = randomDocument(6, {});
    for (const auto& [shown, s, grid] :
         {std::tuple{704, 22, true}, std::tuple{704, 22, false}, std::tuple{704, 8, true},
          std::tuple{704, 7, true}, std::tuple{1000, 30, true}, std::tuple{500, 15, false}}) {
        if (canvas.shown() != shown) {
            canvas.setShown(shown);
            owning.setShown(shown);
        }
        doc.setCell(s, 31 - s, CellKind::Inverse);
        canvas.frame(doc, {s, grid}, &under);
        owning.frame(doc, {s, grid}, &under);
        EXPECT_TRUE(canvas.backbuf().pixels == owning.backbuf().pixels) << shown << " " << s;
    }
    for (const BuiltinBitmapInfo& info : kBuiltinBitmaps)
        EXPECT_TRUE(canvas.bitmaps().byNumber(info.number)->pixels.wraps()) << info.number;
}

}  // namespace
}  // namespace curedit
