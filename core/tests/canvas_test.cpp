#include "canvas.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "bmpfile.h"
#include "editorstate.h"

namespace curedit {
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

// The composition written the plain way, one block transfer after another.
// Drawn over start: a background smaller than the square leaves some of the last picture.
Bitmap referenceFrame(const EditorState& st, const BuiltinBitmaps& bm = builtins(),
                      Bitmap out = Bitmap(Canvas::kWidth, Canvas::kHeight)) {
    const int s = st.csize;
    blit(out, 0, 0, bm.background, 0, 0, 704, 704, RasterOp::Copy);
    for (int c = 1; c <= 32; ++c)
        for (int r = 1; r <= 32; ++r)
            if (const Bitmap* pic = bm.byNumber(st.cellpic[c][r]))
                blit(out, s * (c - 1), s * (r - 1), *pic, 0, 0, s, s, RasterOp::Copy);
    blit(out, s * st.hotx, s * st.hoty, bm.markerMask, 0, 0, s, s, RasterOp::And);
    blit(out, s * st.hotx, s * st.hoty, bm.marker, 0, 0, s, s, RasterOp::Or);
    if (s >= 8 && st.setb)
        for (int c = 1; c <= 32; ++c)
            for (int r = 1; r <= 32; ++r) {
                blit(out, s * (c - 1), s * (r - 1), bm.frameMask, 0, 0, s, s, RasterOp::And);
                blit(out, s * (c - 1), s * (r - 1), bm.frameImage, 0, 0, s, s, RasterOp::Or);
            }
    return out;
}

// The shown 704 x 704 squares agree, or where they first differ.
::testing::AssertionResult sameShownSquare(const Bitmap& got, const Bitmap& want) {
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < Canvas::kShown; ++y)
        for (int x = 0; x < Canvas::kShown; ++x)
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

enum class Drawing { Transparent, Random, Unusual };

// Every cell, index 0 included, gets a random kind; index 0 must not show.
void drawRandom(EditorState& st, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int c = 0; c <= 32; ++c)
        for (int r = 0; r <= 32; ++r) setCell(st, c, r, kCellKinds[kind(rng)].kind);
}

// Cells holding no bitmap, or a built-in bitmap that is not a cell bitmap, or a number that
// is none: the composition must still be the blit-by-blit one.
void drawUnusual(EditorState& st, unsigned seed) {
    drawRandom(st, seed);
    const std::uint8_t odd[] = {0, 5, 100, 101, 102, 200, 201, 7, 255};
    std::mt19937 rng(seed + 1);
    std::uniform_int_distribution<int> cell(1, 32), pick(0, std::size(odd) - 1);
    for (int i = 0; i < 120; ++i) st.cellpic[cell(rng)][cell(rng)] = odd[pick(rng)];
}

EditorState stateFor(int csize, bool grid, int hotx, int hoty, Drawing drawing) {
    EditorState st = startUp();
    st.csize = csize;
    st.setb = grid;
    st.hotx = hotx;
    st.hoty = hoty;
    const unsigned seed = static_cast<unsigned>(csize * 1000 + hotx * 33 + hoty);
    if (drawing == Drawing::Random) drawRandom(st, seed);
    if (drawing == Drawing::Unusual) drawUnusual(st, seed);
    return st;
}

struct FrameCase {
    int csize;
    bool grid;
    int hotx, hoty;
    Drawing drawing;
    std::string name() const {
        static const char* const drawings[] = {"transparent", "random", "unusual"};
        std::ostringstream os;
        os << "csize" << csize << (grid ? "_grid" : "_nogrid") << "_hot" << hotx << "_" << hoty
           << "_" << drawings[static_cast<int>(drawing)];
        return os.str();
    }
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name(); }

std::vector<FrameCase> allFrameCases() {
    std::vector<FrameCase> cases;
    const int hot[] = {0, 15, 31};
    for (int s = 1; s <= 22; ++s)
        for (bool grid : {true, false})
            for (int h : hot)
                for (Drawing d : {Drawing::Transparent, Drawing::Random, Drawing::Unusual})
                    cases.push_back({s, grid, h, h, d});
    // A hotspot off the diagonal, so that swapped coordinates would show.
    for (int s : {8, 13, 22}) cases.push_back({s, true, 3, 28, Drawing::Random});
    return cases;
}

class Composition : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Composition, EqualsBlitByBlitOverTheWholeShownSquare) {
    const FrameCase& fc = GetParam();
    const EditorState st = stateFor(fc.csize, fc.grid, fc.hotx, fc.hoty, fc.drawing);
    Canvas canvas(builtins());
    ASSERT_TRUE(canvas.frame(st));
    EXPECT_TRUE(sameShownSquare(canvas.backbuf(), referenceFrame(st)));
}

