// One frame of the canvas, as the editor composes it, beside what it is fairly compared with:
//   copy/uncached      one plain copy of the 704 x 704 square from the 2 MiB background,
//                      a source larger than a core's own (L2) cache
//   copy/cached        the same copy from a 22.5 KiB source that stays in the core's cache
//   floor/<case>       the row-replication floor, the least a picture of solid cells on a
//                      solid background needs: per row of cells one pixel row made of the
//                      cells' first tile rows, every other row copied from the row just
//                      written, the rows below the cells likewise from one background row
//   frame/<case>       the canvas's full composition with the built-in cell bitmaps, which
//                      are solid colours, so that their rows repeat
//   frame_gradient/    the same with the four cell bitmaps replaced by gradients: no row of
//   <case>             a cell repeats the one above it
//   qpainter/<case>    the frame drawn block by block with QPainter raster operations
//   qpainter_tiles/    the frame drawn with QPainter from pre-composed tiles (cell and grid
//   <case>             frame), one drawImage per cell, as the canvas composes it
//   one_cell/22_grid   frame after one setCell, at cell size 22 with the grid
//   shape_move/<shape> one pointer move while a shape is dragged (the session redraws the
//                      shape over the drawing as it was at the press) and the frame that
//                      shows it, at cell size 22 with the grid; the end moves by one cell
//                      back and forth along one axis, as the pointer's events cross cells
//                      (events within a cell change nothing and cost next to nothing)
//   fill/whole_grid    a fill that repaints every cell of the grid
// for every case: cell size 22 with and without the grid, 8 with the grid, 7.
// Every copy is the C library's memcpy, as in the canvas. No Qt widget takes part; QImage
// and QPainter draw off-screen.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/document.h"
#include "core/session.h"
#include "core/shapes.h"

namespace {

using namespace curedit;

QImage loadImage(int number) {
    const std::string path =
        std::string(CUREDIT_RES_DIR) + "/bitmap" + std::to_string(number) + ".bmp";
    QImage image(QString::fromStdString(path));
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// Pixel (x, y) of b, followed by the rest of its row.
const std::uint32_t* pixelsAt(const Bitmap& b, int x, int y) {
    return &b.pixels[static_cast<std::size_t>(y) * b.width + x];
}

Bitmap toBitmap(const QImage& image) {
    Bitmap b(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(&b.at(0, y), image.constScanLine(y), sizeof(std::uint32_t) * image.width());
    return b;
}

// A 22 x 22 cell bitmap that changes along both axes, different for each cell bitmap n.
QImage gradient(int n) {
    QImage image(22, 22, QImage::Format_RGB32);
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x)
            image.setPixel(x, y, rgb(40 * n + 4 * x, 11 * y, 30 * n + 2 * (x + y)));
    return image;
}

// The bitmaps both ways: as QImages for the QPainter frames, as Bitmaps for the canvas.
struct Bitmaps {
    QImage images[202];
    BuiltinBitmaps builtins;
    explicit Bitmaps(bool gradients) {
        for (const BuiltinBitmapInfo& info : kBuiltinBitmaps) {
            const int n = info.number;
            images[n] = gradients && n <= 4 ? gradient(n) : loadImage(n);
            info.member(builtins) = toBitmap(images[n]);
        }
    }
};

const Bitmaps& solid() {
    static const Bitmaps b(false);
    return b;
}

const Bitmaps& gradients() {
    static const Bitmaps b(true);
    return b;
}

const QImage& cellImage(const Bitmaps& bm, CellKind kind) {
    return bm.images[cellKindInfo(kind).bitmap];
}

// A drawing with all four kinds, hotspot in the middle.
Document benchDocument() {
    Document doc;
    std::mt19937 rng(2024);
    std::uniform_int_distribution<std::size_t> kind(0, 3);
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r) doc.setCell(c, r, kCellKinds[kind(rng)].kind);
    return doc;
}

// The hotspot's cell as the blit-by-blit order draws it, after its cell bitmap.
void drawMarkerAndFrame(QPainter& p, const Bitmaps& bm, QPoint at, const CanvasView& view) {
    const QRect cell(0, 0, view.cellSize, view.cellSize);
    const int o = markerOffset(view.cellSize);
    const QRect marker(o, o, view.cellSize, view.cellSize);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(at, bm.images[101], marker);
    p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    p.drawImage(at, bm.images[100], marker);
    if (view.showsGrid()) {
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(at, bm.images[201], cell);
        p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        p.drawImage(at, bm.images[200], cell);
    }
}

// The frame as a Qt programmer would write it: one drawImage per block transfer, with the
// raster operation as the composition mode.
void qpainterFrame(QImage& backbuf, const Bitmaps& bm, const Document& doc,
                   const CanvasView& view) {
    const int s = view.cellSize;
    const QRect cell(0, 0, s, s);
    QPainter p(&backbuf);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), bm.images[5], QRect(0, 0, 704, 704));
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r)
            p.drawImage(QPoint(s * c, s * r), cellImage(bm, doc.cell(c, r)), cell);
    const Hotspot h = doc.hotspot();
    const int o = markerOffset(s);
    const QRect marker(o, o, s, s);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(QPoint(s * h.x, s * h.y), bm.images[101], marker);
    p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    p.drawImage(QPoint(s * h.x, s * h.y), bm.images[100], marker);
    if (view.showsGrid()) {
        for (int c = 0; c < kCursorSize; ++c)
            for (int r = 0; r < kCursorSize; ++r) {
                const QPoint at(s * c, s * r);
                p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
                p.drawImage(at, bm.images[201], cell);
                p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
                p.drawImage(at, bm.images[200], cell);
            }
    }
}

