#pragma once

#include <QString>

#include "core/status.h"
#include "ui/ownedwindow.h"

class QLineEdit;

namespace curedit {

// The save dialog "Сохранение": a name box, the folder the file goes into and «...» to choose
// another. It never writes a file itself: «Принять» asks for the save with saveRequested,
// and the owner answers with saveFinished. Escape is «Отменить».
class SaveDialog : public OwnedWindow {
    Q_OBJECT
  public:
    // What is saved: a still cursor goes to a file of formatFor(false) (cursorfile/formats.h),
    // an animation (more than one frame) to one of formatFor(true), and the dialog says so
    // under the folder.
    enum class Kind { Still, Animation };

    // Shows folder in Text2 and proposedName, selected so that typing replaces it, in Text1.
    // owner is disabled until the dialog goes.
    SaveDialog(QString folder, QString proposedName, QWidget* owner, Kind kind = Kind::Still);

    // The extension of the kind's format: ".cur" or ".ani".
    const QString& extension() const { return extension_; }

    // The folder the file goes into, as shown in Text2.
    QString folder() const { return folder_; }
    // The name as typed.
    QString name() const;
    // The file «Принять» asks for in folder(): the name and extension(), unless the name ends
    // in it already (in any case) or in ".png", which asks for the drawing as a picture.
    QString fileName() const;

    // The owner's answer to saveRequested: on success the dialog closes; on failure it stays
    // open with the name as typed, and the owner tells the user why.
    void saveFinished(const Status& status);

    // Why name cannot be saved as name + extension in a folder, as a sentence for the user;
    // empty when it can. Refuses the characters a file name may not hold (those the key
    // filter drops and control characters) and names the file system cannot store.
    static QString nameProblem(const QString& name, const QString& extension);

    // True for the characters that typing into Text1 discards: " * / : < > ? \ |
    static bool isForbiddenInName(QChar c);

  signals:
    // «Принять» with an acceptable name: path is folder()/fileName(). When that file exists
    // the user has already agreed to replace it. Answered by saveFinished.
    void saveRequested(const QString& path);
    // The same for a name ending in ".png": the drawing is to be exported as a PNG picture.
    void exportRequested(const QString& path);
    // The folder chooser changed folder().
    void folderChanged(const QString& folder);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void accept();        // «Принять»
    void chooseFolder();  // «...»
    void setFolder(const QString& folder);
    // Asks whether the existing file at path may be replaced; «Заменить» goes on to save.
    void askToReplace(const QString& path);
    // Asks the owner for the save or the export of path.
    void request(const QString& path);

    QString folder_;
    QString extension_;

    QLineEdit* nameEdit_;    // Text1
    QLineEdit* folderEdit_;  // Text2
};

}  // namespace curedit