INSTANTIATE_TEST_SUITE_P(States, Composition, ::testing::ValuesIn(allFrameCases()),
                         [](const auto& info) { return info.param.name(); });

// One canvas through a run of changes, so that anything it keeps between frames (prepared
// pieces, the last inputs) is shown to follow every change.
TEST(Composition, OneCanvasFollowsEveryChange) {
    Canvas canvas(builtins());
    EditorState st = startUp();
    drawRandom(st, 7);
    const int sizes[] = {22, 1, 8, 7, 22, 13, 13, 9, 22};
    int step = 0;
    for (int s : sizes) {
        for (bool grid : {true, false, true}) {
            st.csize = s;
            st.setb = grid;
            st.hotx = (step * 5) % 32;
            st.hoty = (step * 11) % 32;
            setCell(st, 1 + step % 32, 1 + (step * 3) % 32, kCellKinds[step % 4].kind);
            ++step;
            canvas.frame(st);
            ASSERT_TRUE(sameShownSquare(canvas.backbuf(), referenceFrame(st)))
                << "csize " << s << " grid " << grid << " step " << step;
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
    // Rows that repeat within a cell, as in the real bitmaps, but different per cell kind.
    for (int n = 0; n < 4; ++n)
        for (int y = 2 + n; y < cellSize; y += 3)
            for (int x = 0; x < cellSize; ++x) bm.cell[n].at(x, y) = bm.cell[n].at(x, y - 1);
    return bm;
}

struct NoiseCase {
    const char* name;
    int cellSize, backgroundSize, frameSize;
};
void PrintTo(const NoiseCase& c, std::ostream* os) { *os << c.name; }

class CompositionOfAnyBitmaps : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(CompositionOfAnyBitmaps, EqualsBlitByBlit) {
    const NoiseCase& nc = GetParam();
    const BuiltinBitmaps bm = noiseBitmaps(11, nc.cellSize, nc.backgroundSize, nc.frameSize);
    Canvas canvas(bm);
    for (int s = 1; s <= 22; ++s)
        for (bool grid : {true, false})
            for (Drawing d : {Drawing::Random, Drawing::Unusual}) {
                const EditorState st = stateFor(s, grid, s % 32, (s * 7) % 32, d);
                const Bitmap before = canvas.backbuf();
                canvas.frame(st);
                ASSERT_TRUE(sameShownSquare(canvas.backbuf(), referenceFrame(st, bm, before)))
                    << "csize " << s << " grid " << grid;
            }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CompositionOfAnyBitmaps,
                         ::testing::Values(NoiseCase{"built_in_sizes", 22, 704, 30},
                                           NoiseCase{"larger", 40, 800, 40},
                                           NoiseCase{"small_cells", 12, 704, 30},
                                           NoiseCase{"small_background", 22, 500, 30},
                                           NoiseCase{"small_frame", 22, 704, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Composition, PixelsOutsideTheShownSquareAreNeverDrawn) {
    Canvas canvas(builtins());
    EditorState st = startUp();
    drawRandom(st, 3);
    canvas.frame(st);
    const Bitmap& b = canvas.backbuf();
    for (int y = 0; y < Canvas::kHeight; ++y) {
        for (int x = 0; x < Canvas::kWidth; ++x) {
            if (x < 704 && y < 704) continue;
            ASSERT_EQ(b.at(x, y), kBlack) << x << ", " << y;
        }
    }
}

struct EdgeFixture : ::testing::Test {
    Canvas canvas{builtins()};
    EditorState st = startUp();
    const Bitmap& draw() {
        canvas.compose(st);
        return canvas.backbuf();
    }
};

TEST_F(EdgeFixture, AtCellSize22TheCellsFillTheWholeSquare) {
    st.setb = false;
    st.hotx = st.hoty = 31;  // the marker's corner pixel would be red otherwise
    const Bitmap& b = draw();
    int background = 0;
    for (int y = 0; y < 704; ++y)
        for (int x = 0; x < 704; ++x) background += b.at(x, y) == kBackground;
    EXPECT_EQ(background, 0);
    EXPECT_EQ(b.at(0, 0), kRed);
    EXPECT_EQ(b.at(703, 0), kRed);
    EXPECT_EQ(b.at(0, 703), kRed);
    EXPECT_EQ(b.at(703, 703), kBlue);  // bottom-right of the marker on cell (32, 32)
}

TEST_F(EdgeFixture, AtCellSize10TheBackgroundShowsBeyond320) {
    st.csize = 10;
    const Bitmap& b = draw();
    for (int i = 0; i < 704; ++i) {
        ASSERT_EQ(b.at(320, i), kBackground) << i;
        ASSERT_EQ(b.at(i, 320), kBackground) << i;
        ASSERT_EQ(b.at(703, i), kBackground) << i;
        ASSERT_EQ(b.at(i, 703), kBackground) << i;
    }
    EXPECT_EQ(b.at(319, 319), kRed);     // the last pixel of cell (32, 32)
    EXPECT_EQ(b.at(310, 310), kYellow);  // its grid corner
}

int yellowPixels(const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < 704; ++y)
        for (int x = 0; x < 704; ++x) n += b.at(x, y) == kYellow;
    return n;
}

TEST_F(EdgeFixture, Size7HasNoGridLinesAndSize8Has) {
    st.csize = 7;
    EXPECT_EQ(yellowPixels(draw()), 0);
    st.csize = 8;
    const Bitmap& b = draw();
    // Each of the 1024 cells gains a top and a left line: 15 yellow pixels per cell.
    EXPECT_EQ(yellowPixels(b), 1024 * 15);
    EXPECT_EQ(b.at(8, 0), kYellow);
    EXPECT_EQ(b.at(8, 7), kYellow);
    EXPECT_EQ(b.at(9, 1), kRed);
    EXPECT_EQ(b.at(255, 255), kRed);
}

TEST_F(EdgeFixture, WithoutSetbNoGridLinesAtAnySize) {
    st.setb = false;
    st.hotx = st.hoty = 0;
    for (int s = 1; s <= 22; ++s) {
        st.csize = s;
        // The only yellow left is the marker's own, in its top-left s x s pixels.
        int markerYellow = 0;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) markerYellow += builtins().marker.at(x, y) == kYellow;
        const Bitmap& b = draw();
        EXPECT_EQ(yellowPixels(b), markerYellow) << "csize " << s;
        EXPECT_EQ(b.at(s, 0), kRed) << "csize " << s;
    }
}

TEST_F(EdgeFixture, HotspotAtOriginHasTheGridLinesOverItsTopAndLeftEdge) {
    st.hotx = st.hoty = 0;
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

    st.setb = false;
    const Bitmap& plain = draw();
    EXPECT_EQ(plain.at(0, 0), kBlue);
    EXPECT_EQ(plain.at(2, 0), kRed);
    EXPECT_EQ(plain.at(0, 2), kRed);
}

TEST_F(EdgeFixture, MarkerAtCellSize8ShowsOnlyTheStartOfTheDiagonal) {
    st.csize = 8;
    st.setb = false;
    st.hotx = 2;
    st.hoty = 3;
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

// ---- blit ----------------------------------------------------------------------------------

Bitmap numbered(int w, int h, std::uint32_t base) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = 0xFF000000u | (base + (y << 8) + x);
    return b;
}

struct ClipCase {
    const char* name;
    int dx, dy, sx, sy, w, h;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class BlitClipping : public ::testing::TestWithParam<ClipCase> {};

// Against a per-pixel definition: a destination pixel changes exactly when it and its source
// pixel both lie inside their bitmaps and inside the block.
TEST_P(BlitClipping, TouchesOnlyPixelsInsideBothBitmaps) {
    const ClipCase& c = GetParam();
    const Bitmap src = numbered(9, 7, 0x100000);
    Bitmap dst = numbered(12, 10, 0x200000);
    const Bitmap before = dst;
    blit(dst, c.dx, c.dy, src, c.sx, c.sy, c.w, c.h, RasterOp::Copy);
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x) {
            const int u = x - c.dx, v = y - c.dy;  // position inside the block
            const int sx = c.sx + u, sy = c.sy + v;
            const bool inside = u >= 0 && v >= 0 && u < c.w && v < c.h && sx >= 0 && sy >= 0 &&
                                sx < src.width && sy < src.height;
            ASSERT_EQ(dst.at(x, y), inside ? src.at(sx, sy) : before.at(x, y))
                << "(" << x << ", " << y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlitClipping,
    ::testing::Values(ClipCase{"inside", 2, 3, 1, 1, 4, 3},
                      ClipCase{"whole_source", 0, 0, 0, 0, 9, 7},
                      ClipCase{"past_destination_right_bottom", 8, 7, 0, 0, 9, 7},
                      ClipCase{"left_of_destination", -3, 2, 0, 0, 6, 4},
                      ClipCase{"above_destination", 1, -5, 0, 0, 6, 7},
                      ClipCase{"source_corner_negative", 4, 4, -2, -1, 6, 5},
                      ClipCase{"past_source", 0, 0, 5, 4, 9, 9},
                      ClipCase{"wholly_outside_destination", 12, 0, 0, 0, 5, 5},
                      ClipCase{"wholly_outside_source", 0, 0, 9, 0, 5, 5},
                      ClipCase{"empty", 1, 1, 0, 0, 0, 5},
                      ClipCase{"negative_size", 1, 1, 0, 0, -3, 5},
                      ClipCase{"larger_than_both", -20, -20, -20, -20, 100, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Blit, CopyAndAndOrWorkPerChannel) {
    Bitmap src(2, 1);
    src.at(0, 0) = rgb(0xF0, 0x0F, 0x5A);
    src.at(1, 0) = rgb(0x00, 0xFF, 0x81);
    const Bitmap start = [] {
        Bitmap d(2, 1);
        d.at(0, 0) = rgb(0x3C, 0x3C, 0xA5);
        d.at(1, 0) = rgb(0xE0, 0x10, 0x18);
        return d;
    }();
    Bitmap copy = start, andDst = start, orDst = start;
    blit(copy, 0, 0, src, 0, 0, 2, 1, RasterOp::Copy);
    blit(andDst, 0, 0, src, 0, 0, 2, 1, RasterOp::And);
    blit(orDst, 0, 0, src, 0, 0, 2, 1, RasterOp::Or);
    EXPECT_EQ(copy.at(0, 0), rgb(0xF0, 0x0F, 0x5A));
    EXPECT_EQ(copy.at(1, 0), rgb(0x00, 0xFF, 0x81));
    EXPECT_EQ(andDst.at(0, 0), rgb(0x30, 0x0C, 0x00));
    EXPECT_EQ(andDst.at(1, 0), rgb(0x00, 0x10, 0x00));
    EXPECT_EQ(orDst.at(0, 0), rgb(0xFC, 0x3F, 0xFF));
    EXPECT_EQ(orDst.at(1, 0), rgb(0xE0, 0xFF, 0x99));
}

// ---- frame's "nothing changed" ---------------------------------------------------------------

struct ChangeCase {
    const char* name;
    void (*change)(EditorState&);
    bool redraws;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class FrameSkip : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FrameSkip, RedrawsExactlyWhenThePictureDependsOnTheChange) {
    Canvas canvas(builtins());
    EditorState st = startUp();
    EXPECT_TRUE(canvas.frame(st)) << "the first frame always draws";
    EXPECT_FALSE(canvas.frame(st)) << "nothing changed";
    GetParam().change(st);
    EXPECT_EQ(canvas.frame(st), GetParam().redraws);
    EXPECT_FALSE(canvas.frame(st)) << "nothing changed since";
    EXPECT_TRUE(sameShownSquare(canvas.backbuf(), referenceFrame(st)));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameSkip,
    ::testing::Values(
        ChangeCase{"cell", [](EditorState& s) { setCell(s, 4, 9, CellKind::Black); }, true},
        ChangeCase{"last_cell", [](EditorState& s) { setCell(s, 32, 32, CellKind::White); }, true},
        ChangeCase{"csize", [](EditorState& s) { s.csize = 21; }, true},
        ChangeCase{"setb", [](EditorState& s) { s.setb = false; }, true},
        ChangeCase{"hotx", [](EditorState& s) { s.hotx = 16; }, true},
        ChangeCase{"hoty", [](EditorState& s) { s.hoty = 0; }, true},
        ChangeCase{"same_kind_again",
                   [](EditorState& s) { setCell(s, 4, 9, CellKind::Transparent); }, false},
        ChangeCase{"column_0", [](EditorState& s) { setCell(s, 0, 9, CellKind::Black); }, false},
        ChangeCase{"row_0", [](EditorState& s) { setCell(s, 9, 0, CellKind::Black); }, false},
        ChangeCase{"tool_and_pointer",
                   [](EditorState& s) {
                       s.tool = 1;
                       s.mx = 100;
                       s.my = 50;
                       s.mdown = true;
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameSkip, ComposeDrawsEvenWhenNothingChanged) {
    Canvas canvas(builtins());
    EditorState st = startUp();
    canvas.frame(st);
    canvas.compose(st);
    EXPECT_FALSE(canvas.frame(st));
    st.csize = 5;
    canvas.compose(st);
    EXPECT_FALSE(canvas.frame(st)) << "compose already drew this state";
    EXPECT_TRUE(sameShownSquare(canvas.backbuf(), referenceFrame(st)));
}

}  // namespace
}  // namespace curedit