// Each cell kind's bitmap with the grid frame already drawn over it when the grid shows.
struct QtTiles {
    QImage tile[5];  // by cell bitmap number
    QtTiles(const Bitmaps& bm, const CanvasView& view) {
        const int s = view.cellSize;
        for (int n = 1; n <= 4; ++n) {
            tile[n] = QImage(s, s, QImage::Format_RGB32);
            QPainter p(&tile[n]);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(QPoint(0, 0), bm.images[n], QRect(0, 0, s, s));
            if (view.showsGrid()) {
                p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
                p.drawImage(QPoint(0, 0), bm.images[201], QRect(0, 0, s, s));
                p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
                p.drawImage(QPoint(0, 0), bm.images[200], QRect(0, 0, s, s));
            }
        }
    }
};

// The frame with QPainter the way the canvas does it: the background only around the cells,
// one pre-composed tile per cell, then the hotspot's cell on its own.
void qpainterTilesFrame(QImage& backbuf, const Bitmaps& bm, const QtTiles& tiles,
                        const Document& doc, const CanvasView& view) {
    const int s = view.cellSize;
    const int covered = kCursorSize * s;
    QPainter p(&backbuf);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (covered < Canvas::kDefaultShown) {
        const QRect right(covered, 0, Canvas::kDefaultShown - covered, covered);
        const QRect below(0, covered, Canvas::kDefaultShown, Canvas::kDefaultShown - covered);
        p.drawImage(right.topLeft(), bm.images[5], right);
        p.drawImage(below.topLeft(), bm.images[5], below);
    }
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r)
            p.drawImage(QPoint(s * c, s * r), tiles.tile[cellKindInfo(doc.cell(c, r)).bitmap]);
    const Hotspot h = doc.hotspot();
    const QPoint at(s * h.x, s * h.y);
    p.drawImage(at, cellImage(bm, doc.cell(h.x, h.y)), QRect(0, 0, s, s));
    drawMarkerAndFrame(p, bm, at, view);
}

// The canvas and a QPainter frame give the same picture, or the comparison means nothing.
bool samePicture(const Bitmaps& bm, const Document& doc, const CanvasView& view,
                 const std::function<void(QImage&)>& draw) {
    Canvas canvas(bm.builtins);
    canvas.compose(doc, view);
    QImage q(Canvas::kDefaultShown, Canvas::kDefaultShown, QImage::Format_RGB32);
    q.fill(Qt::black);
    draw(q);
    for (int y = 0; y < Canvas::kDefaultShown; ++y)
        if (std::memcmp(q.constScanLine(y), pixelsAt(canvas.backbuf(), 0, y),
                        Canvas::kDefaultShown * sizeof(std::uint32_t)) != 0)
            return false;
    return true;
}

void frameCase(benchmark::State& state, const Bitmaps& bm, CanvasView view) {
    const Document doc = benchDocument();
    if (!samePicture(bm, doc, view, [&](QImage& q) { qpainterFrame(q, bm, doc, view); })) {
        state.SkipWithError("the canvas and QPainter pictures differ");
        return;
    }
    Canvas canvas(bm.builtins);
    for (auto _ : state) {
        canvas.compose(doc, view);  // unconditionally: frame would skip an unchanged drawing
        benchmark::DoNotOptimize(canvas.backbuf().pixels.data());
        benchmark::ClobberMemory();
    }
}

void qpainterCase(benchmark::State& state, CanvasView view) {
    const Document doc = benchDocument();
    QImage backbuf(Canvas::kDefaultShown, Canvas::kDefaultShown, QImage::Format_RGB32);
    backbuf.fill(Qt::black);
    for (auto _ : state) {
        qpainterFrame(backbuf, solid(), doc, view);
        benchmark::DoNotOptimize(backbuf.constBits());
        benchmark::ClobberMemory();
    }
}

