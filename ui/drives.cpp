/*
 * Lists the mounted volumes and works out, by comparing path text alone, which of them a folder
 * belongs to and where a chooser should open.
 */
#include "ui/drives.h"

#include <QComboBox>
#include <QFileInfo>
#include <QStorageInfo>

namespace curedit {

QStringList driveRoots() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Bind mounts of single files show up as volumes too; only folders can be browsed.
        if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir() &&
            !roots.contains(root)) {
            roots.append(root);
        }
    }
    roots.sort();  // "/" sorts first
    return roots;
}

QStringList listedDrives(const QComboBox* driveList) {
    QStringList roots;
    for (int i = 0; i < driveList->count(); ++i) roots.append(driveList->itemText(i));
    return roots;
}

bool liesWithin(const QString& folder, const QString& ancestor) {
    if (folder == ancestor) return true;
    // Adding a slash to "/" would give "//", which no clean path starts with.
    if (ancestor == QLatin1String("/")) return folder.startsWith(u'/');
    // The added slash keeps "/mnt/usb2" from counting as part of "/mnt/usb".
    return folder.startsWith(ancestor + u'/');
}

QString driveOf(const QString& folder, const QStringList& roots) {
    QString deepest = QStringLiteral("/");
    for (const QString& root : roots) {
        // A root replaces deepest only when it lies inside it, so the order of roots does not
        // matter: "/mnt/a" wins over "/mnt" either way round.
        if (liesWithin(folder, root) && liesWithin(root, deepest)) deepest = root;
    }
    return deepest;
}

QString startFolder(const QString& drive, const QString& working, const QStringList& roots) {
    return driveOf(working, roots) == drive ? working : drive;
}

}  // namespace curedit
