#pragma once

#include <QPointer>
#include <QWidget>

class QScreen;

namespace curedit {

// How much a Wayland desktop's panels may take of a screen: its compositor never tells a
// client, so Qt offers the whole screen. GNOME's and Weston's top bars take 32 logical pixels,
// Plasma's panel 44.
inline constexpr int kUntoldPanels = 48;

// The part of screen that a window may take: what the window system leaves free of panels;
// under Wayland, which does not say, the screen less kUntoldPanels.
QRect usableArea(const QScreen* screen);

// Moves a top-level window so that it is centred over owner's window, and whole on the
// owner's screen. Under Wayland the compositor places it and this does nothing.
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

    // Deletes at once every dialog that owner opened, with those opened from them: for an
    // owner's destructor, so that none goes later and tells an owner half destroyed.
    static void deleteOwnedBy(const QWidget* owner);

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
