#pragma once

#include <cstdint>
#include <span>

#include "core/status.h"

namespace curedit {

// At most this many RIFF chunks are looked at, those inside LIST included.
inline constexpr int kMaxRiffChunks = 64;

// True when bytes begin as an animated cursor: "RIFF", a size, "ACON".
bool isAnimatedCursor(std::span<const std::uint8_t> bytes);

// The first frame of an animated cursor: the data of the first "icon" chunk inside a
// "LIST" "fram" chunk, itself an icon or cursor directory. The RIFF size field is not
// trusted (real files get it wrong): chunks are walked to the end of bytes, each one's
// size checked against it, for the first kMaxRiffChunks chunks. The "seq " and "anih"
// chunks are not used.
//
// Refused, with a Russian reason (not a whole sentence, the caller names the file): bytes
// that are not an animated cursor, one with no frame in the chunks looked at, and one whose
// chunks run past the end of the file before a frame is found.
Result<std::span<const std::uint8_t>> firstAnimationFrame(std::span<const std::uint8_t> bytes);

}  // namespace curedit
