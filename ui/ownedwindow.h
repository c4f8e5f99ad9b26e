#pragma once

#include <QPointer>
#include <QWidget>

namespace curedit {

// A dialog window that the window which opened it, its owner, waits for: the owner stays
// disabled while the dialog is open and is enabled again when the dialog goes, however it
// goes (its buttons, Escape, the window manager, or being deleted). The dialog is a
// top-level window of its own, not a Qt child of its owner, since a disabled window
// disables its children; it is only kept above the owner. It deletes itself when closed.
class OwnedWindow : public QWidget {
    Q_OBJECT
  public:
    ~OwnedWindow() override;

  protected:
    // The owner is not disabled here: who disables it, and when, differs between dialogs.
    explicit OwnedWindow(QWidget* owner);

    // The owner, or null once it is gone; then the dialog closes by itself.
    QWidget* owner() const { return owner_; }

    // What Escape does; closing by default.
    virtual void escape() { close(); }
    // Runs once, as the dialog goes and before its owner is enabled again. A subclass that
    // overrides it calls unload() from its own destructor, where the override still runs.
    virtual void unloading() {}
    void unload();

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QPointer<QWidget> owner_;
    bool unloaded_ = false;
};

}  // namespace curedit
