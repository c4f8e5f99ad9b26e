// Histories filled with 1000 steps each: changes of the whole drawing of a still cursor, as
// the transformations make them; changes of one frame of a 64-frame cursor; and opens, each
// step a whole cursor with the file it belonged to. Reports the bytes each history holds per
// step, next to the size of one unpacked Document; also 1000 shapes and fills dragged through
// the editing session. Ends with the line
//   history: <bytes> bytes a step
// for the dearest of them; then the same changes of one frame of 64 made through the
// editing session, against the limit of 1 KiB a step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/history.h"
#include "core/session.h"

namespace {

using namespace curedit;

constexpr int kSteps = 1000;
constexpr std::size_t kAnimationFrames = 64;

const std::vector<Document>& randomDrawings() {
    static const std::vector<Document> drawings = [] {
        std::mt19937 rng(2024);
        std::uniform_int_distribution<int> kind(0, 3);
        std::uniform_int_distribution<int> coordinate(0, kCursorSize - 1);
        std::vector<Document> all(kSteps);
        for (Document& document : all) {
            for (int row = 0; row < kCursorSize; ++row)
                for (int column = 0; column < kCursorSize; ++column)
                    document.setCell(column, row, kCellKinds[kind(rng)].kind);
            document.setHotspot({coordinate(rng), coordinate(rng)});
        }
        return all;
    }();
    return drawings;
}

enum class Fill { StillChanges, FrameOfAnimation, Opens };

// The bytes a step of 1000 shapes dragged through the session, each tool's in turn, holds;
// a gesture that changed nothing recorded no step and is not counted.
std::size_t shapeStepBytes() {
    Session session;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, kCursorSize * 10.0);
    const DrawingTool tools[] = {
        DrawingTool::Line,    DrawingTool::Rectangle,     DrawingTool::FilledRectangle,
        DrawingTool::Ellipse, DrawingTool::FilledEllipse, DrawingTool::Fill};
    const Tool kinds[] = {Tool::Black, Tool::White, Tool::Inverse, Tool::Transparent};
    std::size_t steps = 0;
    for (int i = 0; i < kSteps; ++i) {
        session.press(at(rng), at(rng), PointerButton::Left, kinds[i % 4], 10, tools[i % 6]);
        session.move(at(rng), at(rng), 10);
        session.move(at(rng), at(rng), 10);
        steps += session.release();
    }
    return session.history().bytes() / std::max<std::size_t>(steps, 1);
}

History filledHistory(Fill fill) {
    History history;
    const std::vector<Document>& drawings = randomDrawings();
    Cursor cursor = fill == Fill::FrameOfAnimation
                        ? Cursor(std::vector<Frame>(kAnimationFrames, Frame{drawings[1]}))
                        : Cursor(drawings[0]);
    FileIdentity file{"/home/someone/cursors/pointer.cur", false};
    for (int i = 0; i < kSteps; ++i) {
        const Document& next = drawings[static_cast<std::size_t>(i)];
        if (fill == Fill::Opens) {
            history.record(Step::ofCursor(StepKind::Open, cursor).withFile(file));
            cursor = Cursor(next);
            file.path = "/home/someone/cursors/pointer-" + std::to_string(i) + ".cur";
        } else {
            const std::size_t frame = static_cast<std::size_t>(i) % cursor.frameCount();
            history.record(Step::ofFrame(StepKind::Transformation, frame, cursor.frame(frame)));
            cursor.frame(frame).document = next;
        }
    }
    return history;
}

void BM_FillHistory(benchmark::State& state, Fill fill) {
    randomDrawings();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const History history = filledHistory(fill);
        bytes = history.bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_step"] = double(bytes) / kSteps;
    state.counters["document_bytes"] = double(sizeof(Document));
}
BENCHMARK_CAPTURE(BM_FillHistory, still, Fill::StillChanges)
    ->Name("history/1000_whole_drawing_changes")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillHistory, animation, Fill::FrameOfAnimation)
    ->Name("history/1000_changes_of_one_frame_of_64")
    ->Unit(benchmark::kMicrosecond);
void BM_ShapeHistory(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = shapeStepBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_step"] = double(bytes);
}
BENCHMARK(BM_ShapeHistory)->Name("history/1000_shapes")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillHistory, opens, Fill::Opens)
    ->Name("history/1000_opens")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::size_t dearest = 0;
    for (Fill fill : {Fill::StillChanges, Fill::FrameOfAnimation, Fill::Opens})
        dearest = std::max(dearest, filledHistory(fill).bytes());
    std::printf("history: %zu bytes a step\n", std::max(dearest / kSteps, shapeStepBytes()));

    // The editor's own way: a session with a 64-frame animation, each change of one frame
    // (going to it first) one step; the open before is left out of the count.
    Session session;
    session.open(Cursor(std::vector<Frame>(kAnimationFrames, Frame{randomDrawings()[1]})),
                 "/home/someone/cursors/wait.ani", false);
    const std::size_t opened = session.history().bytes();
    for (int i = 0; i < kSteps; ++i) {
        session.goToFrame(static_cast<std::size_t>(i) % kAnimationFrames);
        session.change(randomDrawings()[static_cast<std::size_t>(i)]);
    }
    const double perStep = double(session.history().bytes() - opened) / kSteps;
    std::printf("history of one frame of 64: %.0f bytes a step (limit 1024: %s)\n", perStep,
                perStep <= 1024 ? "within" : "OVER");
    return 0;
}
