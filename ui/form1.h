#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <array>

#include "canvas.h"
#include "cursorfile.h"
#include "editorstate.h"
#include "status.h"

class QAction;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QScrollBar;
class QTimer;

namespace curedit {

class CanvasWidget;

inline Status writeCursorFile(const std::filesystem::path& path, const EditorState& state) {
    return writeCursorFile(path, toDocument(state));
}

// The editor's main window "Редактор курсоров(ч/б)". It owns the editor state and the canvas
// for the whole run, shows the tool palette, the cell-size scroll bar, the buttons and the
// pointer readout, and runs the heartbeat Timer1. Every control carries its own name as
// objectName ("Label1", "Picture1_0", "HScroll1", "Command1", "Timer1", "onn", ...).
class Form1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit Form1(BuiltinBitmaps bitmaps, QWidget* parent = nullptr);
    ~Form1() override;

    EditorState& state() { return state_; }
    const Canvas& canvas() const { return canvas_; }

    // One heartbeat, in this order: frame, perevod, the tool highlight of the palette
    // labels, the pending-open check. Timer1 calls it every millisecond, also while the
    // window is disabled.
    void tick();

    // The message box of the latest failed save or open while it is still open, else null.
    QMessageBox* errorBox() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildMenu();
    // Composes the canvas if anything it shows changed, and puts it on screen.
    void frame();
    void highlightTool();
    void showError(const Status& status);
    void scrolled(int value);
    void setGrid(bool on);

    EditorState state_;
    Canvas canvas_;

    CanvasWidget* client_ = nullptr;
    std::array<QLabel*, 5> toolLabels_{};  // Label1..Label5, by tool - 1
    std::array<QLabel*, 5> pictures_{};    // Picture1(0)..Picture1(4), by index
    QLabel* label6_ = nullptr;
    QScrollBar* hscroll1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QTimer* timer1_ = nullptr;
    QAction* onn_ = nullptr;
    QAction* off_ = nullptr;

    int highlighted_ = 0;  // tool whose label is red now; 0 before the first tick
    bool centred_ = false;
    QList<QPointer<QMessageBox>> errorBoxes_;  // top-level, so a disabled window keeps them usable
};

}  // namespace curedit
