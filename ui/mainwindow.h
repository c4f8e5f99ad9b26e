#pragma once

#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>
#include <string>

#include "core/canvas.h"
#include "core/document.h"
#include "core/history.h"
#include "core/painting.h"
#include "core/status.h"
#include "exchange/settings.h"

class QAction;
class QFileDialog;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace curedit {

class CanvasWidget;
class PreviewWindow;

// The editor's main window "Редактор курсоров(ч/б)". It owns the drawing, its history, the
// view settings and the canvas for the whole run, shows the tool palette, the cell-size
// scroll bar, the buttons, the pointer readout and the menus, and does the reading and
// writing the dialogs ask for. Every change reaches the screen through one path,
// documentChanged or viewChanged, at once; nothing polls. Controls carry stable objectNames
// ("Label1", "Picture1_0", "HScroll1", "Command1", "onn", ...) that tests find them by.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(BuiltinBitmaps bitmaps, QWidget* parent = nullptr);
    ~MainWindow() override;

    const Document& document() const { return document_; }
    const CanvasView& view() const { return view_; }
    const Canvas& canvas() const { return canvas_; }
    const History& history() const { return history_; }
    int tool() const { return tool_; }
    // The file the drawing was last opened from or saved to; empty when none.
    const QString& filePath() const { return filePath_; }
    // Where the save dialog proposes to save, and the name it proposes.
    const QString& saveFolder() const { return saveFolder_; }
    QString proposedName() const;
    // The drawing differs from what was last opened or saved.
    bool isModified() const;

    // Replaces the drawing as one step of the history (nothing when it is the same).
    void changeDocument(const Document& next);
    // Picks a palette tool, 1..5 (cellkind.h); other numbers are ignored.
    void setTool(int tool);
    void setCellSize(int size);
    void setGrid(bool on);

    void undo();
    void redo();

    // Opens a file into the drawing, as the open dialog's "Открыть" does; a refusal is
    // shown in a message and leaves the drawing alone. Returns whether it opened.
    bool openFile(const QString& path);
    // Saves the drawing to path and returns how it went; a failure is also shown.
    Status saveFile(const QString& path);
    // «Импорт из PNG…» once a file is chosen: any image, by the conversion rule unless it is
    // one of ours; as an open, one step of the history.
    bool importImageFile(const QString& path);
    // «Экспорт в Xcursor…» once a file is chosen, with the notice about inverse cells.
    Status exportXcursorFile(const QString& path);

    // The start of the editor: FILE given on the command line is opened as the open dialog
    // would; without one, the newest drawing kept over an exit comes back, with a notice.
    void openAtStart(const QString& path);
    void restoreKept();

    // Ends the program at once: «Выход», Ctrl+Q, the close button, SIGTERM. A drawing with
    // unsaved changes is first kept (recovery.h); if that fails, the reason goes to stderr.
    void quit();
    // Keeps a drawing with unsaved changes, as quit does, without ending the program (the
    // session manager asks for that before it ends the session).
    void keepUnsaved();

    // The message box of the latest failed save or open while it is still open, else null.
    QMessageBox* errorBox() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildMenus();
    void showSaveDialog();
    void showOpenDialog();
    // «Просмотр»: the preview window, made once, raised when it is already open.
    void showPreview();
    void refreshStroke();
    void importPng();
    void exportPng();
    void exportXcursor();
    void installIntoTheme();
    // A file dialog that starts in the folder a dialog of kind last used (else the save
    // folder) and remembers the folder of the file chosen in it.
    QFileDialog* fileDialog(FileDialogKind kind, const QString& title, bool saving,
                            const QStringList& filters, const QString& name = {});
    // Where an export proposes to go: the save folder, the drawing's file name with suffix.
    QString exportName(const QString& suffix) const;

    // The one path of a change to the screen: canvas, title, views.
    void refreshDocument();
    void refreshCanvas();
    void refreshTitle();
    void highlightTool();
    void showError(const Status& status);
    // A note on what an open or export did that the user should know; it waits for no one.
    void showNotice(const QString& text);
    // The box of a notice or of «Справка», found by name.
    void showInformation(QMessageBox::Icon icon, const QString& title, const QString& text,
                         const char* name);
    // Puts an opened drawing in place as one step of the history, with its file.
    void takeOpened(const QString& path, const Document& document, bool exact,
                    const std::string& notice);
    // The history's label of the drawing's file: its path, marked when it was converted.
    std::string fileLabel() const;
    void setFileFromLabel(const std::string& label);
    // The drawing's file from now on (absolute; "" for none), and whether it was converted.
    void setFile(const QString& path, bool converted);

    void pointerPressed(QPointF position, Qt::MouseButton button);
    void pointerMoved(QPointF position);
    void pointerReleased();
    void showReadout(QPointF position);

    Document document_;
    History history_;
    CanvasView view_;
    int tool_ = 3;  // white
    Stroke stroke_;
    Document strokeStart_;  // the drawing before the running stroke
    Canvas canvas_;

    // The recent files and each dialog's folder, kept between runs.
    Settings settings_;
    QString filePath_;
    bool converted_ = false;  // filePath_ was opened by conversion, not as an exact copy
    QString saveFolder_;
    // What the title counts as unchanged: the drawing and file last opened or saved.
    std::optional<Document> cleanDocument_;
    QString cleanPath_;
    // The drawing kept over an exit that this run brought back or kept, until it is saved or
    // kept anew; and the drawing it holds.
    QString keptPath_;
    std::optional<Document> keptDocument_;

    CanvasWidget* client_ = nullptr;
    std::array<QLabel*, 5> toolLabels_{};  // Label1..Label5, by tool - 1
    std::array<QLabel*, 5> pictures_{};    // Picture1(0)..Picture1(4), by tool - 1
    QLabel* readout_ = nullptr;
    QScrollBar* cellSizeBar_ = nullptr;
    QLineEdit* cellSizeText_ = nullptr;
    QAction* gridOn_ = nullptr;
    QAction* gridOff_ = nullptr;
    QPointer<PreviewWindow> preview_;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;

    int highlighted_ = 0;  // tool whose label is red now
    bool placed_ = false;
    QList<QPointer<QMessageBox>> errorBoxes_;  // top-level, so a disabled window keeps them usable
};

}  // namespace curedit
