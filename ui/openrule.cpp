/*
 * Tries a path as a cursor file first and, if that is refused, as an image, so a final refusal
 * carries the image reader's message. It also picks the one local file out of drag data.
 */
#include "ui/openrule.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <filesystem>

#include "cursorfile/opencursor.h"
#include "exchange/imageimport.h"

namespace curedit {

Result<OpenedDrawing> openDrawing(const QString& path) {
    const std::filesystem::path encoded(QFile::encodeName(path).toStdString());
    if (const Result<OpenedCursor> opened = openCursorFile(encoded))
        return OpenedDrawing{opened->cursor(), !opened->exact, opened->notice};
    // A picture is no copy of a cursor file.
    const Result<Imported> imported = importImage(path);
    if (!imported) return Result<OpenedDrawing>::failure(imported.text());
    return OpenedDrawing{Cursor(imported->document), true, imported->notice};
}

QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    const QString path = urls.first().toLocalFile();
    // isDir is also false for a path that does not exist, so such a path is returned.
    return QFileInfo(path).isDir() ? QString() : path;
}

}  // namespace curedit
