#pragma once

#include <cstddef>

#include "core/cellkind.h"

namespace curedit::layout {

// Where everything lies in the one layout the editor writes and reads exactly: a Windows
// cursor file holding one monochrome 32 x 32 image. All fields are little-endian.

// Cursor directory.
inline constexpr std::size_t kReserved = 0;    // 16 bits, 0
inline constexpr std::size_t kType = 2;        // 16 bits, 2 for a cursor (1: icon)
inline constexpr std::size_t kImageCount = 4;  // 16 bits

// The directory entry of the first image.
inline constexpr std::size_t kEntryWidth = 6;         // 8 bits, 0 stands for 256
inline constexpr std::size_t kEntryHeight = 7;        // 8 bits, 0 stands for 256
inline constexpr std::size_t kEntryColours = 8;       // 8 bits
inline constexpr std::size_t kEntryReserved = 9;      // 8 bits
inline constexpr std::size_t kHotspotX = 10;          // 16 bits; the editor takes the low byte
inline constexpr std::size_t kHotspotY = 12;          // 16 bits; the editor takes the low byte
inline constexpr std::size_t kEntryImageBytes = 14;   // 32 bits
inline constexpr std::size_t kEntryImageOffset = 18;  // 32 bits
inline constexpr std::size_t kDirectoryEnd = 22;

// The image: a bitmap information header, offsets from the file's start.
inline constexpr std::size_t kImage = 22;
inline constexpr std::size_t kBitmapHeaderBytes = 40;
inline constexpr std::size_t kHeaderSize = kImage + 0;         // 32 bits, 40
inline constexpr std::size_t kWidth = kImage + 4;              // 32 bits, 32
inline constexpr std::size_t kHeight = kImage + 8;             // 32 bits, 64: both masks
inline constexpr std::size_t kPlanes = kImage + 12;            // 16 bits, 1
inline constexpr std::size_t kBitsPerPixel = kImage + 14;      // 16 bits, 1
inline constexpr std::size_t kCompression = kImage + 16;       // 32 bits, 0
inline constexpr std::size_t kImageSize = kImage + 20;         // 32 bits
inline constexpr std::size_t kResolutionX = kImage + 24;       // 32 bits
inline constexpr std::size_t kResolutionY = kImage + 28;       // 32 bits
inline constexpr std::size_t kColoursUsed = kImage + 32;       // 32 bits, 0 or 2
inline constexpr std::size_t kColoursImportant = kImage + 36;  // 32 bits

// Two palette entries (blue, green, red, reserved): 0 black, 1 white.
inline constexpr std::size_t kPalette = 62;
// The masks: 32 rows of 4 bytes, bottom row first, leftmost column in bit 7.
inline constexpr std::size_t kMaskRowBytes = 4;
inline constexpr std::size_t kMaskBytes = 128;
inline constexpr std::size_t kXorMask = 70;
inline constexpr std::size_t kAndMask = 198;

inline constexpr std::size_t kFileSize = 326;

// A cell kind's value is its AND bit plus twice its XOR bit, so that a row packs into and
// unpacks from the masks by shifts alone.
inline constexpr int kAndShift = 0;
inline constexpr int kXorShift = 1;
static_assert([] {
    for (const CellKindInfo& info : kCellKinds)
        if (static_cast<int>(info.kind) != (info.andBit << kAndShift | info.xorBit << kXorShift))
            return false;
    return true;
}());

}  // namespace curedit::layout
