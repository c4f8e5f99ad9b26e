/*
 * Reduces a drop to one local path or an empty string.
 */
#include "ui/openrule.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace curedit {

QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    const QString path = urls.first().toLocalFile();
    // A path that does not exist is no folder, so it is returned.
    return QFileInfo(path).isDir() ? QString() : path;
}

}  // namespace curedit
