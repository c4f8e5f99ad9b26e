#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <array>
#include <vector>

#include "core/canvas.h"
#include "core/document.h"
#include "core/session.h"
#include "core/status.h"
#include "core/tools.h"
#include "exchange/settings.h"
#include "ui/actions.h"
#include "ui/qttranslations.h"
#include "usecases/documentfile.h"
#include "usecases/recovery.h"

class QAction;
class QComboBox;
class QFileDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTimer;

namespace curedit {

class CanvasWidget;
class FrameStrip;
class Palette;
class ToolBar;
class PreviewWindow;
class SaveDialog;
class SetWindow;

// The editor's main window "Редактор курсоров(ч/б)". It owns the editing session (the
// drawing, its history, its file and their rules, core/session.h), the view settings and the
// canvas for the whole run, shows the tool palette, the cell-size scroll bar, the buttons,
// the pointer readout and the menus, and shows what the document's file actions
// (usecases/documentfile.h) did with what the dialogs ask for. Its parts lie by concern in
// mainwindow_file.cpp, mainwindow_edit.cpp, mainwindow_frames.cpp and mainwindow_view.cpp;
// mainwindow.cpp wires them. Every change reaches the screen through one path,
// refreshDocument or refreshCanvas, at once; nothing polls. Controls carry stable objectNames
// ("Label1", "Picture1_0", "HScroll1", "Command1", "onn", ...) that tests find them by.
// Every key of its action table works whichever of its controls has the keyboard focus.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(BuiltinBitmaps bitmaps, QWidget* parent = nullptr);
    ~MainWindow() override;

    const Session& session() const { return session_; }
    // What the editor remembers between runs, as this window read it.
    const Settings& settings() const { return settings_; }
    const Document& document() const { return session_.document(); }
    const CanvasView& view() const { return view_; }
    const Canvas& canvas() const { return canvas_; }
    const History& history() const { return session_.history(); }
    // The palette's tool: a kind, or the hotspot.
    Tool tool() const { return tool_; }
    // What a press does with the palette's kind (core/tools.h).
    DrawingTool drawingTool() const { return drawingTool_; }
    // The file the drawing was last opened from or saved to; empty when none.
    QString filePath() const { return QString::fromStdString(session_.file().path); }
    // Where saves go; the save dialog proposes proposedFolder() and proposedName().
    QString saveFolder() const { return QString::fromStdString(session_.saveFolder()); }
    // The save folder, or the home folder where the save folder cannot be written.
    QString proposedFolder() const;
    QString proposedName() const;
    // The drawing differs from what was last opened or saved.
    bool isModified() const { return session_.isModified(); }

    // Replaces the drawing as one step of the history (nothing when it is the same).
    void changeDocument(const Document& next);
    // Picks a tool; a value that is no tool (core/tools.h) is ignored. A kind keeps the
    // drawing tool.
    void setTool(Tool tool);
    // Picks a drawing tool; with the hotspot tool in the palette, the kind chosen last comes
    // back there. A value that is no drawing tool is ignored.
    void setDrawingTool(DrawingTool tool);
    void setCellSize(int size);
    void setGrid(bool on);

    void undo();
    void redo();

    // Shows another frame of the cursor (a click in «Кадры», PageUp, PageDown).
    void goToFrame(std::size_t index);
    // «Время кадра…» once a time is chosen: the current frame's time, or every frame's, as one
    // step.
    void setFrameTime(int ms, bool everyFrame = false);
    // «Воспроизвести», Space in «Кадры»: the frames shown in turn in the editor, each for its
    // time, from the current one on, round and round, until asked again, a frame is chosen or
    // the drawing is pressed on.
    bool playing() const;

