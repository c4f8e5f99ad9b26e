#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/cursor.h"
#include "core/history.h"
#include "core/painting.h"
#include "core/selection.h"
#include "core/shapes.h"
#include "core/tools.h"
#include "core/translate.h"

namespace curedit {

// Where a new frame comes from.
enum class NewFrame { Copy, Empty };

// The program's name, as the window title and every message box show it.
inline constexpr const char* kProgramTitle =
    CUREDIT_TRANSLATE_NOOP("Session", "Редактор курсоров(ч/б)");

// One editing session: the cursor being edited, its history, the file it belongs to, what
// counts as unchanged, and the drawing kept over an exit. It holds the rules of names and
// marks that the windows show; it reads and writes no file (the caller does, and tells it how
// that went). Paths are absolute, UTF-8 text, as the windows show them.
//
// What counts as unchanged ("clean") is the cursor and file last saved or opened as an exact
// copy, or the empty start: the title is marked whenever the state differs from it. A
// converted open (an image, a cursor file taken by conversion) stays marked until it is
// saved, and leaves the clean state where it was, so that undoing it clears the mark again.
// A file name without the extension a save gives it (".cur" of a still cursor, ".ani" of an
// animation: the format table's withoutSavedExtension), or the name itself when it has none.
// The formats live above this layer, so the session is handed the rule.
using SavedExtensionRule = std::string_view (*)(std::string_view name);

class Session {
  public:
    // Starts with one empty frame, no file, nothing to undo; saves are proposed in
    // startFolder until a file says otherwise. withoutSavedExtension tells the files a save
    // writes as they are; without it, no name has such an extension.
    explicit Session(std::string startFolder = {},
                     SavedExtensionRule withoutSavedExtension = nullptr);

    const Cursor& cursor() const { return cursor_; }
    // The frame the editing acts on; below cursor().frameCount().
    std::size_t currentFrame() const { return currentFrame_; }
    // The current frame's drawing.
    const Document& document() const { return cursor_.frame(currentFrame_).document; }
    const FileIdentity& file() const { return file_; }
    const History& history() const { return history_; }

    // Nothing can be taken back or brought back while a stroke runs.
    bool canUndo() const { return !strokeActive() && history_.canUndo(); }
    bool canRedo() const { return !strokeActive() && history_.canRedo(); }
    // The state differs from the clean one.
    bool isModified() const;

    // Replaces the current frame's drawing as one step of that kind; a drawing equal to the
    // one in place changes nothing. Returns whether it changed. Ends a running stroke first.
    bool change(const Document& next, StepKind kind = StepKind::Transformation);

    // A transformation of the current frame alone, as one step (Transformation); returns
    // whether it changed. It moves the cursor's one hotspot only when this is its only
    // frame: the other frames still point where they did.
    bool transformFrame(const std::function<Document(const Document&)>& apply);

    // Replaces every frame's drawing by apply of it, as one step of that kind; returns
    // whether any changed. The hotspot stays one for all: each frame takes the first's.
    bool changeAll(const std::function<Document(const Document&)>& apply,
                   StepKind kind = StepKind::Transformation);

    // The frame shown faintly beneath the current one where the view asks for it: the frame
    // before, the first frame's being the last, as the animation goes round; nullptr for a
    // cursor of one frame.
    const Document* frameBeneath() const;

    // Whether the frame operations below can do anything now: a new frame while there are
    // fewer than kMaxFrames, a delete while there is more than one, a move by offset (-1 or
    // +1) where the current frame has a neighbour that way.
    bool canAddFrame() const { return cursor_.frameCount() < kMaxFrames; }
    bool canDeleteFrame() const { return cursor_.frameCount() > 1; }
    bool canMoveFrame(int offset) const;

    // Shows another frame; index past the last is ignored. Not a step of the history.
    // Returns whether the current frame changed. Ends a running stroke and puts the
    // selection down first, as every frame operation below does.
    bool goToFrame(std::size_t index);
    // The frame operations, each one step (StepKind::Frames) and each returning whether it
    // changed anything. A new frame goes after the current one, with the current one's time
    // when a copy and kDefaultFrameMs when empty, and becomes current; none past
    // kMaxFrames. The last frame is never deleted; after a delete the frame before it is
    // current, or the new first one. Each step holds the one frame it concerns.
    bool addFrame(NewFrame from);
    // Puts frames in after the current one as one step (StepKind::Frames), each taking the
    // cursor's hotspot; the first of them becomes current. Nothing when there are none or when
    // there would be more than kMaxFrames.
    bool insertFrames(std::vector<Frame> frames);
    bool deleteFrame();
    // Moves the current frame one place back (offset -1) or on (+1); it stays current.
    bool moveFrame(int offset);
    // Sets the current frame's time to ms, limited to kMinFrameMs..kMaxFrameMs.
    bool setFrameTime(int ms);
    // Sets every frame's time so, as one step.
    bool setEveryFrameTime(int ms);

