// The main window's editing: the changes of the drawing and its history, the selection and
// the clipboard, the tools, and the pointer's and the keyboard's gestures on the drawing. The
// rules are the session's (core/session.h).
#include <QKeyEvent>
#include <QStatusBar>
#include <algorithm>

#include "core/shapes.h"
#include "ui/clipboard.h"
#include "ui/mainwindow.h"
#include "ui/palette.h"
#include "ui/toolbar.h"

namespace curedit {

namespace {

PointerButton pointerButton(Qt::MouseButton button) {
    return button == Qt::LeftButton     ? PointerButton::Left
           : button == Qt::RightButton  ? PointerButton::Right
           : button == Qt::MiddleButton ? PointerButton::Middle
                                        : PointerButton::Other;
}

}  // namespace

// The session compares and records; its result says whether anything changed, so an identical
// drawing costs no repaint. The other edits below follow the same pattern.
void MainWindow::changeDocument(const Document& next) {
    if (session_.change(next)) refreshDocument();
}

void MainWindow::undo() {
    // What the status line said «Отменить» brings back is back, or no longer the last step.
    statusBar()->clearMessage();
    if (session_.undo()) refreshDocument();
}

void MainWindow::redo() {
    if (session_.redo()) refreshDocument();
}

void MainWindow::transform(Document (*apply)(const Document&)) {
    // The flag picks the scope at the moment of the call, and either branch returns whether the
    // drawing changed.
    if (allFrames_ ? session_.changeAll(apply) : session_.transformFrame(apply)) refreshDocument();
}

// Each operation comes in two forms because a selection is a patch of cells, not a whole document.
// With a selection, «Ко всем кадрам» plays no part, since transform is never reached.
void MainWindow::turn(Document (*drawing)(const Document&), Patch (*selected)(const Patch&)) {
    if (!session_.selection()) return transform(drawing);
    if (session_.transformSelection(selected)) refreshDocument();
    refreshSelection();
}

void MainWindow::setAllFrames(bool on) {
    allFrames_ = on;
    updateActions();
}

// The dereference relies on kindTool_ naming only tools that have a kind, which setTool ensures.
// Outlining therefore works while the hotspot tool is picked.
void MainWindow::outline() { changeDocument(outlined(document(), *toolInfo(kindTool_)->kind)); }

void MainWindow::copySelection() {
    if (const std::optional<Patch> cells = session_.selectedPatch()) copyToClipboard(*cells);
}

// The copy must come first: it reads the selected cells, which the deletion then removes.
void MainWindow::cutSelection() {
    copySelection();
    deleteSelection();
}

void MainWindow::pasteClipboard() {
    const Result<Pasted> pasted = pasteFromClipboard();
    if (!pasted) return showError(pasted.status());
    // lastPointer_ keeps its value after the pointer has left the canvas, so pointerOver_ has to
    // be checked before it is trusted as a place to paste.
    const std::optional<Cell> pointer =
        pointerOver_ ? cellAt(lastPointer_.x(), lastPointer_.y(), view_.cellSize) : std::nullopt;
    if (session_.paste(pasted->patch, pastePlace(pasted->patch, pointer))) refreshDocument();
    // A floating paste is there to be dragged into place.
    setDrawingTool(DrawingTool::Selection);
    if (!pasted->notice.empty()) showNotice(QString::fromStdString(pasted->notice));
}

void MainWindow::setSelectionBackground(SelectionBackground background) {
    if (session_.setSelectionBackground(background)) refreshDocument();
    // Runs even when the drawing did not change, so that the menu's check mark follows the
    // setting.
    updateActions();
}

void MainWindow::deleteSelection() {
    if (session_.deleteSelection()) refreshDocument();
    refreshSelection();
}

void MainWindow::selectAll() {
    session_.selectAll();
    // So that a drag moves it at once.
    setDrawingTool(DrawingTool::Selection);
    refreshSelection();
}

void MainWindow::dropSelection() {
    session_.dropSelection();
    refreshSelection();
}

void MainWindow::cancelShape() {
    // A running gesture is dealt with first and alone. A lifted selection goes back only on an
    // Escape that finds no gesture running.
    if (session_.strokeActive()) {
        if (session_.cancel()) refreshDocument();
    } else if (session_.putSelectionBack()) {
        refreshDocument();
    }
    refreshSelection();
}

void MainWindow::setTool(Tool tool) {
    const ToolInfo* info = toolInfo(tool);
    if (!info) return;
    tool_ = tool;
    // The hotspot has no kind, so picking it leaves kindTool_ as it was. With White picked and
    // then the hotspot, kindTool_ is still White, and setDrawingTool returns to it.
    if (info->kind) kindTool_ = tool;
    palette_->setCurrent(tool);
}

void MainWindow::setDrawingTool(DrawingTool tool) {
    if (!drawingToolInfo(tool)) return;
    drawingTool_ = tool;
    toolBar_->setCurrent(tool);
    if (tool_ == Tool::Hotspot) setTool(kindTool_);
}

void MainWindow::pointerPressed(QPointF position, Qt::MouseButton button,
                                Qt::KeyboardModifiers keys) {
    showReadout(position);
    lastPointer_ = position;
    pointerOver_ = true;
    // A second button pressed during a stroke starts nothing, though the position above is already
    // recorded for followShift and pasting.
    if (session_.strokeActive()) return;
    // The drawing pressed on stays.
    stopPlaying();
    // Such a press picks up the kind of the cell under it and returns before the session's press,
    // so no stroke begins. Where no kind is found, the palette stays as it is.
    if (Session::pressTakesKind(pointerButton(button), keys & Qt::ControlModifier, tool_,
                                drawingTool_)) {
        if (const std::optional<Tool> kind =
                session_.toolOfCellAt(position.x(), position.y(), view_.cellSize))
            setTool(*kind);
        return;
    }
    if (session_.press(position.x(), position.y(), pointerButton(button), tool_, view_.cellSize,
                       drawingTool_))
        refreshStroke();
    refreshSelection();
}

void MainWindow::pointerMoved(QPointF position, Qt::KeyboardModifiers keys) {
    showReadout(position);
    lastPointer_ = position;
    pointerOver_ = true;
    if (session_.move(position.x(), position.y(), view_.cellSize, keys & Qt::ShiftModifier))
        refreshStroke();
    // Outside the check on move's result, so the outline is brought up to date on each move of a
    // running stroke, even one that reported no change.
    if (session_.strokeActive()) refreshSelection();
}

void MainWindow::pointerReleased() {
    // The whole stroke is one step of the history.
    if (session_.release()) refreshDocument();
    refreshSelection();
}

QPointF MainWindow::keyCellCentre() const {
    const int s = view_.cellSize;
    // Half a cell is added to land in the middle, well away from the edges. At cell size 10,
    // column 15 spans 150 to 160 and gives 155.
    return QPointF((keyCell_.column + 0.5) * s, (keyCell_.row + 0.5) * s);
}

void MainWindow::moveKeyCell(int columns, int rows, bool constrained) {
    // The cell stops at the edges and does not wrap: from column 0 a step of -1 stays at 0. The
    // pointerMoved call below also marks the pointer as over the canvas, so a paste after an arrow
    // key goes to this cell.
    keyCell_ = {std::clamp(keyCell_.column + columns, 0, kCursorSize - 1),
                std::clamp(keyCell_.row + rows, 0, kCursorSize - 1)};
    showReadout(keyCellCentre());
    refreshCellCursor();
    // A shape or a selection being set by the keyboard follows the cell.
    pointerMoved(keyCellCentre(), constrained ? Qt::ShiftModifier : Qt::NoModifier);
}

void MainWindow::pressKeyCell(bool constrained) {
    stopPlaying();
    showReadout(keyCellCentre());
    // Lets followShift redo the shape from the keyboard's cell rather than from where the mouse
    // was last.
    lastPointer_ = keyCellCentre();
    // Unlike pointerPressed, this does not turn back when a stroke is active; the session decides
    // what the press means. Only a recorded step needs the full refresh, while a shape still being
    // set needs just the stroke's.
    switch (session_.pressKey(keyCell_, tool_, drawingTool_, constrained)) {
        case Session::GestureStep::Recorded:
            refreshDocument();
            break;
        case Session::GestureStep::Shown:
            refreshStroke();
            break;
        case Session::GestureStep::Nothing:
            break;
    }
    refreshSelection();
}

void MainWindow::followShift(const QKeyEvent* key, bool held) {
    if (key->key() != Qt::Key_Shift || !session_.strokeActive()) return;
    // Repeats the last move at the same position with the new Shift state, so the shape changes
    // without the pointer moving.
    if (session_.move(lastPointer_.x(), lastPointer_.y(), view_.cellSize, held)) refreshStroke();
}

bool MainWindow::moveSelectionByArrow(const QKeyEvent* key) {
    if (!session_.selection() || session_.strokeActive()) return false;
    // Arrow keys can carry the keypad modifier, so it is masked out. Shift, Ctrl or Alt still
    // turns the key down.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const int columns = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
    const int rows = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
    // Left gives -1 and 0, Down gives 0 and 1; a key that is no arrow leaves both at 0 and is not
    // taken.
    if (columns == 0 && rows == 0) return false;
    if (session_.moveSelection(columns, rows)) refreshDocument();
    refreshSelection();
    // The arrow counts as used even when the session reported no change.
    return true;
}

}  // namespace curedit
