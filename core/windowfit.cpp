#include "core/windowfit.h"

#include <algorithm>
#include <cmath>

namespace curedit::windowfit {

namespace {

// The column top to bottom in the first size: runs that keep their height (the palette,
// the cell-size bar and its box, the readout, the frame strip) and runs between them that may
// give theirs up.
struct Run {
    int end;  // the run covers [previous end, end)
    bool keeps;
};
constexpr Run kRuns[] = {
    {417, true},            // the palette and its frame
    {432, false},           //
    {452, true},            // the cell-size bar and its box
    {664, false},           // the three buttons and the gaps between them
    {697, true},            // the readout
    {698, false},           //
    {kDesignHeight, true},  // the frame strip, whose frames are drawn at actual size
};

constexpr int kept() {
    int total = 0, start = 0;
    for (const Run& run : kRuns) {
        if (run.keeps) total += run.end - start;
        start = run.end;
    }
    return total;
}
constexpr int kKept = kept();
constexpr int kGiving = kDesignHeight - kKept;
// What the giving runs keep at least: buttons of 26 pixels, a few pixels between controls.
constexpr double kLeast = 0.45;

double scaleOfGiving(int clientHeight) {
    if (clientHeight >= kDesignHeight) return 1;
    return std::max(kLeast, static_cast<double>(clientHeight - kKept) / kGiving);
}

// Where designed height y of the column lands at that scale of the giving runs.
double columnY(int y, double scale) {
    double at = 0;
    int start = 0;
    for (const Run& run : kRuns) {
        const int part = std::clamp(y, start, run.end) - start;
        at += run.keeps ? part : part * scale;
        start = run.end;
    }
    return at + std::max(0, y - kDesignHeight);
}

}  // namespace

int largestCellSize(Extent client) {
    const int edge = std::min(client.width - kBesideSquare, client.height - kAroundSquare);
    return std::clamp(edge / kCursorSize, CanvasView::kMinCellSize, CanvasView::kMaxCellSize);
}

Extent minimumClient() {
    return {kBesideSquare + kCursorSize * CanvasView::kMinCellSize,
            kKept + static_cast<int>(std::ceil(kGiving * kLeast))};
}

Extent firstClient(Extent room) {
    const Extent least = minimumClient();
    Extent client{std::clamp(room.width, least.width, kDesignWidth),
                  std::clamp(room.height, least.height, kDesignHeight)};
    client.width = std::min(client.width, kBesideSquare + kCursorSize * largestCellSize(client));
    return {std::max(client.width, least.width), client.height};
}

PixelRect largestSquare(Extent client) {
    const int edge = kCursorSize * largestCellSize(client);
    // What the square and the column take together; the room beyond goes equally to both
    // sides.
    const int width = kBesideSquare + edge;
    const int height = std::max(kDesignHeight, kAroundSquare + edge);
    return {Canvas::kOriginX + std::max(0, (client.width - width) / 2),
            Canvas::kOriginY + std::max(0, (client.height - height) / 2), edge, edge};
}

PixelRect placeInColumn(const PixelRect& designed, Extent client) {
    const PixelRect square = largestSquare(client);
    const double scale = scaleOfGiving(client.height);
    const int top = static_cast<int>(std::lround(columnY(designed.y, scale)));
    const int bottom = static_cast<int>(std::lround(columnY(designed.y + designed.height, scale)));
    const int right = square.x + square.width + kBesideSquare - Canvas::kOriginX;
    const int down = square.y - Canvas::kOriginY;
    return {designed.x + right - kDesignWidth, top + down, designed.width, bottom - top};
}

}  // namespace curedit::windowfit
