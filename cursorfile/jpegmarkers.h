#pragma once

#include <cstdint>
#include <span>

#include "core/status.h"

namespace curedit {

// What a JPEG's markers say about the work of decoding it, read without decoding: the frame
// header (SOF) and every scan header (SOS), the entropy-coded data between them skipped.
struct JpegShape {
    int width = 0, height = 0;
    bool progressive = false;
    int scans = 0;
    // The memory libjpeg keeps for the whole image's coefficients while it decodes more than
    // one scan (two bytes each, every component at its own sampling); 0 for a single scan.
    std::uint64_t coefficientBytes = 0;
};

// True when bytes begin with a JPEG's start-of-image marker.
bool isJpeg(std::span<const std::uint8_t> bytes);

// The frame header's size and kind, and the scans counted to the end-of-image marker or the
// end of the bytes. Refused with a reason («JPEG повреждён») when no frame header
// comes before the first scan or a segment runs past the end.
Result<JpegShape> readJpegShape(std::span<const std::uint8_t> bytes);

}  // namespace curedit
