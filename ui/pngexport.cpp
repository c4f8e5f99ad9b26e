/*
 * Joins PNG export to Qt: a file dialog gains a list of scales, and an export passes its scale to
 * writePngFile with the screen's resolution.
 */
#include "ui/pngexport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>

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

QComboBox* addPngScaleChoice(QFileDialog* dialog) {
    auto* scale = new QComboBox(dialog);
    scale->setObjectName(QStringLiteral("pngScale"));
    // The first entry becomes current, so the scale is 1 until another is picked.
    for (int n : {1, 2, 3, 4, 8})
        scale->addItem(
            QCoreApplication::translate("curedit::MainWindow", "%1 × %1 точек на клетку").arg(n),
            n);
    // A dialog without a grid layout, such as a native one, still gets the list as its child, but
    // unplaced and unlabelled.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(
            new QLabel(QCoreApplication::translate("curedit::MainWindow", "Размер:"), dialog), row,
            0);
        grid->addWidget(scale, row, 1);
    }
    return scale;
}

}  // namespace curedit
