// The preview window's work against the main canvas frame at cell size 22 with the grid,
// measured in the same run: redrawing all the actual-size previews after a change, one
// pointer move in the try-on area, and for an animation of 64 frames the canvas going to the
// next frame and one tick of the preview playing it. Each ends as one line, its time as a
// ratio of the frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/bench/ratioreporter.h"
#include "core/canvas.h"
#include "core/preview.h"
#include "core/tests/bmpfile.h"

namespace {

using namespace curedit;

BuiltinBitmaps builtins() {
    BuiltinBitmaps bitmaps;
    if (std::string error; !testing::loadBuiltinBitmaps(bitmaps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    return bitmaps;
}

// All four kinds, scattered, hotspot in the middle.
Document randomDocument(unsigned seed) {
    std::mt19937 rng(seed);
    Document d;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            d.setCell(column, row, kCellKinds[rng() % 4].kind);
    return d;
}

// Every cell of another kind than in document.
Document everyCellChanged(Document document) {
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            const auto kind = static_cast<int>(document.cell(column, row));
            document.setCell(column, row, static_cast<CellKind>((kind + 1) % 4));
        }
    return document;
}

// The main frame as the editor draws it after every change: cell size 22, grid on. compose
// is the one place that knows how the canvas is asked for a frame.
struct MainFrame {
    Document document;

    explicit MainFrame(const Document& drawing) : document(drawing) {}
    void compose(Canvas& canvas) const { canvas.compose(document, CanvasView{22, true}); }
};

void frameCase(benchmark::State& state) {
    Canvas canvas(builtins());
    const MainFrame frame(randomDocument(1));
    for (auto _ : state) {
        frame.compose(canvas);  // unconditionally, as after a change
        benchmark::DoNotOptimize(canvas.backbuf().pixels.data());
        benchmark::ClobberMemory();
    }
}

// The window's table: the backgrounds at 1x, 2x and 3x. The line of text comes from the UI;
// noise stands in for it, the dearest case: no two of its rows are alike.
std::vector<PreviewRow> previewTable() {
    std::vector<PreviewRow> table;
    for (int scale = 1; scale <= 3; ++scale) {
        const int size = kCursorSize * scale;
        std::vector<Bitmap> backgrounds;
        for (BackgroundKind kind :
             {BackgroundKind::White, BackgroundKind::Black, BackgroundKind::Grey,
              BackgroundKind::Checker, BackgroundKind::Gradient})
            backgrounds.push_back(makeBackground(kind, size, size));
        Bitmap text(size, size);
        std::mt19937 rng(static_cast<unsigned>(scale));
        for (auto& pixel : text.pixels) pixel = 0xFF000000u | (rng() & 0xFFFFFFu);
        backgrounds.push_back(std::move(text));
        table.emplace_back(scale, std::move(backgrounds));
    }
    return table;
}

// Each iteration is one change shown in every preview: from a to b, then back.
void previewsCase(benchmark::State& state, const Document& a, const Document& b) {
    std::vector<PreviewRow> table = previewTable();
    for (PreviewRow& row : table) row.setDocument(a);
    bool atA = true;
    for (auto _ : state) {
        const Document& next = atA ? b : a;
        for (PreviewRow& row : table) benchmark::DoNotOptimize(row.setDocument(next));
        atA = !atA;
        benchmark::ClobberMemory();
    }
}

void oneCellCase(benchmark::State& state) {
    const Document a = randomDocument(2);
    Document b = a;
    b.setCell(9, 20, a.cell(9, 20) == CellKind::Black ? CellKind::White : CellKind::Black);
    previewsCase(state, a, b);
}

void wholeDrawingCase(benchmark::State& state) {
    const Document a = randomDocument(3);
    previewsCase(state, a, everyCellChanged(a));
}

// The least any redraw of every preview costs: each background copied into its picture.
void copyCase(benchmark::State& state) {
    const std::vector<PreviewRow> table = previewTable();
    std::vector<Bitmap> pictures;
    for (const PreviewRow& row : table)
        for (std::size_t i = 0; i < row.size(); ++i) pictures.push_back(row.picture(i));
    for (auto _ : state) {
        std::size_t next = 0;
        for (const PreviewRow& row : table)
            for (std::size_t i = 0; i < row.size(); ++i) {
                const Bitmap& from = row.picture(i);
                std::memcpy(pictures[next++].pixels.data(), from.pixels.data(),
                            from.pixels.size() * sizeof(std::uint32_t));
            }
        benchmark::ClobberMemory();
    }
}

// A busy cursor of 64 frames as themes draw them: one drawing with a spinner of 12 x 12 cells
// whose dark quarter goes round a cell further every frame, each frame shown 1/60 s.
Cursor spinner() {
    const Document base = randomDocument(5);
    std::vector<Frame> frames;
    for (int f = 0; f < 64; ++f) {
        Document d = base;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const int around = (x + y + f) % 12;
                d.setCell(10 + x, 10 + y, around < 3 ? CellKind::Black : CellKind::White);
            }
        frames.push_back(Frame{d, 20});
    }
    return Cursor(std::move(frames));
}

// Going to the next frame of the animation: the canvas shows it, the frame before beneath.
void frameSwitchCase(benchmark::State& state) {
    const Cursor cursor = spinner();
    Canvas canvas(builtins());
    const CanvasView view{22, true};
    canvas.compose(cursor.frame(0).document, view);
    std::size_t at = 0;
    for (auto _ : state) {
        const std::size_t next = (at + 1) % cursor.frameCount();
        benchmark::DoNotOptimize(
            canvas.frame(cursor.frame(next).document, view, &cursor.frame(at).document));
        at = next;
        benchmark::ClobberMemory();
    }
}

// One tick of the preview's animation: the frame due, shown in every picture of the table
// and in the try-on area.
void previewTickCase(benchmark::State& state) {
    const Cursor cursor = spinner();
    std::vector<PreviewRow> table = previewTable();
    TryOnArea area(makeBackground(BackgroundKind::Gradient, 96 * 6, 128));
    area.moveTo(200, 60);
    std::int64_t ms = 0;
    for (auto _ : state) {
        ms += 17;  // a frame of 1/60 s later
        const Document& due = cursor.frame(animationAt(cursor, ms).frame).document;
        for (PreviewRow& row : table) benchmark::DoNotOptimize(row.setDocument(due));
        benchmark::DoNotOptimize(area.setDocument(due));
        benchmark::ClobberMemory();
    }
}

// The window's try-on area: the six backgrounds side by side, 96 x 128 pixels each. The
// pointer walks across it a few pixels a move, over every background and its edges.
void tryOnMoveCase(benchmark::State& state) {
    constexpr int kStrip = 96, kHeight = 128, kStrips = 6;
    Bitmap background(kStrip * kStrips, kHeight);
    const Bitmap gradient = makeBackground(BackgroundKind::Gradient, kStrip, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kStrip * kStrips; ++x)
            background.at(x, y) = x / kStrip == 4 ? gradient.at(x % kStrip, y) : rgb(x, y, x ^ y);
    TryOnArea area(background);
    area.setDocument(randomDocument(4));
    int x = 0, y = 0;
    for (auto _ : state) {
        x = (x + 7) % background.width;
        y = (y + 3) % background.height;
        benchmark::DoNotOptimize(area.moveTo(x, y));
        benchmark::ClobberMemory();
    }
}

struct Limit {
    const char* name;
    double ratio;  // at most this many frames
};
constexpr Limit kLimits[] = {{"previews/one_cell", 0.25},
                             {"previews/whole_drawing", 0.25},
                             {"tryon/move", 0.05},
                             {"animation/frame_switch", 1.0},
                             {"animation/preview_tick", 0.25}};
constexpr const char* kFrame = "frame/22_grid";
constexpr const char* kCopy = "copy/previews";

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark(kFrame, frameCase);
    benchmark::RegisterBenchmark(kCopy, copyCase);
    benchmark::RegisterBenchmark(kLimits[0].name, oneCellCase);
    benchmark::RegisterBenchmark(kLimits[1].name, wholeDrawingCase);
    benchmark::RegisterBenchmark(kLimits[2].name, tryOnMoveCase);
    benchmark::RegisterBenchmark(kLimits[3].name, frameSwitchCase);
    benchmark::RegisterBenchmark(kLimits[4].name, previewTickCase);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& times = reporter.nanoseconds;
    const auto frame = times.find(kFrame);
    if (frame == times.end()) return 0;  // the frame was filtered out
    std::printf("\n%s: %.0f ns\n", kFrame, frame->second);
    if (const auto copy = times.find(kCopy); copy != times.end())
        std::printf("%s: %.0f ns, %.4f x frame\n", kCopy, copy->second,
                    copy->second / frame->second);
    for (const Limit& limit : kLimits) {
        const auto found = times.find(limit.name);
        if (found == times.end()) continue;
        const double ratio = found->second / frame->second;
        std::printf("%s: %.0f ns, %.4f x frame (limit %.2f: %s)\n", limit.name, found->second,
                    ratio, limit.ratio, ratio <= limit.ratio ? "within" : "OVER");
    }
    return 0;
}
