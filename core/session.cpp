/*
 * Carries out the edits of a cursor and records them as history steps that can be taken back. A
 * pointer gesture runs from press through move to release or cancel, with strokeStart_ as the
 * drawing it is compared with or returned to. Frame operations first end a running gesture and put
 * the selection down, then record the state before they change it. A lifted selection is redrawn
 * from its own cells and the drawing beneath, so it can move without rubbing anything out. File
 * names and the modified mark follow from file_ and from comparing the present state with clean_.
 */
#include "core/session.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/translate.h"

namespace curedit {

namespace {

// The suffixes of the files the editor writes, still and animated; both four characters.

// The last part of a path.
std::string_view fileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder a path lies in; "/" for a file at the root.
std::string folderOf(std::string_view path) {
    // "/home/a.cur" gives "/home" and "/a.cur" gives "/"; a path with no slash gives an empty
    // folder.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
}

// A name without its extension: up to the last dot, unless that dot begins the name.
std::string_view withoutExtension(std::string_view name) {
    // "a.b.cur" gives "a.b", while ".cur" stays whole, as cutting it would leave no name.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

Session::Session(std::string startFolder, SavedExtensionRule withoutSavedExtension)
    : saveFolder_(std::move(startFolder)), withoutSavedExtension_(withoutSavedExtension) {}

// Without a rule the name comes back unchanged, and restore then takes any file it is given as
// converted.
std::string_view Session::withoutSavedExtension(std::string_view name) const {
    return withoutSavedExtension_ ? withoutSavedExtension_(name) : name;
}

// Contents are compared, not a flag set by edits, so drawing the old cells again by hand clears
// the mark just as an undo does.
bool Session::isModified() const { return cursor_ != clean_.cursor || file_ != clean_.file; }

// An empty path leaves saveFolder_ alone, so a drawing without a file keeps the folder used
// before.
void Session::setFile(FileIdentity file) {
    file_ = std::move(file);
    // The next save goes where the file is.
    if (!file_.path.empty()) saveFolder_ = folderOf(file_.path);
}

bool Session::change(const Document& next, StepKind kind) {
    // A running gesture must become its own step first; otherwise its half-made drawing would be
    // taken for the state before this change.
    finishStroke();
    dropSelection();
    Frame& frame = cursor_.frame(currentFrame_);
    if (frame.document == next) return false;
    // The step is made from the frame as it is before the assignment below; recorded after it, an
    // undo would have nothing to go back to.
    history_.record(Step::ofFrame(kind, currentFrame_, frame));
    frame.document = next;
    shareHotspot();
    return true;
}

// The current frame is the source, so this must run while currentFrame_ still names the frame
// whose hotspot was changed.
void Session::shareHotspot() {
    const Hotspot hotspot = cursor_.frame(currentFrame_).document.hotspot();
    for (std::size_t i = 0; i < cursor_.frameCount(); ++i)
        cursor_.frame(i).document.setHotspot(hotspot);
}

bool Session::transformFrame(const std::function<Document(const Document&)>& apply) {
    Document next = apply(document());
    // change ends by giving the current frame's hotspot to the others. Putting the old one back
    // here keeps a mirrored frame from moving the hotspot of the whole animation.
    if (cursor_.frameCount() > 1) next.setHotspot(document().hotspot());
    return change(next);
}

bool Session::changeAll(const std::function<Document(const Document&)>& apply, StepKind kind) {
    finishStroke();
    dropSelection();
    // The work is done on a copy, so the old cursor is still whole for the comparison and for the
    // step.
    std::vector<Frame> frames = cursor_.frames();
    for (Frame& frame : frames) frame.document = apply(frame.document);
    for (Frame& frame : frames) frame.document.setHotspot(frames.front().document.hotspot());
    Cursor next(std::move(frames));
    if (next == cursor_) return false;
    history_.record(Step::ofCursor(kind, cursor_, currentFrame_));
    cursor_ = std::move(next);
    return true;
}

const Document* Session::frameBeneath() const {
    const std::size_t count = cursor_.frameCount();
    if (count < 2) return nullptr;
    // With three frames, frame 0 gets frame 2 and frame 2 gets frame 1.
    return &cursor_.frame(currentFrame_ == 0 ? count - 1 : currentFrame_ - 1).document;
}

bool Session::canMoveFrame(int offset) const {
    // Offsets other than -1 and 1 are refused, which lets moveFrame look only at the sign.
    if (offset == -1) return currentFrame_ > 0;
    return offset == 1 && currentFrame_ + 1 < cursor_.frameCount();
}

bool Session::goToFrame(std::size_t index) {
    // The gesture has to end before currentFrame_ changes, because release compares strokeStart_
    // with the current frame. This happens even when the index is then ignored.
    finishStroke();
    dropSelection();
    if (index >= cursor_.frameCount() || index == currentFrame_) return false;
    currentFrame_ = index;
    return true;
}

bool Session::addFrame(NewFrame from) {
    finishStroke();
    dropSelection();
    if (!canAddFrame()) return false;
    // The copy brings its time along; an empty frame starts from Frame{} with its default time and
    // takes over only the hotspot.
    Frame added = cursor_.frame(currentFrame_);
    if (from == NewFrame::Empty) {
        const Hotspot hotspot = added.document.hotspot();
        added = Frame{};
        added.document.setHotspot(hotspot);
    }
    const std::size_t at = currentFrame_ + 1;
    history_.record(Step::ofInsertedFrame(StepKind::Frames, at));
    cursor_.insertFrame(at, std::move(added));
    currentFrame_ = at;
    return true;
}

bool Session::insertFrames(std::vector<Frame> frames) {
    finishStroke();
    dropSelection();
    // The frames go in all together or not at all: a list that would pass kMaxFrames is not cut
    // short.
    if (frames.empty() || cursor_.frameCount() + frames.size() > kMaxFrames) return false;
    history_.record(Step::ofCursor(StepKind::Frames, cursor_, currentFrame_));
    // Read before the insertions and given to each new frame, so that the cursor still has one
    // hotspot.
    const Hotspot hotspot = document().hotspot();
    const std::size_t first = currentFrame_ + 1;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        frames[index].document.setHotspot(hotspot);
        cursor_.insertFrame(first + index, std::move(frames[index]));
    }
    currentFrame_ = first;
    return true;
}

bool Session::deleteFrame() {
    finishStroke();
    dropSelection();
    if (!canDeleteFrame()) return false;
    const std::size_t at = currentFrame_;
    // The removed frame goes into the step before removeFrame, since an undo has to put it back.
    history_.record(Step::ofRemovedFrame(StepKind::Frames, at, cursor_.frame(at)));
    cursor_.removeFrame(at);
    // Deleting frame 2 makes frame 1 current; deleting frame 0 leaves index 0, now the frame that
    // followed.
    currentFrame_ = at == 0 ? 0 : at - 1;
    return true;
}

bool Session::moveFrame(int offset) {
    finishStroke();
    dropSelection();
    if (!canMoveFrame(offset)) return false;
    const std::size_t to = offset < 0 ? currentFrame_ - 1 : currentFrame_ + 1;
    // The step names the pair by its lower index: moving frame 3 back and moving frame 2 on both
    // swap 2 and 3.
    const std::size_t first = std::min(currentFrame_, to);
    history_.record(Step::ofSwappedFrames(StepKind::Frames, first));
    cursor_.swapFrames(first, first + 1);
    currentFrame_ = to;
    return true;
}

bool Session::setFrameTime(int ms) {
    finishStroke();
    dropSelection();
    Frame& frame = cursor_.frame(currentFrame_);
    // Limited before the comparison, so asking for a time beyond the limit when the frame is
    // already at it records nothing.
    const std::uint32_t limited = limitedFrameMs(ms);
    if (frame.ms == limited) return false;
    history_.record(Step::ofFrame(StepKind::Frames, currentFrame_, frame));
    frame.ms = limited;
    return true;
}

bool Session::setEveryFrameTime(int ms) {
    finishStroke();
    dropSelection();
    std::vector<Frame> frames = cursor_.frames();
    for (Frame& frame : frames) frame.ms = limitedFrameMs(ms);
    // Frames that have the limited time already make an equal cursor, and then no step is
    // recorded.
    Cursor next(std::move(frames));
    if (next == cursor_) return false;
    history_.record(Step::ofCursor(StepKind::Frames, cursor_, currentFrame_));
    cursor_ = std::move(next);
    return true;
}

bool Session::press(double x, double y, PointerButton button, Tool tool, int cellSize,
                    DrawingTool drawing) {
    if (strokeActive()) return false;
    Document& document = cursor_.frame(currentFrame_).document;
    // Taken before anything is painted. If the press is refused below, gesture_ stays None and
    // this copy is not used.
    strokeStart_ = document;
    const ToolInfo* palette = toolInfo(tool);
    const DrawingToolInfo* drawingTool = drawingToolInfo(drawing);
    if (!palette || !drawingTool) return false;
    // The hotspot tool goes this way under any drawing tool. The gesture starts only if stroke_
    // took the press, so one it refused needs no release.
    if (tool == Tool::Hotspot || drawing == DrawingTool::Pen) {
        const bool changed = stroke_.press(document, x, y, button, tool, cellSize);
        if (stroke_.active()) gesture_ = Gesture::Pen;
        return changed;
    }
    const std::optional<Cell> cell = cellAt(x, y, cellSize);
    if (!cell || !palette->kind) return false;
    CellKind kind = *palette->kind;
    if (button == PointerButton::Right)
        kind = CellKind::Transparent;
    else if (button != PointerButton::Left)
        return false;
    if (drawing == DrawingTool::Fill) {
        // The filling is complete at the press, but the gesture stays open so that release records
        // it and cancel can take it back.
        gesture_ = Gesture::Fill;
        document = floodFilled(document, *cell, kind);
        return document != strokeStart_;
    }
    if (drawing == DrawingTool::Selection) {
        if (button != PointerButton::Left) return false;
        if (selection_ && selection_->contains(*cell)) {
            // The cells are lifted at the press and still show where they lay, so nothing changes
            // on the drawing until the drag reaches another cell.
            lift();
            gesture_ = Gesture::MoveSelection;
            selectionAtPress_ = *selection_;
            shapeFrom_ = *cell;
            return false;
        }
        // A press outside the old selection puts it down. No new one exists until move sets it.
        dropSelection();
        gesture_ = Gesture::Select;
        shapeFrom_ = *cell;
        return false;
    }
    if (!drawingTool->shape) return false;
    gesture_ = Gesture::Shape;
    shape_ = *drawingTool->shape;
    shapeKind_ = kind;
    shapeFrom_ = *cell;
    // Start and end are the same cell here, so a click without a drag already shows the smallest
    // shape.
    return showShape(*cell, false);
}

bool Session::showShape(Cell to, bool constrained) {
    if (constrained) to = constrainedEnd(shape_, shapeFrom_, to);
    // Each preview starts again from the drawing at the press, so cells of an earlier, larger
    // shape do not stay behind.
    Document next = strokeStart_;
    if (shape_ == Shape::Line) {
        // Cut where it leaves the drawing, so that a far end costs no more than a near one.
        for (const Cell& cell : drawingCellsOfLine(shapeFrom_, to))
            next.setCell(cell.column, cell.row, shapeKind_);
    } else {
        // A corner far off the drawing is brought within four drawings of it, so that a
        // filled shape never walks millions of cells: a rectangle's cells on the drawing stay
        // the same, and an ellipse that large shows only a side of it anyway.
        to.column = std::clamp(to.column, -4 * kCursorSize, 5 * kCursorSize - 1);
        // With 32 cells a side the range is -128 to 159: a row of 1000 becomes 159.
        to.row = std::clamp(to.row, -4 * kCursorSize, 5 * kCursorSize - 1);
        for (const Cell& cell : shapeCells(shape_, shapeFrom_, to))
            next.setCell(cell.column, cell.row, shapeKind_);
    }
    Document& document = cursor_.frame(currentFrame_).document;
    if (next == document) return false;
    document = next;
    return true;
}

bool Session::move(double x, double y, int cellSize, bool constrained) {
    switch (gesture_) {
        case Gesture::Pen:
            return stroke_.move(cursor_.frame(currentFrame_).document, x, y, cellSize);
        case Gesture::Shape:
            if (const std::optional<Cell> to = latticeCellAt(x, y, cellSize))
                return showShape(*to, constrained);
            return false;
        case Gesture::Select:
            if (const std::optional<Cell> to = latticeCellAt(x, y, cellSize)) {
                // The moving end is held to the drawing, so a drag past an edge selects up to the
                // edge cell.
                const Cell inside{std::clamp(to->column, 0, kCursorSize - 1),
                                  std::clamp(to->row, 0, kCursorSize - 1)};
                selection_ = rectBetween(shapeFrom_, inside);
            }
            return false;
        case Gesture::MoveSelection:
            if (const std::optional<Cell> to = latticeCellAt(x, y, cellSize)) {
                // Kept within a drawing's reach, so that no cell position can overflow.
                const int dx =
                    std::clamp(to->column - shapeFrom_.column, -kCursorSize, kCursorSize);
                // The offset is counted from the press, not from the last move, so skipped pointer
                // events add no error: pressed at row 5 with the pointer at row 9, a selection
                // that began at row 3 goes to row 7.
                const int dy = std::clamp(to->row - shapeFrom_.row, -kCursorSize, kCursorSize);
                const CellRect moved{selectionAtPress_.column + dx, selectionAtPress_.row + dy,
                                     selectionAtPress_.width, selectionAtPress_.height};
                if (moved == *selection_) return false;
                selection_ = moved;
                // A copy, because showLifted overwrites the drawing. The selection may move with
                // no cell changing, for instance when transparent cells pass over a drawing left
                // to show through.
                const Document shown = document();
                showLifted();
                return document() != shown;
            }
            return false;
        case Gesture::None:
        case Gesture::Fill:
            return false;
    }
    return false;
}

bool Session::release() {
    if (!strokeActive()) return false;
    stroke_.release();
    // A click without a drag marks nothing.
    if (gesture_ == Gesture::Select && selection_ && selection_->width == 1 &&
        selection_->height == 1)
        selection_.reset();
    // Cleared before the comparison below, so a gesture that changed nothing ends as well.
    gesture_ = Gesture::None;
    Frame& frame = cursor_.frame(currentFrame_);
    if (frame.document == strokeStart_) return false;
    // Cells unchanged: the stroke only moved the hotspot.
    Document cellsOnly = frame.document;
    // With the old hotspot put back, equality means that no cell differs. If both cells and
    // hotspot changed, the step counts as a Stroke.
    cellsOnly.setHotspot(strokeStart_.hotspot());
    const StepKind kind = cellsOnly == strokeStart_ ? StepKind::Hotspot : StepKind::Stroke;
    // The frame already shows the result, so the state before is put together from strokeStart_
    // and the frame's own time.
    history_.record(Step::ofFrame(kind, currentFrame_, Frame{strokeStart_, frame.ms}));
    shareHotspot();
    return true;
}

bool Session::cancel() {
    if (!strokeActive()) return false;
    stroke_.release();
    // The place goes back with the drawing below. The cells stay lifted, so the selection can be
    // dragged again.
    if (gesture_ == Gesture::MoveSelection) selection_ = selectionAtPress_;
    if (gesture_ == Gesture::Select) selection_.reset();
    gesture_ = Gesture::None;
    Document& document = cursor_.frame(currentFrame_).document;
    if (document == strokeStart_) return false;
    document = strokeStart_;
    return true;
}

bool Session::pressTakesKind(PointerButton button, bool control, Tool tool, DrawingTool drawing) {
    return button == PointerButton::Left && control && tool != Tool::Hotspot &&
           drawing != DrawingTool::Selection;
}

std::optional<Tool> Session::toolOfCellAt(double x, double y, int cellSize) const {
    const std::optional<Cell> cell = cellAt(x, y, cellSize);
    if (!cell) return std::nullopt;
    const CellKind kind = document().cell(cell->column, cell->row);
    // A tool without a kind holds an empty optional, which equals no kind, so the hotspot tool
    // cannot be the answer for a cell.
    for (const ToolInfo& info : kTools)
        if (info.kind == kind) return info.tool;
    return std::nullopt;
}

Session::GestureStep Session::pressKey(Cell cell, Tool tool, DrawingTool drawing,
                                       bool constrained) {
    // The middle of the cell, at one pixel a cell.
    const double x = cell.column + 0.5;
    const double y = cell.row + 0.5;
    bool shown = false;
    // A running gesture means this is the second key press: it moves the end to this cell, and the
    // release below closes the gesture.
    if (strokeActive()) {
        shown = move(x, y, 1, constrained);
    } else {
        shown = press(x, y, PointerButton::Left, tool, 1, drawing);
        const DrawingToolInfo* info = drawingToolInfo(drawing);
        const bool twoEnds =
            tool != Tool::Hotspot && info && (info->shape || drawing == DrawingTool::Selection);
        // The gesture is left open for the next key press to finish.
        if (twoEnds) return shown ? GestureStep::Shown : GestureStep::Nothing;
    }
    if (release()) return GestureStep::Recorded;
    return shown ? GestureStep::Shown : GestureStep::Nothing;
}

// Unlike change, this leaves the selection and the hotspots of other frames alone. The frame must
// still hold the old drawing when it is called, so callers that have drawn a preview put the old
// one back first.
bool Session::record(const Document& next) {
    Frame& frame = cursor_.frame(currentFrame_);
    if (frame.document == next) return false;
    history_.record(Step::ofFrame(StepKind::Transformation, currentFrame_, frame));
    frame.document = next;
    return true;
}

void Session::select(const CellRect& rect) {
    finishStroke();
    dropSelection();
    const CellRect on = onDrawing(rect);
    if (!on.empty()) selection_ = on;
}

// The drawing is not touched, as the lifted cells are already painted into it. Clearing
// nudgeRecord_ keeps the moves of a later selection out of this one's step.
void Session::dropSelection() {
    selection_.reset();
    lifted_ = false;
    liftedCells_ = {};
    nudgeRecord_ = 0;
}

void Session::lift() {
    // A second lift would take the cells from the drawing as shown, mixing in what lies beneath
    // and losing those past an edge.
    if (!selection_ || lifted_) return;
    const Document& now = document();
    beforeLift_ = now;
    liftedCells_ = patchOf(now, *selection_);
    underLifted_ = cleared(now, *selection_);
    lifted_ = true;
}

// Needs a selection with lifted cells and writes no history. Starting from underLifted_ brings
// back what the cells covered at their last place.
void Session::showLifted() {
    cursor_.frame(currentFrame_).document = placed(
        underLifted_, liftedCells_, {selection_->column, selection_->row}, selectionBackground_);
}

bool Session::putSelectionBack() {
    finishStroke();
    if (!selection_) return false;
    // Read before dropSelection, which clears lifted_. Going back is recorded as a new step, so it
    // can itself be undone.
    const bool wasLifted = lifted_;
    const Document before = beforeLift_;
    dropSelection();
    return wasLifted && record(before);
}

std::optional<Patch> Session::selectedPatch() const {
    if (!selection_) return std::nullopt;
    // Read from the drawing, not from liftedCells_: where the background shows through, its cells
    // are taken too, and cells past an edge come out transparent.
    return patchOf(document(), *selection_);
}

bool Session::moveSelection(int columns, int rows) {
    finishStroke();
    if (!selection_ || (columns == 0 && rows == 0)) return false;
    // The run's step, still the newest, holds the drawing before its first move.
    const bool joinsRun = lifted_ && nudgeRecord_ != 0 && nudgeRecord_ == history_.records();
    // joinsRun is worked out before this: it needs cells already lifted and a record count
    // unchanged since the last recorded move, so another step in between starts a new run.
    lift();
    const Document before = document();
    // With 32 cells a side, column 30 moved by 5 stops at 32, just past the right edge, from where
    // the cells can still be brought back.
    selection_->column = std::clamp(selection_->column + columns, -kCursorSize, kCursorSize);
    selection_->row = std::clamp(selection_->row + rows, -kCursorSize, kCursorSize);
    showLifted();
    const Document moved = document();
    // No new step is made: the run's step holds the drawing before its first move, so one undo
    // takes back the whole run.
    if (joinsRun) return moved != before;
    // The old drawing goes back so that record sees the difference and stores the right state.
    cursor_.frame(currentFrame_).document = before;
    const bool recorded = record(moved);
    nudgeRecord_ = recorded ? history_.records() : 0;
    return recorded;
}

bool Session::deleteSelection() {
    finishStroke();
    if (!selection_) return false;
    // Copied, because dropSelection clears selection_.
    const CellRect rect = *selection_;
    dropSelection();
    return record(cleared(document(), rect));
}

bool Session::paste(const Patch& patch, Cell at) {
    finishStroke();
    dropSelection();
    // The cell count must match the sides, since placed reads through at(), which checks no range.
    if (patch.width <= 0 || patch.height <= 0 ||
        patch.cells.size() != static_cast<std::size_t>(patch.width * patch.height))
        return false;
    beforeLift_ = document();
    // Nothing was taken off the drawing, so what lies beneath a paste is the whole drawing, unlike
    // in lift.
    underLifted_ = document();
    liftedCells_ = patch;
    selection_ = CellRect{at.column, at.row, patch.width, patch.height};
    lifted_ = true;
    const Document pasted = placed(underLifted_, liftedCells_, at, selectionBackground_);
    record(pasted);
    // A paste that changes no cell is still a selection to move.
    return true;
}

bool Session::setSelectionBackground(SelectionBackground background) {
    finishStroke();
    if (background == selectionBackground_) return false;
    selectionBackground_ = background;
    // The new setting is kept even with nothing lifted, and the next lifted selection is shown by
    // it.
    if (!lifted_) return false;
    const Document before = document();
    showLifted();
    const Document shown = document();
    cursor_.frame(currentFrame_).document = before;
    return record(shown);
}

bool Session::transformSelection(Patch (*transform)(const Patch&)) {
    finishStroke();
    if (!selection_) return false;
    lift();
    // The lifted cells are transformed, not those on screen, so a part hidden past an edge is kept
    // and may come into view.
    liftedCells_ = transform(liftedCells_);
    selection_->width = liftedCells_.width;
    selection_->height = liftedCells_.height;
    const Document before = document();
    showLifted();
    const Document turned = document();
    cursor_.frame(currentFrame_).document = before;
    return record(turned);
}

std::optional<StepKind> Session::undo() {
    // A running gesture is not ended here, as other operations do; the undo is refused until it is
    // over.
    return canUndo() ? exchangeStep(&History::undo) : std::nullopt;
}

std::optional<StepKind> Session::redo() {
    return canRedo() ? exchangeStep(&History::redo) : std::nullopt;
}

std::optional<StepKind> Session::exchangeStep(HistoryMove move) {
    dropSelection();
    FileIdentity file = file_;
    const std::optional<StepKind> kind = (history_.*move)(cursor_, file, &currentFrame_);
    // Only a real change of file goes through setFile, so undoing a stroke does not reset a save
    // folder chosen in the dialog.
    if (file != file_) setFile(std::move(file));
    // The step may leave fewer frames than before, and currentFrame_ must stay a valid index for
    // shareHotspot below.
    currentFrame_ = std::min(currentFrame_, cursor_.frameCount() - 1);
    // A frame's step brings back that frame's hotspot, which is every frame's.
    shareHotspot();
    return kind;
}

void Session::open(Cursor opened, const std::string& path, bool converted) {
    finishStroke();
    dropSelection();
    // An open that replaced the drawing is a step of the history, so it can be taken back.
    history_.record(Step::ofCursor(StepKind::Open, cursor_, currentFrame_).withFile(file_));
    cursor_ = std::move(opened);
    currentFrame_ = 0;
    shareHotspot();
    setFile({path, converted});
    // Set last, when the hotspots are shared and the file is set; an earlier copy could differ
    // from the state and show the mark at once.
    if (!converted) clean_ = {cursor_, file_};
}

bool Session::startNew() {
    finishStroke();
    dropSelection();
    if (cursor_ == Cursor() && file_ == FileIdentity()) return false;
    history_.record(Step::ofCursor(StepKind::Open, cursor_, currentFrame_).withFile(file_));
    cursor_ = Cursor();
    currentFrame_ = 0;
    // saveFolder_ is left as it was, so the new drawing is proposed for the folder last used.
    file_ = {};
    clean_ = {cursor_, file_};
    return true;
}

std::string Session::saved(const std::string& path) {
    finishStroke();
    setFile({path, false});
    clean_ = {cursor_, file_};
    keptCursor_.reset();
    // Hands over the old path and empties keptPath_ in one go, so the same path is not returned
    // for discarding twice.
    return std::exchange(keptPath_, std::string());
}

void Session::restore(Cursor kept, const std::string& filePath, const std::string& keptPath) {
    finishStroke();
    dropSelection();
    // clean_ is not updated here, so a restored drawing that differs from it shows as modified.
    history_.record(Step::ofCursor(StepKind::Restore, cursor_, currentFrame_).withFile(file_));
    cursor_ = std::move(kept);
    currentFrame_ = 0;
    shareHotspot();
    // A file of the kind a save writes is the drawing's; any other it was converted from.
    setFile({filePath, !filePath.empty() && withoutSavedExtension(filePath) == filePath});
    keptPath_ = keptPath;
    // Copied after the hotspots are shared, so needsKeeping finds it equal until the next edit and
    // an exit need not keep it again.
    keptCursor_ = cursor_;
}

bool Session::needsKeeping() const {
    // The kept drawing counts only while its contents equal the present ones and its path is still
    // held.
    return isModified() && !(keptCursor_ && *keptCursor_ == cursor_ && !keptPath_.empty());
}

std::string Session::kept(const std::string& keptPath) {
    keptCursor_ = cursor_;
    return std::exchange(keptPath_, keptPath);
}

// What a converted drawing's name gets, so that it never writes over its original.
static std::string convertedSuffix() { return translated("Session", "-чб"); }

std::string Session::windowTitle() const {
    const std::string program = translated("Session", kProgramTitle);
    // A modified drawing without a file goes on to the longer title. The "[*]" is put in either
    // way, and the window decides whether to show the mark.
    if (file_.path.empty() && !isModified()) return program;
    const std::string name =
        file_.path.empty() ? translated("Session", "Без имени") : std::string(fileName(file_.path));
    return name + "[*] — " + program;
}

std::string Session::proposedSaveName() const {
    if (file_.path.empty()) return translated("Session", "Имя файла");
    const std::string_view name = fileName(file_.path);
    // A converted original is never proposed to be written over.
    if (file_.converted) return std::string(withoutExtension(name)) + convertedSuffix();
    return std::string(withoutSavedExtension(name));
}

std::string Session::exportName(std::string_view suffix) const {
    if (file_.path.empty()) return "cursor" + std::string(suffix);
    const std::string_view original = fileName(file_.path);
    const std::string name = std::string(withoutExtension(original)) + std::string(suffix);
    // Never one «Да» away from writing over the picture a converted drawing came from.
    if (file_.converted && name == original)
        return std::string(withoutExtension(original)) + convertedSuffix() + std::string(suffix);
    return name;
}

std::string Session::proposedSaveFolder(const std::function<bool(const std::string&)>& writable,
                                        const std::string& home) const {
    // The folder is tested at each call, and saveFolder_ is not replaced, so it is proposed again
    // once it can be written.
    return writable(saveFolder_) ? saveFolder_ : home;
}

}  // namespace curedit
