#pragma once

#include <QString>

#include "core/document.h"
#include "core/status.h"
#include "cursorfile/pngimage.h"

namespace curedit {

// The resolution the editor's PNG forms record: its screen's logical dots per inch, as Qt
// records them for any image made on that screen.
PngResolution screenPngResolution();

// «Экспорт в PNG»: writePngFile of the drawing, each cell scale x scale pixels, at the
// screen's resolution.
Status exportPngFile(const QString& path, const Document& document, int scale);

}  // namespace curedit