    // Opens a file into the drawing, as the open dialog's "Открыть", a drop and FILE on the
    // command line do: a cursor file as a cursor, exactly where it can be, any other image
    // by the import rule, as a converted open. A refusal is shown in a message and leaves
    // the drawing alone. Returns whether it opened.
    bool openFile(const QString& path);
    // Saves the drawing to path and returns how it went; a failure is also shown.
    Status saveFile(const QString& path);
    // «Импорт из PNG…» once a file is chosen: the same as openFile.
    bool importImageFile(const QString& path);
    // «Экспорт в Xcursor…» once a file is chosen, with the notice about inverse cells.
    Status exportXcursorFile(const QString& path);
    // «Кадры из рисунков…» once files are chosen: their frames (gatherFrames, a strip cut
    // into square frames) after the current one, as one step, with the drawing's hotspot.
    // What the files' reading said is shown as a notice, a refusal in a message that leaves
    // the drawing alone. Returns whether frames were put in.
    bool insertFramesFrom(const QStringList& paths);
    // «Экспорт кадров в PNG…» once a file is chosen: every frame at that scale, numbered after
    // the chosen name, beside it; a notice names the files written.
    Status exportFramesPngFiles(const QString& path, int scale);

    // The start of the editor without FILE: the newest drawing kept over an exit comes back,
    // with a notice, as one step of the history.
    void restoreKept();

    // «Выход», Ctrl+Q, the close button: ends the program at once, a drawing with unsaved
    // changes first kept (recovery.h) in the state folder. When that fails, the user is asked
    // instead (the box "keepFailedBox"): «Сохранить как…» opens the save dialog and a save
    // made there ends the program, «Выйти без сохранения» ends it, «Отмена» (Escape, the
    // default) leaves the editor open. Returns whether the program ends.
    bool quit();
    // SIGTERM, where nobody can answer: keeps as keepUnsaved does and ends the program, with
    // status 1 when the drawing could not be kept.
    void quitUnattended();
    // From now on a request to the application to quit (the end of the desktop session, where
    // Qt would close the window as its close button does) ends the editor as quitUnattended.
    void takeQuitRequests();
    // Keeps a drawing with unsaved changes without ending the program or asking anyone (the
    // session manager asks for that before it ends the session): in the state folder, else
    // in the default one. Each failure goes to stderr. Returns whether nothing is lost.
    bool keepUnsaved();
    // An unattended keep failed and the drawing is still neither kept nor saved, nor let go
    // by the user: the program's exit status is to be 1.
    bool drawingLost() const { return keepFailed_ && session_.needsKeeping(); }

    // The message box of the latest failed save or open while it is still open, else null.
    QMessageBox* errorBox() const;

    // «Набор курсоров…» once a folder is chosen: the set window of that folder, made anew
    // for another folder, raised when it is open already.
    void showSetWindow(const QString& folder);
    SetWindow* setWindow() const;
    // A role of a set to be edited, as the set window asks: its file opened as «Открыть»
    // opens one (one step of the history, undone by «Отменить»), but always with that file
    // as the place to save it back, converted or not; a role without a file (exists false)
    // starts an empty drawing that belongs to path. Once a drawing is saved into that set as
    // a role's .cur or .ani, the role's file of the other extension goes.
    void editSetRole(const QString& path, bool exists);

  signals:
    // A save succeeded; path is absolute.
    void fileSaved(const QString& path);

  protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The action table runs the window's handlers and asks its checks.
    friend std::span<const ActionInfo> actionTable();

    // mainwindow.cpp: the wiring.
    void buildControls();
    // The menus, the actions and their keys, from the action table (actions.h).
    void buildMenus();
    // Every action's enabled state and check mark from its row's checks.
    void updateActions();
    // Every text of the window, its menus and its controls, in the language spoken now.
    void retranslate();
    void showError(const Status& status);
    // A note on what an open or export did that the user should know; it waits for no one.
    void showNotice(const QString& text);
    // The key is one of this window's.
    bool isWindowKey(const QKeyEvent* key) const;
    // A letter key in the Russian layout that no shortcut took: the key at the same place in
    // the Latin layout, if it is one of this window's. Returns whether it was.
    bool triggerAtLatinPlace(const QKeyEvent* key);
    // Alt and a letter key in the Latin layout that no shortcut took: the menu whose «&» letter
    // lies at that place in the Russian layout opens, as Alt+Ф opens «Файл». Returns whether
    // one did.
    bool openMenuAtPlace(const QKeyEvent* key);

