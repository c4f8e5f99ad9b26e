#include "ui/pngexport.h"

#include <QFile>
#include <QImage>

namespace curedit {

PngResolution screenPngResolution() {
    // Qt gives no other reading of the figure it stamps on a new image.
    const QImage probe(1, 1, QImage::Format_Indexed8);
    return {probe.dotsPerMeterX(), probe.dotsPerMeterY()};
}

Status exportPngFile(const QString& path, const Document& document, int scale) {
    return writePngFile(QFile::encodeName(path).toStdString(), document,
                        {.scale = scale, .resolution = screenPngResolution()});
}

}  // namespace curedit
