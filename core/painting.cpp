#include "painting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace curedit {

namespace {

constexpr double kCanvasOrigin = 10;

// Rounds to the nearest integer with halves to even and saturates to 16 bits, so that a
// drag far outside the window cannot overflow the field.
std::int16_t roundToInt16(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<std::int16_t>::min();
    constexpr double hi = std::numeric_limits<std::int16_t>::max();
    const double rounded = std::nearbyint(std::clamp(value, lo, hi));
    return static_cast<std::int16_t>(rounded);
}

// floor(value / divisor), saturated so that no position can overflow an int.
int floorDiv(double value, int divisor) {
    const double q = std::floor(value / divisor);
    if (std::isnan(q)) return 0;
    constexpr double lo = std::numeric_limits<int>::min() / 2;
    constexpr double hi = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::clamp(q, lo, hi));
}

}  // namespace

void press(EditorState& state, double x, double y) {
    if (x / state.csize < kGridMax && y / state.csize < kGridMax) {
        state.mdown = true;
        state.mx = x;
        state.my = roundToInt16(y);
    }
    pnt(state);
}

std::string move(EditorState& state, double x, double y) {
    state.mx = x;
    state.my = roundToInt16(y);
    if (state.mdown) {
        const int edge = kGridMax * state.csize;
        if (state.mx / state.csize > kGridMax) state.mx = edge;
        // Real division: my is an integer, and 716 / 22 must count as past row 32.
        if (static_cast<double>(state.my) / state.csize > kGridMax)
            state.my = static_cast<std::int16_t>(edge);
        if (state.my < 0) state.my = 0;
        if (state.mx < 0) state.mx = 0;
    }
    // The readout is offset the other way from painting; users rely on what it shows.
    state.rdcol = std::clamp(floorDiv(state.mx + kCanvasOrigin, state.csize), 0, kGridMax);
    state.rdrow = std::clamp(floorDiv(state.my + kCanvasOrigin, state.csize), 0, kGridMax);
    pnt(state);
    return readout(state);
}

void release(EditorState& state) { state.mdown = false; }

void pnt(EditorState& state) {
    if (!state.mdown) return;
    const int column0 = floorDiv(state.mx - kCanvasOrigin, state.csize);
    const int row0 = floorDiv(state.my - kCanvasOrigin, state.csize);
    if (const auto kind = cellKindForTool(state.tool)) {
        // Near the window's left or top edge at small cell sizes the index falls below 0;
        // setCell ignores it.
        setCell(state, column0 + 1, row0 + 1, *kind);
    } else if (state.tool == kHotspotTool) {
        state.hotx = std::clamp(column0, 0, kCursorSize - 1);
        state.hoty = std::clamp(row0, 0, kCursorSize - 1);
    }
}

std::string readout(const EditorState& state) {
    return std::to_string(state.rdcol) + ":" + std::to_string(state.rdrow);
}

}  // namespace curedit
