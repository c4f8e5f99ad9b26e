#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/status.h"

namespace curedit {

// What an image of a GIF decodes to, worked out without decoding it: its frame's size and the
// pixels its LZW codes expand to, each code counted by the length of its string alone. A
// decoder expands every code of the image, however far past the frame's last pixel they
// reach: a few bytes of codes can stand for thousands of pixels each.
struct GifImage {
    int width = 0, height = 0;
    std::uint64_t codedPixels = 0;
};

// True when bytes begin with "GIF87a" or "GIF89a".
bool isGif(std::span<const std::uint8_t> bytes);

// The first image of a GIF: its descriptor and its LZW data, through the sub-blocks, to the
// end code or the end of its data. Codes past the table are counted as a decoder takes them
// (the previous string and one pixel). Refused with «GIF повреждён» when the bytes end before
// an image or its data, or the code size is not 2..11 bits.
Result<GifImage> readGifFirstImage(std::span<const std::uint8_t> bytes);

// The screen a GIF declares, on which a decoder shows each of its images, and every image, in
// order, each read as readGifFirstImage reads the first: the frames of an animation. The walk
// ends at the trailer, or where the bytes stop being a GIF, as a decoder stops there too;
// refused as readGifFirstImage is when the first image is.
struct GifImages {
    int screenWidth = 0, screenHeight = 0;
    std::vector<GifImage> images;
};
Result<GifImages> readGifImages(std::span<const std::uint8_t> bytes);

}  // namespace curedit