    // mainwindow_file.cpp: files, dialogs and exits.
    // What the document's file actions do here beside the file: the open rule, the kept
    // drawings, the set's one file a role, the recent files.
    DocumentFile::Hooks fileHooks();
    // What a file action did: its failure in a message, or its notice, and in the status line
    // that «Отменить» brings back the unsaved changes it replaced. Returns whether it
    // succeeded.
    bool showOutcome(const DocumentFile::Outcome& outcome);
    // «Новый»: an empty drawing without a file, as one step of the history.
    void startNew();
    void showOpenDialog();
    void showSaveDialog();
    void importPng();
    void exportPng();
    void exportXcursor();
    void installIntoTheme();
    // «Набор курсоров…»: the folder chooser, then the set window.
    void chooseSetFolder();
    // A file dialog that starts in the folder a dialog of kind last used (else the save
    // folder) and remembers the folder of the file chosen in it.
    QFileDialog* fileDialog(FileDialogKind kind, const QString& title, bool saving,
                            const QStringList& filters, const QString& name = {});
    // A dialog asking where a PNG export goes, with the choice of its scale, which scale gets.
    QFileDialog* pngExportDialog(const QString& title, QComboBox*& scale);
    // Where an export proposes to go: the proposed folder, the session's export name.
    QString exportName(const QString& suffix) const;
    // Keeps the drawing when it needs it, in the state folder and, when anywhere, then in the
    // default one. The failures, one for each folder tried; none when kept or not needed.
    std::vector<recovery::Keeping> keepDrawing(bool anywhere);
    // Asks what to do with a drawing that could not be kept (quit).
    void askHowToQuit(const recovery::Keeping& failed);
    void endProgram(int status);

    // mainwindow_edit.cpp: the drawing's changes, the selection, the tools and the gestures.
    // Runs a transformation on the current frame, or on all with «Ко всем кадрам»; only the
    // latter moves the hotspot of an animation.
    void transform(Document (*apply)(const Document&));
    // A mirror or a turn: of the selection's cells when there is one, else as transform.
    void turn(Document (*drawing)(const Document&), Patch (*selected)(const Patch&));
    void setAllFrames(bool on);
    // «Обвести» with the palette's kind chosen last.
    void outline();
    void copySelection();
    void cutSelection();
    // The clipboard's cells as a floating selection at the pointer's cell when the pointer is
    // over the drawing, else at the top-left cell.
    void pasteClipboard();
    // «Прозрачный фон».
    void setSelectionBackground(SelectionBackground background);
    void deleteSelection();
    void selectAll();
    void dropSelection();
    // Escape: the shape being dragged goes, else a lifted selection goes back.
    void cancelShape();
    void pointerPressed(QPointF position, Qt::MouseButton button, Qt::KeyboardModifiers keys);
    void pointerMoved(QPointF position, Qt::KeyboardModifiers keys);
    void pointerReleased();
    // The keyboard's cell: moved by the arrow keys, Space presses there.
    QPointF keyCellCentre() const;
    void moveKeyCell(int columns, int rows, bool constrained);
    void pressKeyCell(bool constrained);
    // Shift pressed or let go while a shape is dragged constrains it, or frees it, at once.
    void followShift(const QKeyEvent* key, bool held);
    // The arrow keys move a selection by a cell, wherever the focus is. Returns whether the
    // key did.
    bool moveSelectionByArrow(const QKeyEvent* key);

    // mainwindow_frames.cpp.
    void addFrame(NewFrame from);
    void deleteFrame();
    void moveFrame(int offset);
    // The frame before (offset -1) or after (+1) the current one, where there is one.
    void stepFrame(int offset);
    // «Время кадра…»: a dialog that asks for the current frame's time and, where there are
    // more, whether every frame takes it (checked at first with «Ко всем кадрам»).
    void showFrameTimeDialog();
    void togglePlaying();
    void stopPlaying();
    // The frame the animation shows now, and the timer set to the next change.
    void showPlayedFrame();

    // mainwindow_pictures.cpp: frames from pictures and to them.
    // «Кадры из рисунков…»: files chosen, then insertFramesFrom.
    void importFramesFromPictures();
    // «Экспорт кадров в PNG…»: a file name chosen, then every frame as a numbered PNG beside it.
    void exportFramesPng();

