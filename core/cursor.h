#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/document.h"

namespace curedit {

// The most frames the editor makes, and the most steps an animated cursor file is read with.
inline constexpr std::size_t kMaxFrames = 256;

// How long a frame is shown when nothing says otherwise: 6/60 s, 100 ms.
inline constexpr std::uint32_t kDefaultFrameTicks = 6;

// A frame's display time: milliseconds as a user gives them, 1/60 s as the cursor keeps them.
inline constexpr int kMinFrameMs = 10;
inline constexpr int kMaxFrameMs = 10000;
// The stored time nearest to ms (limited to kMinFrameMs..kMaxFrameMs), never less than one.
constexpr std::uint32_t ticksFromMs(int ms) {
    const int limited = ms < kMinFrameMs ? kMinFrameMs : ms > kMaxFrameMs ? kMaxFrameMs : ms;
    const std::uint32_t ticks = static_cast<std::uint32_t>((limited * 60 + 500) / 1000);
    return ticks < 1 ? 1 : ticks;
}
// The milliseconds a stored time stands for, rounded to the nearest.
constexpr int msFromTicks(std::uint32_t ticks) {
    return static_cast<int>((static_cast<std::uint64_t>(ticks) * 1000 + 30) / 60);
}

// One frame of a cursor: the drawing and how long it is shown, in 1/60 s (as animated
// cursors store it).
struct Frame {
    Document document;
    std::uint32_t ticks = kDefaultFrameTicks;
    bool operator==(const Frame&) const = default;
};

// A cursor: its frames in the order they are shown. A still cursor has one frame; there is
// never none.
class Cursor {
  public:
    // One empty frame: what the editor starts with.
    Cursor() : frames_(1) {}
    // A still cursor of that drawing.
    explicit Cursor(const Document& still) : frames_{Frame{still}} {}
    // These frames; none gives one empty frame.
    explicit Cursor(std::vector<Frame> frames) : frames_(std::move(frames)) {
        if (frames_.empty()) frames_.emplace_back();
    }

    std::size_t frameCount() const { return frames_.size(); }
    // index must be below frameCount().
    const Frame& frame(std::size_t index) const { return frames_[index]; }
    Frame& frame(std::size_t index) { return frames_[index]; }
    const std::vector<Frame>& frames() const { return frames_; }

    // Puts frame in at index (at most frameCount()), the frames from there on moving one on.
    void insertFrame(std::size_t index, Frame frame) {
        frames_.insert(frames_.begin() + static_cast<std::ptrdiff_t>(index), std::move(frame));
    }
    // Takes frame index (below frameCount()) out and returns it; the last frame stays.
    Frame removeFrame(std::size_t index) {
        Frame removed = frames_[index];
        if (frames_.size() > 1) frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(index));
        return removed;
    }
    // Swaps two frames, both below frameCount().
    void swapFrames(std::size_t a, std::size_t b) { std::swap(frames_[a], frames_[b]); }

    bool operator==(const Cursor&) const = default;

  private:
    std::vector<Frame> frames_;
};

}  // namespace curedit
