#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/document.h"

namespace curedit {

// The most frames the editor makes, and the most steps an animated cursor file is read with.
inline constexpr std::size_t kMaxFrames = 256;

// A frame's display time in milliseconds, as a user gives it and Xcursor files keep it.
inline constexpr int kMinFrameMs = 10;
inline constexpr int kMaxFrameMs = 10000;
// How long a frame is shown when nothing says otherwise.
inline constexpr std::uint32_t kDefaultFrameMs = 100;
// ms limited to kMinFrameMs..kMaxFrameMs.
constexpr std::uint32_t limitedFrameMs(std::int64_t ms) {
    return static_cast<std::uint32_t>(ms < kMinFrameMs   ? kMinFrameMs
                                      : ms > kMaxFrameMs ? kMaxFrameMs
                                                         : ms);
}
// Animated cursors of Windows count time in 1/60 s: the nearest to ms (limited
// as above), never less than one.
constexpr std::uint32_t ticksFromMs(std::int64_t ms) {
    const std::uint32_t ticks = (limitedFrameMs(ms) * 60 + 500) / 1000;
    return ticks < 1 ? 1 : ticks;
}
// The milliseconds a time in 1/60 s stands for, rounded to the nearest.
constexpr std::uint32_t msFromTicks(std::uint32_t ticks) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(ticks) * 1000 + 30) / 60);
}

// One frame of a cursor: the drawing and how long it is shown, in milliseconds
// (kMinFrameMs..kMaxFrameMs).
struct Frame {
    Document document;
    std::uint32_t ms = kDefaultFrameMs;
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