    // mainwindow_view.cpp: what the window shows, and where.
    // The one path of a change to the screen: canvas, title, actions, views.
    void refreshDocument();
    void refreshCanvas();
    // While a stroke runs: the canvas, the frames and the preview.
    void refreshStroke();
    void refreshTitle();
    // The selection's outline as the session has it.
    void refreshSelection();
    // The keyboard's cell, shown while the drawing has the focus.
    void refreshCellCursor();
    void showReadout(QPointF position);
    // The readout's text, and the same for a screen reader.
    void setReadout(const QString& text);
    // «Предыдущий кадр»: the frame beneath, faintly, or not.
    void showOnionSkin(bool on);
    // «Просмотр»: the preview window, made once, shown or, when it is open, closed.
    void togglePreview();
    void showKeys();
    void showAbout();
    void openMenuBar();
    // «Вид → Язык»: remembered, and spoken at once by every window.
    void chooseLanguage(Language language);
    // The first size where the screen has room for it, else as large as it has room for;
    // centred on the screen.
    void fitToScreen();
    // Fits once more while the frame around the window differs from the one fitted with,
    // unless the user has resized the window since.
    void fitAgainIfFramed();
    // The frame the window system puts around the window, nothing until it has.
    QSize frameAround() const;
    // Places the column's controls and sizes the canvas for the client area's size.
    void layoutClient();

    Session session_;
    CanvasView view_;
    Tool tool_ = Tool::White;
    Tool kindTool_ = Tool::White;  // the palette's kind chosen last, for the hotspot's return
    DrawingTool drawingTool_ = DrawingTool::Pen;
    QPointF lastPointer_;       // where the pointer was last, in canvas pixels
    bool pointerOver_ = false;  // and whether it is still over the canvas
    Cell keyCell_{15, 15};      // the keyboard's cell
    Canvas canvas_;

    // The recent files and each dialog's folder, kept between runs.
    Settings settings_;
    DocumentFile documentFile_;

    CanvasWidget* client_ = nullptr;
    Palette* palette_ = nullptr;
    ToolBar* toolBar_ = nullptr;
    FrameStrip* frameStrip_ = nullptr;
    QLabel* readout_ = nullptr;
    QScrollBar* cellSizeBar_ = nullptr;
    QLineEdit* cellSizeText_ = nullptr;
    // The action of each row of actionTable(), in its order; the menus by their row in kMenus.
    // A submenu made at run time goes into its menu before one of these actions.
    QList<QAction*> actions_;
    std::array<QMenu*, kMenus.size()> menus_{};
    bool allFrames_ = false;  // «Ко всем кадрам»
    bool onionSkin_ = false;  // «Предыдущий кадр»
    // Set to the next change of frame; there only while the frames play, so that an idle
    // editor wakes no one.
    QPointer<QTimer> playTimer_;
    QElapsedTimer playClock_;        // since playing began
    std::int64_t playedBefore_ = 0;  // the animation's time, in ms, where playing began
    QPointer<PreviewWindow> preview_;
    QPointer<SetWindow> setWindow_;
    QPushButton* saveButton_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* quitButton_ = nullptr;
    QList<QAction*> toolActions_;         // by kTools
    QList<QAction*> drawingToolActions_;  // by kDrawingTools
    QMenu* languageMenu_ = nullptr;

    bool placed_ = false;
    // The largest cell size the client area has room for: the cell-size bar's maximum.
    int largestCellSize_ = CanvasView::kDrawnCellSize;
    QList<QPair<QPointer<QWidget>, QRect>> designedColumn_;  // each control's first place
    QSize fittedClient_;                       // the client area fitToScreen gave the window
    QSize frameAround_;                        // the window frame fitToScreen counted with
    bool resizedByUser_ = false;               // the client area was resized since: fit no more
    QList<QPointer<QMessageBox>> errorBoxes_;  // top-level, so a disabled window keeps them usable

    // The kept drawing the session stands for (restored or kept last), so that no other
    // editor restores it while this one runs.
    recovery::Claim claim_;
    QPointer<QMessageBox> keepFailedBox_;
    QPointer<SaveDialog> saveDialog_;  // while one is open
    bool quitAfterSave_ = false;  // «Сохранить как…» was chosen there: a save ends the program
    bool keepFailed_ = false;         // the last unattended keep failed
    bool takesQuitRequests_ = false;  // takeQuitRequests was called
};

}  // namespace curedit
