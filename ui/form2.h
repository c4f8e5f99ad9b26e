#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "editorstate.h"

class QLineEdit;
class QPushButton;

namespace curedit {

class Form3;

// The save dialog "Сохранение". It never writes a file itself: "Принять" sets the editor's
// qqq and, as the dialog closes, flname; the main window's next tick writes the file into the
// working folder.
class Form2 : public QWidget {
    Q_OBJECT
  public:
    // mainWindow is disabled while the dialog is open and enabled again when it closes,
    // however it closes. It is not the dialog's Qt parent, so disabling it does not disable
    // the dialog. state belongs to mainWindow: once mainWindow is gone the dialog closes and
    // leaves the state alone.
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
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void accept();        // "Принять"
    void cancel();        // "Отменить"
    void chooseFolder();  // "..."
    void unload();

    EditorState& state_;
    QPointer<QWidget> mainWindow_;
    QPointer<Form3> chooser_;
    bool unloaded_ = false;

    QLineEdit* text1_;
    QPushButton* command1_;
    QPushButton* command2_;
    QLineEdit* text2_;
    QPushButton* command3_;
};

}  // namespace curedit