    // A press-drag-release of the pointer over the current frame. The palette's tool gives
    // the kind (the right button paints transparent whatever it is); the hotspot tool moves
    // the hotspot as the pen does, whatever the drawing tool. What each drawing tool does:
    // - the pen paints at once, cell by cell (painting.h's Stroke);
    // - a shape tool shows the shape from the press cell to the pointer's cell while it
    //   moves (constrained by shapes.h's constrainedEnd when asked), over the drawing as it
    //   was at the press; cells off the drawing are never painted;
    // - the fill fills at the press (shapes.h's floodFilled);
    // - the selection paints nothing here.
    // press and move return whether the drawing changed; release makes the whole gesture
    // one step (Hotspot when it only moved the hotspot, else Stroke) and returns whether it
    // recorded one; cancel puts back the drawing as it was at the press, records nothing,
    // and returns whether the drawing changed. A press while a gesture runs is ignored, and
    // so is one off the drawing.
    bool press(double x, double y, PointerButton button, Tool tool, int cellSize,
               DrawingTool drawing = DrawingTool::Pen);
    bool move(double x, double y, int cellSize, bool constrained = false);
    bool release();
    bool cancel();
    bool strokeActive() const { return gesture_ != Gesture::None; }

    // Ctrl+click: a press of the left button with a tool that paints (neither the hotspot tool
    // nor the selection) takes the kind of the cell under the pointer into the palette
    // (toolOfCellAt) and paints nothing.
    static bool pressTakesKind(PointerButton button, bool control, Tool tool, DrawingTool drawing);
    // The palette's tool of the kind of the current frame's cell under (x, y); nullopt off the
    // drawing.
    std::optional<Tool> toolOfCellAt(double x, double y, int cellSize) const;

    // What a step of a gesture did, for the caller to show.
    enum class GestureStep {
        Nothing,
        Shown,     // the drawing changed while the gesture runs; the history waits for its end
        Recorded,  // the gesture ended as one step of the history
    };
    // Space at the keyboard's cell, the pointer of those without a mouse: a shape or a
    // selection has two ends, the first Space setting its start and the next its end
    // (constrained there as move constrains, when asked); the pen, the fill and the hotspot
    // tool paint at once, as a click does.
    GestureStep pressKey(Cell cell, Tool tool, DrawingTool drawing, bool constrained);

    // The selection: a rectangle of cells marked by the selection tool (a drag; a click
    // outside a selection puts it down) or selectAll. Once moved or turned its cells are
    // lifted: the drawing shows them at the selection's place over the drawing they were
    // lifted from, with transparent cells where they lay. A paste is lifted from the start.
    // Each change of the drawing here is one step (Transformation). Anything else that
    // changes the drawing, an undo or redo among them, puts the selection down first, where
    // it is.
    const std::optional<CellRect>& selection() const { return selection_; }
    // Marks the part of rect on the drawing, putting down any selection before; nothing
    // when that part is empty. No step.
    void select(const CellRect& rect);
    void selectAll() { select({0, 0, kCursorSize, kCursorSize}); }
    // Puts the selection down where it is: the drawing stays as shown. No step.
    void dropSelection();
    // The drawing as it was before the selection was lifted (or pasted), and no selection;
    // returns whether the drawing changed.
    bool putSelectionBack();
    // The cells the selection shows now; nullopt without one.
    std::optional<Patch> selectedPatch() const;
    // Moves the selection by whole cells, lifting it first. A run of these moves of one
    // selection, with no other step between, is one step. Returns whether it changed.
    bool moveSelection(int columns, int rows);
    // Transparent cells where the selection is, and no selection. Returns whether the
    // drawing changed.
    bool deleteSelection();
    // A lifted selection of patch's cells with its top-left cell at `at`, the one before put
    // down first.
    bool paste(const Patch& patch, Cell at);
    // What a lifted selection's transparent cells do: cover the drawing beneath or, as at the
    // start, let it show. A change shows a lifted selection anew, as one step; returns
    // whether the drawing changed.
    SelectionBackground selectionBackground() const { return selectionBackground_; }
    bool setSelectionBackground(SelectionBackground background);
    // The selection's cells transformed in place (their top-left corner stays), lifting them
    // first.
    bool transformSelection(Patch (*transform)(const Patch&));

    // Take back and bring back one step, with the file it belonged to. Return the kind of
    // the step; nullopt when there was nothing to do.
    std::optional<StepKind> undo();
    std::optional<StepKind> redo();

