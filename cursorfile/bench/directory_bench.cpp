// Opening an icon directory of 64 PNG entries of 256 x 256 against a directory of one such
// entry, measured side by side: only the entry the rule takes is decoded, so the 64 cost
// little more than the one. Each entry is a different picture of noise over a gradient, so
// that none is cheap to inflate. Ends with
//   directory/64_png_256: <us> us, <r> x directory/1_png_256 (at most 1.5: within|OVER)

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/bench/ratioreporter.h"
#include "cursorfile/opencursor.h"

namespace {

using namespace curedit;

constexpr int kSide = 256;

// A 256 x 256 RGBA PNG, written by libpng.
std::vector<std::uint8_t> pngOfNoise(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> rgba(std::size_t{kSide} * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &rgba[(std::size_t{static_cast<unsigned>(y)} * kSide + x) * 4];
            p[0] = static_cast<std::uint8_t>(x + rng() % 16);
            p[1] = static_cast<std::uint8_t>(y + rng() % 16);
            p[2] = static_cast<std::uint8_t>(rng());
            p[3] = static_cast<std::uint8_t>((x + y) % 256);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) std::abort();
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        std::abort();
    out.resize(size);
    return out;
}

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// An icon directory: reserved 0, type 1, the count; 16 bytes an entry (width and height 0 for
// 256, colours, reserved, planes, bits per pixel, byte count, offset); then the images.
std::vector<std::uint8_t> iconOf(int count) {
    std::vector<std::vector<std::uint8_t>> images;
    for (int i = 0; i < count; ++i) images.push_back(pngOfNoise(static_cast<unsigned>(i + 1)));
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(count));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(count);
    for (const auto& image : images) {
        out.insert(out.end(), {0, 0, 0, 0});
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(image.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(image.size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

void openCase(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    for (auto _ : state) {
        const Result<OpenedCursor> opened = decodeAnyCursor(bytes, "bench.ico");
        if (!opened) state.SkipWithError(opened.message().c_str());
        benchmark::DoNotOptimize(opened);
    }
}

constexpr const char* kOne = "directory/1_png_256";
constexpr const char* kMany = "directory/64_png_256";
constexpr double kLimit = 1.5;

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::uint8_t> one = iconOf(1);
    const std::vector<std::uint8_t> many = iconOf(64);
    benchmark::RegisterBenchmark(kOne, openCase, one)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kMany, openCase, many)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& times = reporter.nanoseconds;
    const auto floor = times.find(kOne);
    const auto found = times.find(kMany);
    if (floor == times.end() || found == times.end()) return 0;  // filtered out
    const double ratio = found->second / floor->second;
    std::printf("\n%s: %.0f us, %.2f x %s (at most %.1f: %s)\n", kMany, found->second / 1000, ratio,
                kOne, kLimit, ratio <= kLimit ? "within" : "OVER");
    return 0;
}
