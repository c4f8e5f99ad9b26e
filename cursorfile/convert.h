#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/document.h"
#include "core/text.h"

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

// What a conversion made of a cursor's images, and what its notice says was done.
struct Conversion {
    std::vector<Document> documents;  // one per image, in the order given
    // Every image was already a 32 x 32 drawing in the four kinds: its cells are its pixels.
    bool exact = false;
    // The extent converted, in source pixels (the images laid on one another by their
    // hotspots), and the cells it covers once scaled.
    int sourceWidth = 0, sourceHeight = 0;
    int width = 0, height = 0;
    // An outline of the missing kind was painted round some image.
    bool outlined = false;
};

// The rule every imported image goes through (cursorfile/README.md states it in full).
//
// The exact path: a 32 x 32 image that is one-bit, or whose pixels are all of the four kinds
// (alpha 0, opaque black, opaque white; with an unused alpha, an AND mask over black or
// white), takes each cell from its pixel: with an AND mask, AND 1 transparent over black and
// inverse over any other colour, AND 0 black if dark, else white; by alpha otherwise, below
// 128 transparent, else black if dark, else white. Dark means 299 R + 587 G + 114 B < 128000;
// premultiplied pixels are dark when 255 (299 r + 587 g + 114 b) < 128000 alpha. The hotspot
// is clamped to 0..31.
//
// Any other image keeps what a person sees: scaled by one factor (down to fit 32, or up by
// a whole factor), centred, each cell opaque by the share of its area the source covers
// (strokes thinner than a cell kept), the two kinds split where the source's tones differ,
// and an outline of the other kind where all cells would be one kind. The images of an
// animation are laid on one another by their hotspots and scaled alike.
//
// An image with no pixels, or whose pixels or AND mask do not hold width*height values, has
// nothing to show: it converts to transparent cells.
Conversion convertImages(std::span<const SourceImage> images);
Document convertImage(const SourceImage& image);

// As convertImage, for an image without an AND mask whose pixels come a row at a time
// (width pixels each, rows asked for from the top once each); shape gives the rest.
Conversion convertRows(const SourceImage& shape,
                       const std::function<const std::uint32_t*(int)>& row);

// What a notice says a conversion did, clause by clause: the size («уменьшено 48 × 48 →
// 32 × 32», «увеличено 16 × 16 → 32 × 32») where the scale changed it, then tones where
// given (the caller words what it did to the colours), then «контур добавлен».
std::vector<Text> conversionClauses(const Conversion& conversion, const Text& tones = Text());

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
