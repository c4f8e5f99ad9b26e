// One frame of the canvas, as the editor composes it, next to the same frame drawn block by
// block with QPainter raster operations and next to one plain copy of the 704 x 704 square.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "canvas.h"
#include "editorstate.h"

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

Bitmap toBitmap(const QImage& image) {
    Bitmap b(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(&b.at(0, y), image.constScanLine(y), sizeof(std::uint32_t) * image.width());
    return b;
}

// The bitmaps both ways: as QImages for the QPainter frame, as Bitmaps for the canvas.
struct Bitmaps {
    QImage images[202];
    BuiltinBitmaps builtins;
    Bitmaps() {
        for (int n : BuiltinBitmaps::kNumbers) {
            images[n] = loadImage(n);
            *builtins.byNumber(n) = toBitmap(images[n]);
        }
    }
};

const Bitmaps& bitmaps() {
    static const Bitmaps b;
    return b;
}

// A drawing with all four kinds, hotspot in the middle.
EditorState benchState(int csize, bool grid) {
    EditorState st = startUp();
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int c = 1; c <= kGridMax; ++c)
        for (int r = 1; r <= kGridMax; ++r) setCell(st, c, r, kCellKinds[kind(rng)].kind);
    st.csize = csize;
    st.setb = grid;
    return st;
}

// The frame as a Qt programmer would write it: one drawImage per block transfer, with the
// raster operation as the composition mode.
void qpainterFrame(QImage& backbuf, const EditorState& st) {
    const Bitmaps& bm = bitmaps();
    const int s = st.csize;
    const QRect cell(0, 0, s, s);
    QPainter p(&backbuf);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), bm.images[5], QRect(0, 0, 704, 704));
    for (int c = 1; c <= kGridMax; ++c)
        for (int r = 1; r <= kGridMax; ++r)
            p.drawImage(QPoint(s * (c - 1), s * (r - 1)), bm.images[st.cellpic[c][r]], cell);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(QPoint(s * st.hotx, s * st.hoty), bm.images[101], cell);
    p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    p.drawImage(QPoint(s * st.hotx, s * st.hoty), bm.images[100], cell);
    if (s >= 8 && st.setb) {
        for (int c = 1; c <= kGridMax; ++c)
            for (int r = 1; r <= kGridMax; ++r) {
                const QPoint at(s * (c - 1), s * (r - 1));
                p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
                p.drawImage(at, bm.images[201], cell);
                p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
                p.drawImage(at, bm.images[200], cell);
            }
    }
}

// Both ways must give the same picture, or the comparison means nothing.
bool samePicture(const EditorState& st) {
    Canvas canvas(bitmaps().builtins);
    canvas.compose(st);
    QImage q(Canvas::kWidth, Canvas::kHeight, QImage::Format_RGB32);
    q.fill(Qt::black);
    qpainterFrame(q, st);
    for (int y = 0; y < Canvas::kShown; ++y)
        if (std::memcmp(q.constScanLine(y), &canvas.backbuf().pixels[y * Canvas::kWidth],
                        Canvas::kShown * sizeof(std::uint32_t)) != 0)
            return false;
    return true;
}

void frameCase(benchmark::State& state, int csize, bool grid) {
    const EditorState st = benchState(csize, grid);
    if (!samePicture(st)) {
        state.SkipWithError("the canvas and QPainter pictures differ");
        return;
    }
    Canvas canvas(bitmaps().builtins);
    for (auto _ : state) {
        canvas.compose(st);  // unconditionally: frame would skip an unchanged state
        benchmark::DoNotOptimize(canvas.backbuf().pixels.data());
        benchmark::ClobberMemory();
    }
}

void qpainterCase(benchmark::State& state, int csize, bool grid) {
    const EditorState st = benchState(csize, grid);
    QImage backbuf(Canvas::kWidth, Canvas::kHeight, QImage::Format_RGB32);
    backbuf.fill(Qt::black);
    for (auto _ : state) {
        qpainterFrame(backbuf, st);
        benchmark::DoNotOptimize(backbuf.constBits());
        benchmark::ClobberMemory();
    }
}

// The memory limit: one plain copy of the 704 x 704 square into a canvas-wide buffer.
void copyCase(benchmark::State& state) {
    const Bitmap& from = bitmaps().builtins.background;
    Bitmap to(Canvas::kWidth, Canvas::kHeight);
    for (auto _ : state) {
        for (int y = 0; y < Canvas::kShown; ++y)
            std::memcpy(&to.at(0, y), &from.pixels[static_cast<std::size_t>(y) * from.width],
                        Canvas::kShown * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.pixels.data());
        benchmark::ClobberMemory();
    }
}

struct Case {
    const char* name;
    int csize;
    bool grid;
};
constexpr Case kCases[] = {
    {"22_grid", 22, true}, {"22_nogrid", 22, false}, {"8_grid", 8, true}, {"7", 7, true}};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("copy/704x704", copyCase);
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("frame/") + c.name).c_str(), frameCase, c.csize,
                                     c.grid);
        benchmark::RegisterBenchmark((std::string("qpainter/") + c.name).c_str(), qpainterCase,
                                     c.csize, c.grid);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
