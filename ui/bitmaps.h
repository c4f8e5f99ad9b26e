#pragma once

#include <QImage>

#include "core/canvas.h"
#include "core/status.h"

namespace curedit {

// Loads the built-in bitmaps (kBuiltinBitmaps) from the program's resources
// (":/res/bitmap<n>.bmp") into out. Fails, naming the bitmap, when one is missing or has the wrong
// size; out is then left in an unspecified state.
Status loadBuiltinBitmaps(BuiltinBitmaps& out);

// A deep copy of a bitmap as an image, for the widgets that show one.
QImage toImage(const Bitmap& bitmap);

// The program icon ":/res/curedit.ico" (32 x 32 and 16 x 16).
inline constexpr const char* kIconResource = ":/res/curedit.ico";

}  // namespace curedit
