#pragma once

#include <cstdint>
#include <vector>

#include "core/document.h"

namespace curedit {

// One image as a file holds it, before conversion to the editor's four kinds.
struct SourceImage {
    // From the image's own header.
    int width = 0, height = 0;
    // As the file says (PNG: bit depth x channels); for the choice rule and notices.
    int bitsPerPixel = 0;
    // width*height, top row first, 0xAARRGGBB; alpha 0 where the format has no alpha.
    std::vector<std::uint32_t> pixels;
    // Xcursor pixels are premultiplied.
    bool premultiplied = false;
    // width*height 0/1, top row first; empty when the image has no AND mask (PNG, Xcursor, Qt
    // images).
    std::vector<std::uint8_t> andMask;
    // In source pixels.
    Hotspot hotspot{0, 0};
};

// The rule every imported image goes through: cell-centre resampling to 32 x 32 (cell (c, r) takes
// pixel (⌊(2c+1)·W/64⌋, ⌊(2r+1)·H/64⌋)), kinds from pixels (see cursorfile/README.md), hotspot
// (⌊x·32/W⌋, ⌊y·32/H⌋) clamped to 0..31.
//
// Kinds, with dark meaning 299 R + 587 G + 114 B < 128000: an image with an AND mask whose
// alpha is zero everywhere takes AND 1 as transparent over black and inverse over any other
// colour, AND 0 as black if dark, else white. Every other image goes by alpha: below 128
// transparent, else black if dark, else white; premultiplied pixels are dark when
// 255 (299 r + 587 g + 114 b) < 128000 alpha.
//
// An image with no pixels, or whose pixels or AND mask do not hold width*height values, has
// nothing to show: the result is all transparent, with the hotspot clamped to 0..31.
Document convertImage(const SourceImage& image);

// What the choice among a file's images looks at, as each image's own header gives it.
struct ImageShape {
    int width = 0, height = 0;
    int bitsPerPixel = 0;
};

// Which of a file's images to open, by index: the first 32 x 32 one-bit image; else the
// 32 x 32 image of the most bits per pixel; else, among the images at least 32 wide and 32
// high, the smallest by area; else the largest by area. Ties go to the first. shapes must
// not be empty.
std::size_t chooseImage(const std::vector<ImageShape>& shapes);

}  // namespace curedit
