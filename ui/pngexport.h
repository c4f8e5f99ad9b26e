#pragma once

#include <QString>

class QComboBox;
class QFileDialog;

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

// The choice of the enlarged copy, each cell n x n pixels, put under the fields of an export's
// file dialog; its current data is the scale.
QComboBox* addPngScaleChoice(QFileDialog* dialog);

}  // namespace curedit
