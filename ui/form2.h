#pragma once

#include <QPointer>
#include <QString>

#include "editorstate.h"
#include "ownedwindow.h"

class QLineEdit;
class QPushButton;

namespace curedit {

class Form3;

// The save dialog "Сохранение". It never writes a file itself: "Принять" sets the editor's
// qqq and, as the dialog closes, flname; the main window's next tick writes the file into the
// working folder.
class Form2 : public OwnedWindow {
    Q_OBJECT
  public:
    // mainWindow, the owner, is disabled as the dialog loads. state belongs to mainWindow:
    // once mainWindow is gone the dialog closes and leaves the state alone. Escape is
    // "Отменить".
    Form2(EditorState& state, QWidget* mainWindow);
    ~Form2() override;

    // Shows the process's working folder in Text2; the folder chooser calls it after
    // changing the folder.
    void showWorkingFolder();

    // Why name cannot be saved as name + ".cur" in the working folder, as a sentence for the
    // user; empty when it can. Refuses the characters a file name may not hold (those the
    // key filter drops and control characters) and names the file system cannot store.
    static QString nameProblem(const QString& name);

    // True for the characters that typing into Text1 discards: " * / : < > ? \ |
    static bool isForbiddenInName(QChar c);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escape() override { cancel(); }
    void unloading() override;

  private:
    void accept();        // "Принять"
    void cancel();        // "Отменить"
    void chooseFolder();  // "..."

    EditorState& state_;
    QPointer<Form3> chooser_;

    QLineEdit* text1_;
    QPushButton* command1_;
    QPushButton* command2_;
    QLineEdit* text2_;
    QPushButton* command3_;
};

}  // namespace curedit
