#pragma once

#include <QImage>

#include "core/canvas.h"

namespace curedit {

// The built-in bitmaps (kBuiltinBitmaps), each wrapping pixels the build put into the program
// (res/embed_bitmaps.py): nothing is decoded or copied, and only the pages drawn from are read.
BuiltinBitmaps builtinBitmaps();

// A deep copy of a bitmap as an image, for the widgets that show one.
QImage toImage(const Bitmap& bitmap);

// The program icon ":/res/curedit.ico" (32 x 32 and 16 x 16).
inline constexpr const char* kIconResource = ":/res/curedit.ico";

}  // namespace curedit
