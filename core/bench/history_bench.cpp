// A history filled with 1000 changes of the whole drawing, each step a different random
// document labelled with a file path, as the editor labels its states. Reports the bytes the
// history holds per step, next to the size of one unpacked Document, and ends with the line
//   history: <bytes> bytes a step

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/history.h"

namespace {

using namespace curedit;

constexpr int kSteps = 1000;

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

History filledHistory() {
    History history;
    for (const Document& document : randomDrawings())
        history.record(document, "/home/someone/cursors/pointer.cur");
    return history;
}

void BM_FillHistory(benchmark::State& state) {
    randomDrawings();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const History history = filledHistory();
        bytes = history.bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_step"] = double(bytes) / kSteps;
    state.counters["document_bytes"] = double(sizeof(Document));
}
BENCHMARK(BM_FillHistory)
    ->Name("history/1000_whole_drawing_changes")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("history: %zu bytes a step\n", filledHistory().bytes() / kSteps);
    return 0;
}
