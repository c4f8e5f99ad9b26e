#pragma once

#include <cstdint>
#include <string>

#include "core/canvas.h"

namespace curedit::testing {

// A BMP file as the tests see it: the header fields that say how it is stored, and its
// pixels as an RGB32 Bitmap (row 0 at the top whatever the file's row order).
struct BmpFile {
    std::uint32_t fileSize = 0;    // as the file header says
    std::uint32_t dataOffset = 0;  // where the pixel rows start
    std::uint32_t headerSize = 0;  // 40 for BITMAPINFOHEADER
    std::int32_t rawHeight = 0;    // positive: rows stored bottom-up
    int bitCount = 0;
    std::uint32_t compression = 0;  // 0 = BI_RGB
    std::uint32_t coloursUsed = 0;
    std::size_t actualSize = 0;  // bytes actually in the file
    Bitmap image;
};

// Reads a 24-bit uncompressed BMP. On failure returns false and says why in error.
bool readBmp(const std::string& path, BmpFile& out, std::string& error);

// Path of a file in the project's res/ folder.
std::string resPath(const std::string& name);

// The ten built-in bitmaps, read from res/bitmap<N>.bmp. On failure returns false and says
// which file failed and why in error.
bool loadBuiltinBitmaps(BuiltinBitmaps& out, std::string& error);

}  // namespace curedit::testing
