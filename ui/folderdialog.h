#pragma once

#include <QString>

#include "ui/ownedwindow.h"

class QComboBox;
class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace curedit {

class DriveTreeFilter;

// The folder chooser "Смена каталога", opened by the save dialog's «...»: a folder tree of
// one drive and the drive list. «Принять» tells folderChosen the folder chosen in Dir1 and
// closes; Escape closes without choosing.
class FolderDialog : public OwnedWindow {
    Q_OBJECT
  public:
    // Opens at startFolder, on its drive; owner is disabled until the chooser goes.
    FolderDialog(QString startFolder, QWidget* owner);

    // The folder chosen in Dir1, the one «Принять» would tell.
    QString chosenFolder() const;

  signals:
    void folderChosen(const QString& folder);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void showDrive(const QString& root);  // Drive1 change
    void selectFolder(const QString& folder);
    void accept();  // «Принять»

    QString working_;      // the folder the chooser was opened with
    QString shownFolder_;  // selected when Dir1 shows a drive; the fallback for chosenFolder

    QFileSystemModel* folders_;
    DriveTreeFilter* tree_;
    QTreeView* folderTree_;  // Dir1
    QComboBox* driveList_;   // Drive1
    QPushButton* acceptButton_;
};

}  // namespace curedit
