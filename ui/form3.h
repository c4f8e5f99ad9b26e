#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include "ownedwindow.h"

class QComboBox;
class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace curedit {

class Form2;
class DriveTreeFilter;

// The drives of this machine as the drive lists show them: the root folders of the mounted
// volumes that can be read now, "/" first.
QStringList driveRoots();

// The root folder of the mounted volume that holds folder.
QString driveRootOf(const QString& folder);

// The folder chooser "Смена каталога", opened by the save dialog's "...". "Принять" makes the
// folder chosen in Dir1 the process's working folder and shows it in the save dialog.
class Form3 : public OwnedWindow {
    Q_OBJECT
  public:
    // saveDialog disables itself before showing the chooser, its owner. Escape leaves
    // without choosing, the working folder as it was.
    explicit Form3(Form2* saveDialog);

    // The folder chosen in Dir1, the one "Принять" would make the working folder.
    QString chosenFolder() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void showDrive(const QString& root);  // Drive1 change
    void selectFolder(const QString& folder);
    void accept();  // "Принять"

    QPointer<Form2> saveDialog_;
    QString driveRoot_;
    QString shownFolder_;  // selected when Dir1 shows a drive; the fallback for chosenFolder

    QFileSystemModel* folders_;
    DriveTreeFilter* tree_;
    QTreeView* dir1_;
    QComboBox* drive1_;
    QPushButton* command1_;
};

}  // namespace curedit
