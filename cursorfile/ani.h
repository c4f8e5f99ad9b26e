#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "core/cursor.h"
#include "core/status.h"
#include "cursorfile/files.h"

namespace curedit {

// At most this many RIFF chunks are looked at, those inside LIST included: room for
// kMaxFrames frames and the chunks round them.
inline constexpr int kMaxRiffChunks = static_cast<int>(kMaxFrames) + 64;

// True when bytes begin as an animated cursor: "RIFF", a size, "ACON".
bool isAnimatedCursor(std::span<const std::uint8_t> bytes);

// An animated cursor taken apart, its frames not yet decoded.
struct AnimationParts {
    // The data of each "icon" chunk of the "LIST" "fram" chunk, in order: each an icon or
    // cursor directory.
    std::vector<std::span<const std::uint8_t>> frames;
    // The steps in the order they are shown: the frame each shows (the "seq " chunk, else
    // every frame once) and its time in milliseconds: the editor's exact times where the
    // file has them, else what the 1/60 s of the "rate" chunk, or of the header, stand for.
    std::vector<std::uint32_t> steps;
    std::vector<std::uint32_t> ms;  // each within kMinFrameMs..kMaxFrameMs
    bool zeroRate = false;          // a time of 0 was read as 1/60 s
    bool longRate = false;          // a time past kMaxFrameMs was read as kMaxFrameMs
};

// Takes an animated cursor apart. The RIFF size field is not trusted (real files get it
// wrong): chunks are walked to the end of bytes, each one's size checked against it, for the
// first kMaxRiffChunks chunks. The 36-byte "anih" header gives the number of frames and of
// steps, the rate, and whether "seq " gives the order; a file without one shows every frame
// once for 6/60 s. An "msec" chunk of at least 4 bytes a step gives each step's exact time in
// milliseconds; it counts only where every step's time lies within kMinFrameMs..kMaxFrameMs
// and rounds to that step's 1/60 s, else the 1/60 s are read alone.
//
// Refused, with a reason (not a whole sentence, the caller names the file): bytes
// that are not an animated cursor; chunks cut off by the end of the file; an "anih" header
// too short; no frames; more frames than the header says; more than
// kMaxFrames steps (the message gives the count: the header's, where there are more frames
// than chunks are looked at); a "seq " or "rate" chunk shorter than the steps; a step of
// "seq " that points past the frames.
Result<AnimationParts> readAnimation(std::span<const std::uint8_t> bytes);

// The bytes of the animated cursor of these frames: "RIFF" "ACON"; "anih" (36 bytes: the
// frames, the steps, 32 x 32, 1 bit, one plane, the first step's time as the rate, flags:
// icon data, and the sequence flag only when "seq " is written); "seq " when some frames are
// alike, each then stored once in the order first shown; "rate" when the times in 1/60 s (the
// nearest to each frame's) differ; "msec" with every frame's milliseconds when some time is
// no whole number of 1/60 s; and
// "LIST" "fram" with one "icon" chunk a frame, each the exact 326-byte cursor of the frame.
// Every hotspot must be within 0..255 (encodeCursor's condition).
std::vector<std::uint8_t> encodeAnimation(const Cursor& cursor);
// The same bytes from the steps already packed: each step's frame as encodeCursor's bytes,
// and its time in ms (as many times as steps, at least one). Frames alike are found by their
// bytes; each frame stored is a copy of them.
std::vector<std::uint8_t> encodeAnimation(std::span<const std::span<const std::uint8_t>> steps,
                                          std::span<const std::uint32_t> ms);

// Saves a cursor as the editor does: one frame as the exact 326-byte cursor file
// (writeCursorFile), more as encodeAnimation's bytes; written with writeFileAtomically, a
// failure naming path and the reason. A hotspot outside 0..255 is refused.
Status writeCursorOrAnimation(const std::filesystem::path& path, const Cursor& cursor,
                              const FileOps& ops = systemFileOps());

}  // namespace curedit