    // A file opened (or imported) in place of the cursor, as one step: undoing it brings back
    // the cursor and the file before. An exact copy of its file becomes the clean state; a
    // converted one leaves the clean state alone.
    void open(Cursor opened, const std::string& path, bool converted);
    // «Новый»: one empty frame and no file, as one step (Open) that undoing takes back; it is
    // the clean state, as at the start. Nothing when that is what there is already; returns
    // whether it changed.
    bool startNew();
    // The cursor was saved to path as an exact copy: it is clean, belongs to path, and the
    // drawing kept over an exit is needed no more. Returns that kept drawing's path to
    // discard ("" for none).
    std::string saved(const std::string& path);

    // A drawing kept over an exit brought back at the start, as one step. It belongs to
    // filePath, converted unless that names a file a save writes (by the session's rule): a file
    // that is no cursor of ours is never proposed to be written over. keptPath is where it lies
    // until it is saved or kept anew.
    void restore(Cursor kept, const std::string& filePath, const std::string& keptPath);
    // Whether an exit must keep the drawing: it is modified and not what is kept already.
    bool needsKeeping() const;
    // The drawing was kept at keptPath. Returns the path of the one kept before, this
    // drawing's older self, to discard ("" for none).
    std::string kept(const std::string& keptPath);

    // The window title, with "[*]" where the mark «*» goes when modified (as Qt's windows
    // take it): the program's name alone while there is no file and nothing changed, else
    // «name[*] — Редактор курсоров(ч/б)», the name «Без имени» when there is no file.
    std::string windowTitle() const;

    // The name the save dialog proposes, without the extension a save gives it: «Имя файла»
    // when there is no file; the file's name without its extension and with «-чб» after a
    // converted open; else the file's name by the session's rule.
    std::string proposedSaveName() const;
    // The name an export proposes: the file's name without its extension («cursor» when
    // there is no file), then the export's own suffix (".png", or "" for Xcursor); «-чб»
    // before the suffix where that would be the name of the original of a converted open.
    std::string exportName(std::string_view suffix) const;

    // Where saves go: the folder of the file, or the one chosen last in the save dialog.
    const std::string& saveFolder() const { return saveFolder_; }
    // name without the extension a save gives it, by the rule the session was given.
    std::string_view withoutSavedExtension(std::string_view name) const;
    void setSaveFolder(std::string folder) { saveFolder_ = std::move(folder); }
    // The folder the save dialog proposes: the save folder where it can be written, else
    // home.
    std::string proposedSaveFolder(const std::function<bool(const std::string&)>& writable,
                                   const std::string& home) const;

  private:
    using HistoryMove = std::optional<StepKind> (History::*)(Cursor&, FileIdentity&, std::size_t*);
    // Undo or redo, as move: the selection put down first, the file identity, the current
    // frame and the shared hotspot following the step.
    std::optional<StepKind> exchangeStep(HistoryMove move);
    void setFile(FileIdentity file);
    // Gives every frame the current frame's hotspot: the cursor has one.
    void shareHotspot();
    // Ends a running stroke, recording it.
    void finishStroke() { release(); }

    Cursor cursor_;
    std::size_t currentFrame_ = 0;
    FileIdentity file_;
    History history_;
    std::string saveFolder_;
    SavedExtensionRule withoutSavedExtension_ = nullptr;

    struct State {
        Cursor cursor;
        FileIdentity file;
        bool operator==(const State&) const = default;
    };
    State clean_;

    enum class Gesture { None, Pen, Shape, Fill, Select, MoveSelection };
    // The shape as the pointer's position asks for it now, over strokeStart_.
    bool showShape(Cell to, bool constrained);

    Gesture gesture_ = Gesture::None;
    Stroke stroke_;
    Document strokeStart_;  // the drawing before the running gesture
    Shape shape_ = Shape::Line;
    CellKind shapeKind_ = CellKind::Black;
    Cell shapeFrom_;  // the press cell, on the drawing

    // Lifts the selection's cells off the drawing, if they are not yet.
    void lift();
    // Shows the lifted cells at the selection's place.
    void showLifted();
    // Replaces the current frame's drawing as one step; false when it is the same.
    bool record(const Document& next);

    std::optional<CellRect> selection_;
    bool lifted_ = false;
    Patch liftedCells_;
    Document underLifted_;  // the drawing without the lifted cells
    Document beforeLift_;   // the drawing before the lift or paste
    CellRect selectionAtPress_;
    SelectionBackground selectionBackground_ = SelectionBackground::Transparent;
    // The history's count of records when it recorded the latest arrow move of the
    // selection, whose step the moves after it join; 0 for none.
    std::uint64_t nudgeRecord_ = 0;

    std::string keptPath_;
    std::optional<Cursor> keptCursor_;  // what keptPath_ holds
};

}  // namespace curedit
