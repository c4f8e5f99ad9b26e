#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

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
class Form3 : public QWidget {
    Q_OBJECT
  public:
    // saveDialog disables itself before showing the chooser; the chooser enables it again
    // when it closes, however it closes. It is not the chooser's Qt parent.
    explicit Form3(Form2* saveDialog);
    ~Form3() override;

    // The folder chosen in Dir1, the one "Принять" would make the working folder.
    QString chosenFolder() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void showDrive(const QString& root);  // Drive1 change
    void selectFolder(const QString& folder);
    void accept();  // "Принять"
    void unload();

    QPointer<Form2> saveDialog_;
    bool unloaded_ = false;
    QString driveRoot_;
    QString shownFolder_;  // selected when Dir1 shows a drive; the fallback for chosenFolder

    QFileSystemModel* folders_;
    DriveTreeFilter* tree_;
    QTreeView* dir1_;
    QComboBox* drive1_;
    QPushButton* command1_;
};

}  // namespace curedit