void qpainterTilesCase(benchmark::State& state, CanvasView view) {
    const Bitmaps& bm = solid();
    const Document doc = benchDocument();
    const QtTiles tiles(bm, view);
    if (!samePicture(bm, doc, view,
                     [&](QImage& q) { qpainterTilesFrame(q, bm, tiles, doc, view); })) {
        state.SkipWithError("the canvas and QPainter tiles pictures differ");
        return;
    }
    QImage backbuf(Canvas::kDefaultShown, Canvas::kDefaultShown, QImage::Format_RGB32);
    backbuf.fill(Qt::black);
    for (auto _ : state) {
        qpainterTilesFrame(backbuf, bm, tiles, doc, view);
        benchmark::DoNotOptimize(backbuf.constBits());
        benchmark::ClobberMemory();
    }
}

// One cell changes before each frame, a different cell each time, always to another kind.
void oneCellCase(benchmark::State& state, CanvasView view) {
    Document doc = benchDocument();
    Canvas canvas(solid().builtins);
    canvas.frame(doc, view);
    int i = 0;
    for (auto _ : state) {
        const int c = i % kCursorSize, r = i / kCursorSize % kCursorSize;
        ++i;
        const auto next = (static_cast<std::size_t>(doc.cell(c, r)) + 1) % kCellKinds.size();
        doc.setCell(c, r, static_cast<CellKind>(next));
        benchmark::DoNotOptimize(canvas.frame(doc, view));
        benchmark::ClobberMemory();
    }
    Canvas fresh(solid().builtins);
    fresh.compose(doc, view);
    for (int y = 0; y < Canvas::kDefaultShown; ++y)
        if (std::memcmp(pixelsAt(fresh.backbuf(), 0, y), pixelsAt(canvas.backbuf(), 0, y),
                        Canvas::kDefaultShown * sizeof(std::uint32_t)) != 0) {
            state.SkipWithError("one-cell frames differ from a full composition");
            return;
        }
}

// A shape dragged from cell (4, 5) with its end going between (24, 20) and (25, 20).
void shapeMoveCase(benchmark::State& state, DrawingTool tool) {
    const CanvasView view{22, true};
    Session session;
    session.change(benchDocument());
    Canvas canvas(solid().builtins);
    const auto at = [&](int cell) { return (cell + 0.5) * view.cellSize; };
    session.press(at(4), at(5), PointerButton::Left, Tool::White, view.cellSize, tool);
    session.move(at(24), at(20), view.cellSize);
    canvas.frame(session.document(), view);
    bool far = false;
    for (auto _ : state) {
        far = !far;
        session.move(at(far ? 25 : 24), at(20), view.cellSize);
        benchmark::DoNotOptimize(canvas.frame(session.document(), view));
        benchmark::ClobberMemory();
    }
    Canvas fresh(solid().builtins);
    fresh.compose(session.document(), view);
    for (int y = 0; y < Canvas::kDefaultShown; ++y)
        if (std::memcmp(pixelsAt(fresh.backbuf(), 0, y), pixelsAt(canvas.backbuf(), 0, y),
                        Canvas::kDefaultShown * sizeof(std::uint32_t)) != 0) {
            state.SkipWithError("the shape's frames differ from a full composition");
            return;
        }
}

// Every cell one kind, filled with another, by turns.
void fillCase(benchmark::State& state) {
    Document doc;
    bool black = false;
    for (auto _ : state) {
        black = !black;
        doc = floodFilled(doc, {16, 16}, black ? CellKind::Black : CellKind::White);
        benchmark::DoNotOptimize(doc);
        benchmark::ClobberMemory();
    }
    if (doc.cell(0, 0) != doc.cell(31, 31) || doc.cell(0, 0) == CellKind::Transparent)
        state.SkipWithError("the fill left cells out");
}

// One row of the shown square in bytes, hidden from the optimiser, so that the copies here
// go through the C library's memcpy as the canvas's do: GCC would copy a constant size
// inline (rep movsq), which takes longer for these rows.
std::size_t shownRowBytes() {
    std::size_t bytes = Canvas::kDefaultShown * sizeof(std::uint32_t);
    benchmark::DoNotOptimize(bytes);
    return bytes;
}

// One plain copy of the 704 x 704 square into a canvas-wide buffer; source row y is row
// y % rows of from.
void copySquare(benchmark::State& state, const Bitmap& from, int rows) {
    const std::size_t rowBytes = shownRowBytes();
    Bitmap to(Canvas::kDefaultShown, Canvas::kDefaultShown);
    for (auto _ : state) {
        for (int y = 0; y < Canvas::kDefaultShown; ++y)
            std::memcpy(&to.at(0, y), pixelsAt(from, 0, y % rows), rowBytes);
        benchmark::DoNotOptimize(to.pixels.data());
        benchmark::ClobberMemory();
    }
}

