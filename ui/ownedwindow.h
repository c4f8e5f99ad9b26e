#pragma once

#include <QPointer>
#include <QWidget>

namespace curedit {

// Moves a top-level window so that it is centred over owner's window, and whole on the
// owner's screen.
void placeOver(QWidget* window, const QWidget* owner);

// A dialog window that the window which opened it, its owner, waits for: the owner is
// disabled as the dialog is created and enabled again when the dialog goes, however it goes
// (its buttons, Escape, the window manager, or being deleted). The dialog is a top-level
// window of its own, not a Qt child of its owner, since a disabled window disables its
// children; it is only kept above the owner. It deletes itself when closed, and closes when
// its owner is deleted or, if the owner is itself an OwnedWindow, goes. Escape closes it.
// When first shown it is centred over its owner's window.
class OwnedWindow : public QWidget {
    Q_OBJECT
  public:
    ~OwnedWindow() override;

  signals:
    // Sent once, as the dialog goes and before its owner is enabled again. It may come from
    // the base destructor: a receiver must not call into the dialog.
    void going();

  protected:
    explicit OwnedWindow(QWidget* owner);

    // The owner, or null once it is gone.
    QWidget* owner() const { return owner_; }

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void releaseOwner();

    QPointer<QWidget> owner_;
    bool released_ = false;
    bool placed_ = false;
};

}  // namespace curedit
