#pragma once

#include <QPointer>
#include <QString>

#include "editorstate.h"
#include "ownedwindow.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace curedit {

// The open dialog "Открыть". It never reads a file itself: "Открыть" sets the editor's
// flopn, and the main window's next tick loads the file. Browsing here never changes the
// process's working folder.
class Form4 : public OwnedWindow {
    Q_OBJECT
  public:
    // The main window, the owner, disables itself before showing this dialog. state belongs
    // to mainWindow: once mainWindow is gone the dialog closes and leaves the state alone.
    // Escape is "Отмена".
    Form4(EditorState& state, QWidget* mainWindow);

    // The folder Dir1 has open and File1 lists.
    QString folder() const { return folder_; }

    // Opens folder in Dir1 and lists its cursor files in File1; Drive1 follows.
    void showFolder(const QString& folder);

  protected:
    void escape() override { cancel(); }

  private:
    void showDrive(const QString& root);         // Drive1 change
    void openFolderItem(QTreeWidgetItem* item);  // Dir1: a folder activated
    void accept();                               // "Открыть"
    void cancel();                               // "Отмена"

    EditorState& state_;
    QString folder_;

    QComboBox* drive1_;
    QTreeWidget* dir1_;
    QListWidget* file1_;
    QPushButton* command1_;
    QPushButton* command2_;
};

}  // namespace curedit