void uncachedCopyCase(benchmark::State& state) {
    copySquare(state, solid().builtins.background, Canvas::kDefaultShown);
}

void cachedCopyCase(benchmark::State& state) {
    const Bitmap& bg = solid().builtins.background;
    Bitmap from(Canvas::kDefaultShown, 8);  // 22.5 KiB
    for (int y = 0; y < from.height; ++y)
        std::memcpy(&from.at(0, y), pixelsAt(bg, 0, y),
                    Canvas::kDefaultShown * sizeof(std::uint32_t));
    copySquare(state, from, from.height);
}

// The least a frame of solid cells on a solid background can write: each row of cells
// composed once, as one pixel row of the cells' first tile rows with the background beside
// them taken from the row above, and every other pixel row copied from the row just written;
// below the cells one background row, copied down likewise. Only the top row and the first
// row below the cells read the background.
void floorCase(benchmark::State& state, CanvasView view) {
    const Document doc = benchDocument();
    const BuiltinBitmaps& bm = solid().builtins;
    const int s = view.cellSize, covered = kCursorSize * s;
    const std::size_t rowBytes = shownRowBytes();
    const std::size_t pieceBytes = static_cast<std::size_t>(s) * sizeof(std::uint32_t);
    const std::size_t besideBytes = (Canvas::kDefaultShown - covered) * sizeof(std::uint32_t);
    // Each cell's first tile row, looked up before the clock runs.
    std::vector<const std::uint32_t*> piece;
    for (int r = 0; r < kCursorSize; ++r)
        for (int c = 0; c < kCursorSize; ++c)
            piece.push_back(pixelsAt(*bm.byNumber(cellKindInfo(doc.cell(c, r)).bitmap), 0, 0));
    Bitmap to(Canvas::kDefaultShown, Canvas::kDefaultShown);
    for (auto _ : state) {
        for (int r = 0; r < kCursorSize; ++r) {
            std::uint32_t* first = &to.at(0, r * s);
            for (int c = 0; c < kCursorSize; ++c)
                std::memcpy(first + c * s, piece[static_cast<std::size_t>(r * kCursorSize + c)],
                            pieceBytes);
            if (besideBytes > 0)
                std::memcpy(first + covered,
                            r == 0 ? pixelsAt(bm.background, covered, 0)
                                   : first - Canvas::kDefaultShown + covered,
                            besideBytes);
            for (int y = 1; y < s; ++y)
                std::memcpy(first + y * Canvas::kDefaultShown,
                            first + (y - 1) * Canvas::kDefaultShown, rowBytes);
        }
        if (covered < Canvas::kDefaultShown) {
            std::memcpy(&to.at(0, covered), pixelsAt(bm.background, 0, covered), rowBytes);
            for (int y = covered + 1; y < Canvas::kDefaultShown; ++y)
                std::memcpy(&to.at(0, y), &to.at(0, y - 1), rowBytes);
        }
        benchmark::DoNotOptimize(to.pixels.data());
        benchmark::ClobberMemory();
    }
}

struct Case {
    const char* name;
    CanvasView view;
};
constexpr Case kCases[] = {
    {"22_grid", {22, true}}, {"22_nogrid", {22, false}}, {"8_grid", {8, true}}, {"7", {7, true}}};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("copy/uncached", uncachedCopyCase);
    benchmark::RegisterBenchmark("copy/cached", cachedCopyCase);
    for (const Case& c : kCases) {
        const std::string name = std::string("/") + c.name;
        benchmark::RegisterBenchmark(("floor" + name).c_str(), floorCase, c.view);
        benchmark::RegisterBenchmark(("frame" + name).c_str(), frameCase, std::cref(solid()),
                                     c.view);
        benchmark::RegisterBenchmark(("frame_gradient" + name).c_str(), frameCase,
                                     std::cref(gradients()), c.view);
        benchmark::RegisterBenchmark(("qpainter" + name).c_str(), qpainterCase, c.view);
        benchmark::RegisterBenchmark(("qpainter_tiles" + name).c_str(), qpainterTilesCase, c.view);
    }
    benchmark::RegisterBenchmark("one_cell/22_grid", oneCellCase, CanvasView{22, true});
    benchmark::RegisterBenchmark("shape_move/line", shapeMoveCase, DrawingTool::Line);
    benchmark::RegisterBenchmark("shape_move/rectangle", shapeMoveCase, DrawingTool::Rectangle);
    benchmark::RegisterBenchmark("shape_move/ellipse", shapeMoveCase, DrawingTool::Ellipse);
    benchmark::RegisterBenchmark("shape_move/filled_ellipse", shapeMoveCase,
                                 DrawingTool::FilledEllipse);
    benchmark::RegisterBenchmark("fill/whole_grid", fillCase);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
