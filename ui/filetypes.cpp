/*
 * Supplies translated type words for roots, folders and files, and leaves whatever is none of
 * these to Qt's own provider.
 */
#include "ui/filetypes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace curedit {

QString TranslatedFileTypes::type(const QFileInfo& info) const {
    // A root is a folder too, so it must be tested first.
    if (info.isRoot()) return QCoreApplication::translate("FileTypes", "Диск");
    if (info.isDir()) return QCoreApplication::translate("FileTypes", "Папка");
    if (info.isFile()) {
        if (info.suffix().isEmpty()) return QCoreApplication::translate("FileTypes", "Файл");
        // suffix() is what follows the last dot: "a.tar.gz" gives "gz".
        return QCoreApplication::translate("FileTypes", "Файл %1").arg(info.suffix());
    }
    return QFileIconProvider::type(info);
}

QAbstractFileIconProvider* translatedFileTypes() {
    // Never destroyed: its icons must not outlive the application at exit.
    static auto* const provider = new TranslatedFileTypes;
    return provider;
}

}  // namespace curedit
