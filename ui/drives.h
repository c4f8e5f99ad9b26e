#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace curedit {

// The drives of this machine as the drive lists show them: the root folders of the mounted
// volumes that can be read now, "/" first.
QStringList driveRoots();

// The entries of a chooser's drive list Drive1: the roots its rule works over.
QStringList listedDrives(const QComboBox* driveList);

// True when folder is ancestor or lies somewhere below it. Both are clean absolute paths
// ("/" or without a trailing slash); links are not resolved.
bool liesWithin(const QString& folder, const QString& ancestor);

// The drive that holds folder: the deepest of roots within which folder lies, so a folder
// on a volume mounted inside another belongs to the inner one. "/" when none of roots holds
// it.
QString driveOf(const QString& folder, const QStringList& roots);

// The folder a chooser opens when the user picks drive: the working folder if it lies on
// that drive (driveOf over the same roots), else the drive's root.
QString startFolder(const QString& drive, const QString& working, const QStringList& roots);

}  // namespace curedit
