#pragma once

#include <QString>

#include "ui/ownedwindow.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace curedit {

// The open dialog "Открыть": the drive list, the folder list, the files of the open folder
// that match the chosen file type, and the file types. It never reads a file itself: «Открыть»,
// a double click or Enter on a file tells openRequested the file's path and closes. Browsing
// here never changes the process's working folder. Escape is «Отмена».
class OpenDialog : public OwnedWindow {
    Q_OBJECT
  public:
    // Opens at folder, which stays the working folder of the drive rule: a drive chosen in
    // Drive1 opens there if folder lies on it. owner is disabled until the dialog goes.
    OpenDialog(QString folder, QWidget* owner);

    // The folder Dir1 has open and File1 lists.
    QString folder() const { return folder_; }

    // Opens folder in Dir1 and lists its files of the chosen type in File1; Drive1 follows.
    void showFolder(const QString& folder);

  signals:
    void openRequested(const QString& path);

  private:
    void showDrive(const QString& root);         // Drive1 change
    void openFolderItem(QTreeWidgetItem* item);  // Dir1: a folder activated
    void listFiles();
    void open(const QListWidgetItem* item);  // «Открыть», or a file activated

    QString working_;  // the folder the dialog was opened with
    QString folder_;

    QComboBox* driveList_;     // Drive1
    QTreeWidget* folderList_;  // Dir1
    QListWidget* fileList_;    // File1
    QComboBox* fileType_;
};

}  // namespace curedit
