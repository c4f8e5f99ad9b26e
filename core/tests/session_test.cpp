/*
 * Drives an editing session through its public calls and checks what a user would see: title,
 * proposed names and folders, the drawing, and the steps that undo and redo walk. Many tests are
 * tables, where a row gives the actions or the gesture and the values expected after it. Pointer
 * gestures follow the order press, move, release or cancel, and keyboard gestures use one or two
 * key presses in their place. Undo is the common yardstick, since a recorded gesture has to come
 * off in a single step. The rest covers keeping unsaved drawings and moving between files.
 */
#include "core/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace curedit {
namespace {

// The rule the format table gives the editor's session, which lies above this layer: a save
// writes ".cur" for a still cursor and ".ani" for an animation, in any case.
std::string_view withoutSavedExtension(std::string_view name) {
    // Compares the end of the name without regard to case, so arrow.CUR gives arrow. The result is
    // a view into the caller's characters and must not outlive them.
    for (const std::string_view extension : {".cur", ".ani"}) {
        // Without this test the subtraction in the next line would wrap around for a name shorter
        // than the extension, and substr would throw.
        if (name.size() < extension.size()) continue;
        const std::string_view end = name.substr(name.size() - extension.size());
        // The cast matters: tolower is undefined for negative values, which the bytes of a
        // Cyrillic name can be where char is signed. Only the name's side is lowered, so the
        // extensions above must be written in small letters.
        if (std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return name.substr(0, name.size() - extension.size());
    }
    // A name with another ending comes back whole, as left_ptr.bin does. Callers can tell from
    // that that the rule did not apply.
    return name;
}

// What a user does to a session, one row of a scenario.
enum class Act {
    Paint,          // a change of one cell, as any edit
    OpenExact,      // a cursor file opened as an exact copy
    OpenConverted,  // an image, or a cursor taken by conversion
    Save,
    Undo,
    Redo,
    Restore,  // a kept drawing that belongs to `path`
};

// The path counts for opening, saving and restoring; the other acts ignore it and the tables leave
// it empty.
struct Action {
    Act act;
    std::string path;
};

// One black cell in the top row, so different columns give unequal drawings and a test can tell
// them apart by a number.
Document drawingWith(int column) {
    Document document;
    document.setCell(column, 0, CellKind::Black);
    return document;
}

// The counter belongs to the caller and runs on over all actions of a scenario. Each new drawing
// therefore differs from those before it; a repeated one would be no change and record no step,
// and the undos in the tables would be off by one.
void perform(Session& session, const Action& action, int& painted) {
    switch (action.act) {
        case Act::Paint: {
            // Works on a copy, which is handed in as a whole, so the session can compare old and
            // new and record the step itself.
            Document next = session.document();
            // Row 1 is used here and row 0 by opened drawings, so painting never hits the cell
            // that came with a file. The first paint goes to column 1, as the counter is raised
            // before use.
            next.setCell(++painted, 1, CellKind::White);
            session.change(next);
            break;
        }
        case Act::OpenExact:
        case Act::OpenConverted:
            // Both kinds of opening share one call; the last argument alone tells the session that
            // the file on disk is not the same as what is now shown.
            session.open(Cursor(drawingWith(++painted)), action.path,
                         action.act == Act::OpenConverted);
            break;
        case Act::Save:
            session.saved(action.path);
            break;
        case Act::Undo:
            // The returned kind is ignored here. The scenarios judge an undo by the state it
            // leaves.
            session.undo();
            break;
        case Act::Redo:
            session.redo();
            break;
        case Act::Restore:
            // The kept file's path is the same for each restore, which suffices as the tables
            // restore at most once in a row.
            session.restore(Cursor(drawingWith(++painted)), action.path, "/state/unsaved-1.cur");
            break;
    }
}

struct Scenario {
    const char* name;
    std::vector<Action> actions;
    std::string title;       // as shown
    std::string saveName;    // proposed by the save dialog
    std::string exportName;  // proposed by «Экспорт в PNG…»
};
// Without this GoogleTest would print each action and title of a failing row; the name is enough
// to find it.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class Scenarios : public ::testing::TestWithParam<Scenario> {};

// The title as a window shows it: the mark where the title asks for it when modified.
std::string shownTitle(const Session& session) {
    // The session leaves the placeholder [*] in its title for the window to fill in. For example,
    // a.cur[*] followed by the program's name becomes a.cur* when modified and a.cur when clean.
    std::string title = session.windowTitle();
    const std::size_t mark = title.find("[*]");
    // A title may have no placeholder at all and is then shown unchanged.
    if (mark == std::string::npos) return title;
    // Skips three bytes, the length of the placeholder, and puts a star or nothing in its place.
    return title.substr(0, mark) + (session.isModified() ? "*" : "") + title.substr(mark + 3);
}

TEST_P(Scenarios, GiveTheTitleAndTheProposedNames) {
    const Scenario& s = GetParam();
    // The session gets the rule for saved extensions from outside. Without it no name would be
    // recognised as a saved cursor's, and arrow.CUR would be proposed whole instead of as arrow.
    Session session("/start", withoutSavedExtension);
    int painted = 0;
    for (const Action& action : s.actions) perform(session, action, painted);
    EXPECT_EQ(shownTitle(session), s.title);
    // The row's title also says whether the session should be modified, so the flag and the title
    // can never be expected to disagree. The bare program name has no star and counts as clean.
    EXPECT_EQ(session.isModified(), s.title.find("* —") != std::string::npos);
    EXPECT_EQ(session.proposedSaveName(), s.saveName);
    // The suffix is the caller's; the session decides only what stands before it and whether the
    // result would carry the original file's name.
    EXPECT_EQ(session.exportName(".png"), s.exportName);
}

// The whole title of an untouched session without a file. The other titles put a file name, or the
// words for an unnamed drawing, and a dash before it.
const std::string kProgram = "Редактор курсоров(ч/б)";

// Which state counts as clean decides the marks. An exact open or a save sets it; an import or a
// restore does not. Undoing an import thus returns to a clean a.cur, while undoing a second exact
// open shows a.cur marked, as the clean state is now b.cur. A converted file's save name gains the
// ending -чб. Its export gains it only if it would otherwise equal the original: big8.png gives
// big8-чб.png, but my.arrow.ico gives my.arrow.png.
INSTANTIATE_TEST_SUITE_P(
    Table, Scenarios,
    ::testing::Values(
        Scenario{"Start", {}, kProgram, "Имя файла", "cursor.png"},
        Scenario{"PaintedWithoutAFile",
                 {{Act::Paint, ""}},
                 "Без имени* — " + kProgram,
                 "Имя файла",
                 "cursor.png"},
        Scenario{"PaintedAndUndoneIsCleanAgain",
                 {{Act::Paint, ""}, {Act::Undo, ""}},
                 kProgram,
                 "Имя файла",
                 "cursor.png"},
        Scenario{"ExactOpenIsClean",
                 {{Act::OpenExact, "/d/arrow.CUR"}},
                 "arrow.CUR — " + kProgram,
                 "arrow",
                 "arrow.png"},
        Scenario{"ExactOpenOfANameWithoutCursorSuffix",
                 {{Act::OpenExact, "/d/left_ptr.bin"}},
                 "left_ptr.bin — " + kProgram,
                 "left_ptr.bin",
                 "left_ptr.png"},
        Scenario{"ImportIsMarkedAndNeverProposedOverTheOriginal",
                 {{Act::OpenConverted, "/p/big8.png"}},
                 "big8.png* — " + kProgram,
                 "big8-чб",
                 "big8-чб.png"},
        Scenario{"ImportWithSeveralDotsDropsTheLastExtensionOnly",
                 {{Act::OpenConverted, "/p/my.arrow.ico"}},
                 "my.arrow.ico* — " + kProgram,
                 "my.arrow-чб",
                 "my.arrow.png"},
        Scenario{"ConvertedThemeCursorWithoutExtension",
                 {{Act::OpenConverted, "/usr/share/icons/A/cursors/left_ptr"}},
                 "left_ptr* — " + kProgram,
                 "left_ptr-чб",
                 "left_ptr.png"},
        Scenario{"UndoingAnImportAtTheStartClearsTheMark",
                 {{Act::OpenConverted, "/p/big8.png"}, {Act::Undo, ""}},
                 kProgram,
                 "Имя файла",
                 "cursor.png"},
        Scenario{
            "UndoingAnImportBringsBackTheExactOpenUnmarked",
            {{Act::OpenExact, "/d/a.cur"}, {Act::OpenConverted, "/p/big8.png"}, {Act::Undo, ""}},
            "a.cur — " + kProgram,
            "a",
            "a.png"},
        Scenario{"RedoingTheImportMarksAgain",
                 {{Act::OpenExact, "/d/a.cur"},
                  {Act::OpenConverted, "/p/big8.png"},
                  {Act::Undo, ""},
                  {Act::Redo, ""}},
                 "big8.png* — " + kProgram,
                 "big8-чб",
                 "big8-чб.png"},
        Scenario{"ImportSavedIsCleanUnderItsNewName",
                 {{Act::OpenConverted, "/p/big8.png"}, {Act::Save, "/p/big8-чб.cur"}},
                 "big8-чб.cur — " + kProgram,
                 "big8-чб",
                 "big8-чб.png"},
        Scenario{"PaintingAfterAnImportThenUndoingBothClearsTheMark",
                 {{Act::OpenConverted, "/p/big8.png"},
                  {Act::Paint, ""},
                  {Act::Undo, ""},
                  {Act::Undo, ""}},
                 kProgram,
                 "Имя файла",
                 "cursor.png"},
        Scenario{"UndoingAnOpenBringsBackTheFileBefore",
                 {{Act::OpenExact, "/d/a.cur"}, {Act::OpenExact, "/e/b.cur"}, {Act::Undo, ""}},
                 "a.cur* — " + kProgram,
                 "a",
                 "a.png"},
        Scenario{"UndoingTheFirstOpenLeavesNoFile",
                 {{Act::OpenExact, "/d/a.cur"}, {Act::Paint, ""}, {Act::Undo, ""}, {Act::Undo, ""}},
                 "Без имени* — " + kProgram,
                 "Имя файла",
                 "cursor.png"},
        Scenario{"SavedElsewhereThenUndoneToTheOpenIsMarked",
                 {{Act::OpenExact, "/d/a.cur"},
                  {Act::Paint, ""},
                  {Act::Save, "/d/b.cur"},
                  {Act::Undo, ""}},
                 "b.cur* — " + kProgram,
                 "b",
                 "b.png"},
        Scenario{"RestoredCursorFileIsMarkedAndKeepsItsName",
                 {{Act::Restore, "/d/k.cur"}},
                 "k.cur* — " + kProgram,
                 "k",
                 "k.png"},
        Scenario{"RestoredImageIsConverted",
                 {{Act::Restore, "/p/big8.png"}},
                 "big8.png* — " + kProgram,
                 "big8-чб",
                 "big8-чб.png"},
        Scenario{"RestoredWithoutAFile",
                 {{Act::Restore, ""}},
                 "Без имени* — " + kProgram,
                 "Имя файла",
                 "cursor.png"},
        Scenario{"RestoreUndoneIsTheEmptyStart",
                 {{Act::Restore, "/d/k.cur"}, {Act::Undo, ""}},
                 kProgram,
                 "Имя файла",
                 "cursor.png"}),
    [](const auto& info) { return info.param.name; });

TEST(Session, EveryExportTakesItsOwnSuffixAfterTheNameWithoutTheOriginalsExtension) {
    Session session;
    // Without a file there is no name to build on, so a fixed word takes its place.
    EXPECT_EQ(session.exportName(""), "cursor");
    session.open(Cursor(), "/p/big8.png", true);
    // With no suffix the result is big8, which differs from big8.png, so the distinguishing ending
    // is not needed.
    EXPECT_EQ(session.exportName(""), "big8");
    EXPECT_EQ(session.exportName(".png"), "big8-чб.png") << "the picture itself";
    session.open(Cursor(), "/p/BIG8.PNG", true);
    // The comparison with the original respects case: BIG8.png and BIG8.PNG count as two names.
    EXPECT_EQ(session.exportName(".png"), "BIG8.png") << "another name than the original";
    session.open(Cursor(), "/d/a.png", false);
    EXPECT_EQ(session.exportName(".png"), "a.png") << "an exact copy has nothing to lose";
    // The name has only a leading dot, so nothing is cut from it. With an empty suffix the export
    // would be .hidden, the very name of the converted original, and so it gets the ending.
    session.open(Cursor(), "/d/.hidden", true);
    EXPECT_EQ(session.exportName(""), ".hidden-чб") << "a leading dot is no extension";
}

TEST(Session, AChangeToTheSameDrawingIsNoStep) {
    Session session;
    // An equal drawing must leave the history alone; otherwise undo would have steps that show no
    // effect.
    EXPECT_FALSE(session.change(Document()));
    EXPECT_FALSE(session.canUndo());
    EXPECT_TRUE(session.change(drawingWith(3)));
    EXPECT_TRUE(session.canUndo());
    EXPECT_FALSE(session.canRedo());
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.document(), Document());
    EXPECT_TRUE(session.canRedo());
    // The history holds only the one change, and a further undo reports failure instead of
    // changing anything.
    EXPECT_FALSE(session.undo());
}

// A stroke is one step, of the kind of what it changed, and nothing can be undone while it
// runs.
struct StrokeCase {
    const char* name;
    Tool tool;
    PointerButton button;
    // Says whether the press starts a stroke at all. If not, the kind below is never looked at and
    // any value will do.
    bool recorded;
    StepKind kind;
};
void PrintTo(const StrokeCase& s, std::ostream* os) { *os << s.name; }

class Strokes : public ::testing::TestWithParam<StrokeCase> {};

// Runs press, move and release, and looks at the history in between. The two cells of the drag lie
// in one row, so the black stroke and the hotspot both end at a place other than where they began.
TEST_P(Strokes, AreOneStepOfTheirKind) {
    const StrokeCase& s = GetParam();
    Session session;
    // With an earlier step on record, a refusal to undo during the stroke can only come from the
    // stroke itself.
    ASSERT_TRUE(session.change(drawingWith(0)));  // something to undo
    const Document before = session.document();
    constexpr int kCell = 10;
    // Pixel 51 at 10 pixels a cell falls into cell 5, and pixel 91 below into cell 9.
    session.press(5 * kCell + 1, 5 * kCell + 1, s.button, s.tool, kCell);
    session.move(9 * kCell + 1, 5 * kCell + 1, kCell);
    EXPECT_EQ(session.strokeActive(), s.recorded);
    if (session.strokeActive()) {
        EXPECT_FALSE(session.canUndo());
        EXPECT_FALSE(session.undo());
        EXPECT_NE(session.document(), before) << "painted at once";
    }
    // The release tells whether a step was recorded, which for a button that paints nothing it was
    // not.
    EXPECT_EQ(session.release(), s.recorded);
    EXPECT_FALSE(session.strokeActive());
    if (!s.recorded) {
        EXPECT_EQ(session.document(), before);
        // Nothing was recorded here, and an undo would take away the preparing change instead of a
        // stroke.
        return;
    }
    const Document painted = session.document();
    // Undo and redo both return the kind of the step they passed, and an empty optional when there
    // was none.
    EXPECT_EQ(session.undo(), std::optional<StepKind>(s.kind));
    EXPECT_EQ(session.document(), before) << "the whole stroke is one step";
    EXPECT_EQ(session.redo(), std::optional<StepKind>(s.kind));
    EXPECT_EQ(session.document(), painted);
}

INSTANTIATE_TEST_SUITE_P(Table, Strokes,
                         ::testing::Values(StrokeCase{"BlackPaints", Tool::Black,
                                                      PointerButton::Left, true, StepKind::Stroke},
                                           StrokeCase{"HotspotMoves", Tool::Hotspot,
                                                      PointerButton::Left, true, StepKind::Hotspot},
                                           StrokeCase{"MiddleDoesNothing", Tool::Black,
                                                      PointerButton::Middle, false,
                                                      StepKind::Stroke}),
                         [](const auto& info) { return info.param.name; });

// The drawing tools through the session: what a drag shows while it runs, what the release
// keeps, and that the gesture is one step.
struct GestureCase {
    const char* name;
    DrawingTool drawing;
    Tool tool;
    PointerButton button;
    bool constrained;
    // May be listed in any order, since both sides are sorted before they are compared. Empty for
    // gestures that paint nothing or only move the hotspot.
    std::vector<Cell> expected;  // the cells that differ from the start, at the release
    Hotspot hotspot;
    // Stands last with a default so that rows that end at the usual cell can leave it out.
    Cell end = {6, 4};  // the release cell; the press is at (2, 2)
};
void PrintTo(const GestureCase& g, std::ostream* os) { *os << g.name; }

class Gestures : public ::testing::TestWithParam<GestureCase> {};

// All white, so that painting transparent shows too; the hotspot at (0, 0).
Document whiteDrawing() {
    Document d;
    for (int r = 0; r < kCursorSize; ++r)
        for (int c = 0; c < kCursorSize; ++c) d.setCell(c, r, CellKind::White);
    d.setHotspot({0, 0});
    return d;
}

// Looks at cells only. A moved hotspot does not show here, and the tests compare it separately.
std::vector<Cell> changedCells(const Document& a, const Document& b) {
    std::vector<Cell> cells;
    for (int r = 0; r < kCursorSize; ++r)
        for (int c = 0; c < kCursorSize; ++c)
            if (a.cell(c, r) != b.cell(c, r)) cells.push_back({c, r});
    return cells;
}

// Sorts by row, then by column. Doubles are kept, so a list that names a cell twice would not
// match.
std::vector<Cell> sorted(std::vector<Cell> cells) {
    std::sort(cells.begin(), cells.end(), [](Cell a, Cell b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    return cells;
}

// The drag first goes far out and then returns, so a preview that paints over its predecessor
// without restoring the drawing would leave stray cells. The release has to keep just what was
// last shown.
TEST_P(Gestures, ShowWhileDraggingAndKeepOneStepAtTheRelease) {
    const GestureCase& g = GetParam();
    Session session;
    ASSERT_TRUE(session.change(whiteDrawing()));
    const Document before = session.document();
    constexpr int kCell = 10;
    // The middle of a cell in pixels: cell 2 is at 25, cell 6 at 65.
    const auto at = [](int cell) { return cell * kCell + 5.0; };
    session.press(at(2), at(2), g.button, g.tool, kCell, g.drawing);
    // Out to a far corner and back: what showed there must be gone.
    session.move(at(30), at(31), kCell, g.constrained);
    session.move(at(g.end.column), at(g.end.row), kCell, g.constrained);
    // One step, the white drawing, is already on record. A gesture that runs must block its undo,
    // and one that never started, as with the middle button, must not.
    EXPECT_EQ(session.canUndo(), !session.strokeActive())
        << "nothing is undone while a gesture runs";
    const Document shown = session.document();
    // A gesture counts as a step if it changed a cell or moved the hotspot. White over white does
    // neither and reports false.
    EXPECT_EQ(session.release(), !g.expected.empty() || shown.hotspot() != before.hotspot());
    EXPECT_EQ(session.document(), shown) << "the release paints what was shown";
    EXPECT_EQ(sorted(changedCells(before, shown)), sorted(g.expected));
    EXPECT_EQ(shown.hotspot(), g.hotspot);
    // Without a step of its own there is nothing to undo; the call below would remove the white
    // drawing instead.
    if (shown == before) return;
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.document(), before) << "the gesture is one step";
}

// A constrained line snaps to the nearer direction. From (2, 2) to (7, 4) it runs 5 across and 2
// down, about 22 degrees and closer to level, so it ends at (7, 2). To (6, 4) it runs 4 across and
// 2 down, about 27 degrees, so it becomes the diagonal and ends at (6, 6). A constrained rectangle
// takes its longer side for both: 5 by 3 cells becomes 5 by 5.
INSTANTIATE_TEST_SUITE_P(
    Table, Gestures,
    ::testing::Values(GestureCase{"line",
                                  DrawingTool::Line,
                                  Tool::Black,
                                  PointerButton::Left,
                                  false,
                                  {{2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}, {7, 4}},
                                  {0, 0},
                                  {7, 4}},
                      GestureCase{"line_constrained_to_level",
                                  DrawingTool::Line,
                                  Tool::Black,
                                  PointerButton::Left,
                                  true,
                                  {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}},
                                  {0, 0},
                                  {7, 4}},
                      GestureCase{"line_constrained_to_diagonal",
                                  DrawingTool::Line,
                                  Tool::Black,
                                  PointerButton::Left,
                                  true,
                                  {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}},
                                  {0, 0}},
                      GestureCase{"rectangle_by_the_right_button_paints_transparent",
                                  DrawingTool::Rectangle,
                                  Tool::Inverse,
                                  PointerButton::Right,
                                  false,
                                  {{2, 2},
                                   {3, 2},
                                   {4, 2},
                                   {5, 2},
                                   {6, 2},
                                   {2, 3},
                                   {6, 3},
                                   {2, 4},
                                   {3, 4},
                                   {4, 4},
                                   {5, 4},
                                   {6, 4}},
                                  {0, 0}},
                      GestureCase{
                          "filled_square",
                          DrawingTool::FilledRectangle,
                          Tool::Black,
                          PointerButton::Left,
                          true,
                          {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3},
                           {6, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {2, 5}, {3, 5}, {4, 5},
                           {5, 5}, {6, 5}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}},
                          {0, 0}},
                      GestureCase{"ellipse",
                                  DrawingTool::Ellipse,
                                  Tool::Black,
                                  PointerButton::Left,
                                  false,
                                  {{3, 2}, {4, 2}, {5, 2}, {2, 3}, {6, 3}, {3, 4}, {4, 4}, {5, 4}},
                                  {0, 0}},
                      GestureCase{"white_over_white_is_no_step",
                                  DrawingTool::FilledEllipse,
                                  Tool::White,
                                  PointerButton::Left,
                                  false,
                                  {},
                                  {0, 0}},
                      GestureCase{"hotspot_tool_places_the_hotspot_with_any_drawing_tool",
                                  DrawingTool::Rectangle,
                                  Tool::Hotspot,
                                  PointerButton::Left,
                                  false,
                                  {},
                                  {6, 4}},
                      GestureCase{"selection_paints_nothing",
                                  DrawingTool::Selection,
                                  Tool::Black,
                                  PointerButton::Left,
                                  false,
                                  {},
                                  {0, 0}},
                      GestureCase{"middle_button_paints_nothing",
                                  DrawingTool::Line,
                                  Tool::Black,
                                  PointerButton::Middle,
                                  false,
                                  {},
                                  {0, 0}}),
    [](const auto& info) { return info.param.name; });

// The table's gestures run under the prefix Table, so this plain test can use the same suite name
// without a clash.
TEST(Gestures, FillPaintsAtThePressAsOneStep) {
    Session session;
    Document start;
    // A full column at 16 splits the drawing into columns 0 to 15 and 17 to 31. The fill starts at
    // cell (3, 3) and must reach the corners of its side without passing the wall.
    for (int r = 0; r < kCursorSize; ++r) start.setCell(16, r, CellKind::Black);  // a wall
    ASSERT_TRUE(session.change(start));
    EXPECT_TRUE(session.press(35, 35, PointerButton::Left, Tool::Inverse, 10, DrawingTool::Fill));
    EXPECT_EQ(session.document().cell(0, 0), CellKind::Inverse);
    EXPECT_EQ(session.document().cell(15, 31), CellKind::Inverse);
    EXPECT_EQ(session.document().cell(17, 0), CellKind::Transparent) << "past the wall";
    // A fill is done at the press. Dragging changes nothing, but the step is recorded only by the
    // release below.
    EXPECT_FALSE(session.move(205, 35, 10));
    EXPECT_TRUE(session.release());
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.document(), start);
}

// One tool of each behaviour is tried: painting along the way, showing a shape between two ends,
// and filling at once.
TEST(Gestures, CancelPutsTheDrawingBackAndRecordsNothing) {
    for (DrawingTool drawing :
         {DrawingTool::Pen, DrawingTool::Line, DrawingTool::FilledEllipse, DrawingTool::Fill}) {
        Session session;
        ASSERT_TRUE(session.change(drawingWith(3)));
        const Document before = session.document();
        session.press(55, 55, PointerButton::Left, Tool::Inverse, 10, drawing);
        session.move(205, 255, 10);
        // The gesture must have shown something, or the cancel would pass without doing any work.
        ASSERT_NE(session.document(), before);
        EXPECT_TRUE(session.cancel());
        EXPECT_FALSE(session.strokeActive());
        EXPECT_EQ(session.document(), before);
        // After a cancel the gesture is over, so a release or move that still arrives from the
        // pointer has to be ignored.
        EXPECT_FALSE(session.release()) << "nothing left to record";
        EXPECT_FALSE(session.move(305, 305, 10));
        EXPECT_EQ(session.document(), before);
        EXPECT_TRUE(session.undo());
        // A single undo reaches the empty document, which shows that the cancelled gesture left no
        // step above the first change.
        EXPECT_EQ(session.document(), Document()) << "only the first change was a step";
    }
}

// The rectangle goes from (2, 2) to a corner far outside. Its top and left sides cross the drawing
// up to the edge, while its right and bottom sides lie beyond it.
TEST(Gestures, AFarCornerPaintsTheSidesThatCrossTheDrawing) {
    Session session;
    constexpr int kCell = 1;
    session.press(2.5, 2.5, PointerButton::Left, Tool::Black, kCell, DrawingTool::Rectangle);
    // At one pixel a cell this is cell 1000000000, which still fits a 32-bit int.
    session.move(1e9, 1e9, kCell);
    session.release();
    EXPECT_EQ(session.document().cell(2, 2), CellKind::Black);
    EXPECT_EQ(session.document().cell(31, 2), CellKind::Black);
    EXPECT_EQ(session.document().cell(2, 31), CellKind::Black);
    // If the far corner were pulled to the edge, its sides would run along column and row 31 and
    // this cell would be black.
    EXPECT_EQ(session.document().cell(31, 31), CellKind::Transparent) << "the far corner's sides";
    EXPECT_EQ(session.document().cell(3, 3), CellKind::Transparent);
}

// Ctrl and the left button take the kind under the pointer, with any tool that paints.
struct KindPickCase {
    const char* name;
    PointerButton button;
    bool control;
    Tool tool;
    DrawingTool drawing;
    bool takesKind;
};
void PrintTo(const KindPickCase& k, std::ostream* os) { *os << k.name; }

class KindPicks : public ::testing::TestWithParam<KindPickCase> {};

TEST_P(KindPicks, AreTheLeftButtonWithCtrlAndAToolThatPaints) {
    const KindPickCase& k = GetParam();
    // Called on the class, as the answer depends on the four arguments alone and not on the
    // drawing.
    EXPECT_EQ(Session::pressTakesKind(k.button, k.control, k.tool, k.drawing), k.takesKind);
}

// Four things have to come together: the left button, Ctrl, a tool that paints a kind, and a
// drawing tool that paints. Each row that expects false breaks one of them.
INSTANTIATE_TEST_SUITE_P(
    Table, KindPicks,
    ::testing::Values(
        KindPickCase{"Pen", PointerButton::Left, true, Tool::Black, DrawingTool::Pen, true},
        KindPickCase{"Shape", PointerButton::Left, true, Tool::Inverse, DrawingTool::Ellipse, true},
        KindPickCase{"Fill", PointerButton::Left, true, Tool::Transparent, DrawingTool::Fill, true},
        KindPickCase{"WithoutCtrlPaints", PointerButton::Left, false, Tool::Black, DrawingTool::Pen,
                     false},
        KindPickCase{"RightButtonPaints", PointerButton::Right, true, Tool::Black, DrawingTool::Pen,
                     false},
        KindPickCase{"MiddleButton", PointerButton::Middle, true, Tool::Black, DrawingTool::Pen,
                     false},
        KindPickCase{"HotspotToolPlacesTheHotspot", PointerButton::Left, true, Tool::Hotspot,
                     DrawingTool::Pen, false},
        KindPickCase{"SelectionSelects", PointerButton::Left, true, Tool::White,
                     DrawingTool::Selection, false}),
    [](const auto& info) { return info.param.name; });

TEST(Session, TheToolOfACellIsThePalettesToolOfItsKindOnTheCurrentFrame) {
    Session session;
    Document kinds;
    // The two arrays belong together by index. Cell i of row 3 gets the kind at i, and the tool at
    // i is expected for it.
    const Tool tools[] = {Tool::Black, Tool::White, Tool::Transparent, Tool::Inverse};
    const CellKind cells[] = {CellKind::Black, CellKind::White, CellKind::Transparent,
                              CellKind::Inverse};
    for (int i = 0; i < 4; ++i) kinds.setCell(i, 3, cells[i]);
    ASSERT_TRUE(session.change(kinds));
    constexpr int kCell = 10;
    // Probes the edges of a cell: for i = 1 the point is (19.5, 30), just before the right border
    // and on the first pixel line of row 3. Rounding instead of cutting off would give cell (2,
    // 3).
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(session.toolOfCellAt(i * kCell + 9.5, 3 * kCell, kCell),
                  std::optional<Tool>(tools[i]))
            << i;
    // Plain truncation to an integer would turn -0.05 into column 0; a point left of the drawing
    // must give no tool.
    EXPECT_EQ(session.toolOfCellAt(-0.5, 35, kCell), std::nullopt) << "left of the drawing";
    // Pixel 320 is the first below the last row, 31.
    EXPECT_EQ(session.toolOfCellAt(5, 32 * kCell, kCell), std::nullopt) << "below it";
    // Another frame's cells are that frame's.
    ASSERT_TRUE(session.addFrame(NewFrame::Empty));
    // The point lies in cell (0, 3), black on the first frame. Transparent shows that adding a
    // frame also makes it the current one.
    EXPECT_EQ(session.toolOfCellAt(5, 35, kCell), std::optional<Tool>(Tool::Transparent));
}

// Space at the keyboard's cell: first at (2, 2), and for a gesture with two ends then at
// (6, 4).
struct KeyCase {
    const char* name;
    DrawingTool drawing;
    Tool tool;
    bool constrained;  // at the second Space
    // What the first key press reports. Shown means that a shape is waiting for its second end,
    // Recorded that the gesture is already a step, Nothing that the drawing did not change.
    Session::GestureStep first;
    std::optional<Session::GestureStep> second;  // none: the first ended it
    std::vector<Cell> expected;                  // the cells that differ from the start
    Hotspot hotspot;
    // Empty for the tools that paint, as they leave no selection behind.
    std::optional<CellRect> selection;
};
void PrintTo(const KeyCase& k, std::ostream* os) { *os << k.name; }

class KeyPresses : public ::testing::TestWithParam<KeyCase> {};

// Follows one row through one or two presses and then compares cells, hotspot and selection with
// the start.
TEST_P(KeyPresses, SetBothEndsOfAShapeAndPaintAtOnceOtherwise) {
    const KeyCase& k = GetParam();
    Session session;
    ASSERT_TRUE(session.change(whiteDrawing()));
    const Document before = session.document();
    EXPECT_EQ(session.pressKey({2, 2}, k.tool, k.drawing, false), k.first);
    // Whether a gesture still runs is the test for a second press. The report alone would not
    // tell: the selection returns Nothing at its first press and still waits for its other end.
    EXPECT_EQ(session.strokeActive(), k.second.has_value());
    if (k.second) {
        EXPECT_EQ(session.pressKey({6, 4}, k.tool, k.drawing, k.constrained), *k.second);
        EXPECT_FALSE(session.strokeActive());
    }
    EXPECT_EQ(sorted(changedCells(before, session.document())), sorted(k.expected));
    EXPECT_EQ(session.document().hotspot(), k.hotspot);
    EXPECT_EQ(session.selection(), k.selection);
    // Pen over its own kind and the selection leave the drawing as it was, so an undo would take
    // back the preparing change.
    if (session.document() == before) return;
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.document(), before) << "one step";
}

using Step = Session::GestureStep;

// The second end is cell (6, 4). The rectangle's outline has 12 cells, and the selection takes in
// both ends, columns 2 to 6 and rows 2 to 4, thus 5 by 3. The constrained line turns to the
// diagonal and ends at (6, 6), the same as when drawn with the pointer.
INSTANTIATE_TEST_SUITE_P(Table, KeyPresses,
                         ::testing::Values(KeyCase{"PenPaintsAtOnce",
                                                   DrawingTool::Pen,
                                                   Tool::Black,
                                                   false,
                                                   Step::Recorded,
                                                   std::nullopt,
                                                   {{2, 2}},
                                                   {0, 0},
                                                   std::nullopt},
                                           KeyCase{"PenOverItsOwnKindIsNoStep",
                                                   DrawingTool::Pen,
                                                   Tool::White,
                                                   false,
                                                   Step::Nothing,
                                                   std::nullopt,
                                                   {},
                                                   {0, 0},
                                                   std::nullopt},
                                           KeyCase{"HotspotIsPlacedAtOnceWhateverTheDrawingTool",
                                                   DrawingTool::Rectangle,
                                                   Tool::Hotspot,
                                                   false,
                                                   Step::Recorded,
                                                   std::nullopt,
                                                   {},
                                                   {2, 2},
                                                   std::nullopt},
                                           KeyCase{"RectangleTakesTwo",
                                                   DrawingTool::Rectangle,
                                                   Tool::Inverse,
                                                   false,
                                                   Step::Shown,
                                                   Step::Recorded,
                                                   {{2, 2},
                                                    {3, 2},
                                                    {4, 2},
                                                    {5, 2},
                                                    {6, 2},
                                                    {2, 3},
                                                    {6, 3},
                                                    {2, 4},
                                                    {3, 4},
                                                    {4, 4},
                                                    {5, 4},
                                                    {6, 4}},
                                                   {0, 0},
                                                   std::nullopt},
                                           KeyCase{"LineTakesTwoConstrainedAtTheEnd",
                                                   DrawingTool::Line,
                                                   Tool::Black,
                                                   true,
                                                   Step::Shown,
                                                   Step::Recorded,
                                                   {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}},
                                                   {0, 0},
                                                   std::nullopt},
                                           KeyCase{"SelectionTakesTwoAndPaintsNothing",
                                                   DrawingTool::Selection,
                                                   Tool::Black,
                                                   false,
                                                   Step::Nothing,
                                                   Step::Nothing,
                                                   {},
                                                   {0, 0},
                                                   CellRect{2, 2, 5, 3}}),
                         [](const auto& info) { return info.param.name; });

TEST(KeyPresses, FillFillsAtOnce) {
    Session session;
    EXPECT_EQ(session.pressKey({9, 9}, Tool::Black, DrawingTool::Fill, false), Step::Recorded);
    EXPECT_FALSE(session.strokeActive());
    // An empty drawing is one connected area, so the fill covers all 32 times 32 cells.
    EXPECT_EQ(changedCells(Document(), session.document()).size(), 1024u);
}

// What an exit keeps: only a modified drawing, and not again what is kept already.
struct KeepCase {
    const char* name;
    std::vector<Action> actions;
    bool keptBefore;  // the drawing was kept once after the actions
    bool paintAfter;  // and painted on after that
    bool needsKeeping;
};
void PrintTo(const KeepCase& k, std::ostream* os) { *os << k.name; }

class Keeping : public ::testing::TestWithParam<KeepCase> {};

// The flags are applied in a fixed order: first the actions, then the keeping, then the further
// painting. Painting before keeping would make the two last rows of each kind mean something else.
TEST_P(Keeping, KeepsOnlyWhatWouldBeLost) {
    const KeepCase& k = GetParam();
    Session session;
    int painted = 0;
    for (const Action& action : k.actions) perform(session, action, painted);
    // The session is only told where the drawing was kept. From then on it counts as kept until it
    // changes.
    if (k.keptBefore) session.kept("/state/unsaved-5.cur");
    // Uses the same counter as the actions, so this paint is sure to change the drawing.
    if (k.paintAfter) perform(session, {Act::Paint, ""}, painted);
    EXPECT_EQ(session.needsKeeping(), k.needsKeeping);
}

// Being modified and needing to be kept are not the same. An import is modified from the start and
// needs it, though nobody painted. A restored drawing is modified too, but its kept file still
// holds it until the next change.
INSTANTIATE_TEST_SUITE_P(
    Table, Keeping,
    ::testing::Values(
        KeepCase{"NothingChanged", {}, false, false, false},
        KeepCase{"Painted", {{Act::Paint, ""}}, false, false, true},
        KeepCase{"PaintedAndKept", {{Act::Paint, ""}}, true, false, false},
        KeepCase{"PaintedKeptAndPaintedAgain", {{Act::Paint, ""}}, true, true, true},
        KeepCase{"Saved", {{Act::Paint, ""}, {Act::Save, "/d/a.cur"}}, false, false, false},
        KeepCase{"Imported", {{Act::OpenConverted, "/p/big8.png"}}, false, false, true},
        KeepCase{"RestoredIsKeptAlready", {{Act::Restore, "/d/k.cur"}}, false, false, false},
        KeepCase{"RestoredAndPainted", {{Act::Restore, "/d/k.cur"}}, false, true, true}),
    [](const auto& info) { return info.param.name; });

// Without the rule of saved extensions no name is a saved file's: a restored file counts as
// converted, and its name is proposed whole.
TEST(Session, WithoutTheRuleEveryFileIsAnotherProgramsOwn) {
    Session session;
    // The name ends in .cur, yet the session cannot know by itself that such a file is one it
    // could have saved.
    session.restore(Cursor(drawingWith(1)), "/d/k.cur", "/state/unsaved-1.cur");
    EXPECT_TRUE(session.file().converted);
    // The same file, now with the rule, which shortens its name to k. The restored file is taken
    // as a saved cursor and the proposal drops the extension.
    Session ruled("", withoutSavedExtension);
    ruled.restore(Cursor(drawingWith(1)), "/d/k.cur", "/state/unsaved-1.cur");
    EXPECT_FALSE(ruled.file().converted);
    EXPECT_EQ(ruled.proposedSaveName(), "k");
}

// Follows the path of the kept file through a restore, a second keeping and a save. Each call that
// makes a kept file superfluous returns its path, so that the caller learns which one it is.
TEST(Session, KeepingAgainHandsBackTheOlderKeptDrawingAndSavingTheLast) {
    Session session("", withoutSavedExtension);
    session.restore(Cursor(drawingWith(1)), "/d/k.cur", "/state/unsaved-1.cur");
    // Makes the restored drawing differ from its kept file, so that it needs keeping again.
    session.change(drawingWith(2));
    ASSERT_TRUE(session.needsKeeping());
    EXPECT_EQ(session.kept("/state/unsaved-2.cur"), "/state/unsaved-1.cur");
    EXPECT_FALSE(session.needsKeeping());
    // A save ends the need for any kept file, so the latest path comes back. The session then
    // forgets it, and the next save has nothing to return.
    EXPECT_EQ(session.saved("/d/k.cur"), "/state/unsaved-2.cur");
    EXPECT_FALSE(session.isModified());
    EXPECT_EQ(session.saved("/d/k.cur"), "") << "nothing kept any more";
}

TEST(Session, UndoAcrossAnOpenBringsBackTheCursorTheFileAndItsFolder) {
    Session session("/start");
    session.change(drawingWith(4));
    // Chosen by hand, and replaced below as soon as a file is opened from another folder.
    session.setSaveFolder("/chosen");
    const Cursor before = session.cursor();
    // The second frame differs by its drawing and the third by its time, so a frame that is lost,
    // swapped or reset by undo or redo would be noticed.
    std::vector<Frame> frames(3);
    frames[1].document = drawingWith(7);
    frames[2].ms = 500;
    session.open(Cursor(frames), "/d/busy.ani", true);
    EXPECT_EQ(session.cursor().frameCount(), 3u);
    EXPECT_EQ(session.file(), (FileIdentity{"/d/busy.ani", true}));
    EXPECT_EQ(session.saveFolder(), "/d");

    // An open is a step like any other, but it covers the whole cursor and the file's identity,
    // not just the current drawing.
    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Open));
    EXPECT_EQ(session.cursor(), before);
    EXPECT_EQ(session.file(), FileIdentity{});
    // The folder is not simply put back with the file: the hand-picked /chosen does not return.
    EXPECT_EQ(session.saveFolder(), "/d") << "no file before: the folder stays";

    EXPECT_EQ(session.redo(), std::optional<StepKind>(StepKind::Open));
    EXPECT_EQ(session.cursor(), Cursor(frames));
    EXPECT_EQ(session.file(), (FileIdentity{"/d/busy.ani", true}));
    // A change of the current frame leaves the other frames alone, and undoes alone.
    ASSERT_TRUE(session.change(drawingWith(9)));
    // Only frame 0, the current one, was changed. The others must keep their drawing and their
    // time.
    EXPECT_EQ(session.cursor().frame(1), frames[1]);
    EXPECT_EQ(session.cursor().frame(2), frames[2]);
    // Takes back just the change; the file opened before it stays open with all three frames.
    session.undo();
    EXPECT_EQ(session.cursor(), Cursor(frames));
}

TEST(Session, AFileAtTheRootIsSavedInTheRoot) {
    Session session("/start");
    session.open(Cursor(), "/a.cur", false);
    // Cutting the path at its last slash would leave an empty folder here, so the slash itself has
    // to be kept.
    EXPECT_EQ(session.saveFolder(), "/");
    EXPECT_EQ(session.exportName(""), "a");
}

struct FolderCase {
    const char* name;
    std::string opened;  // "" for none
    bool writable;
    std::string proposed;
};
void PrintTo(const FolderCase& f, std::ostream* os) { *os << f.name; }

class SaveFolders : public ::testing::TestWithParam<FolderCase> {};

// The session gets a callback that judges a folder and a home folder to fall back on.
TEST_P(SaveFolders, FallBackToHomeWhereTheFolderCannotBeWritten) {
    const FolderCase& f = GetParam();
    Session session("/start");
    if (!f.opened.empty()) session.open(Cursor(), f.opened, true);
    std::string asked;
    const std::string proposed = session.proposedSaveFolder(
        [&](const std::string& folder) {
            // Remembers the last folder asked about. If the home folder were checked as well, it
            // would be left here and the comparison below would fail in the read-only rows.
            asked = folder;
            return f.writable;
        },
        "/home/someone");
    EXPECT_EQ(proposed, f.proposed);
    EXPECT_EQ(asked, session.saveFolder());
    // Falling back changes only the folder. The name still follows from the opened file, or from
    // its absence.
    EXPECT_EQ(session.proposedSaveName(), f.opened.empty() ? "Имя файла" : "left_ptr-чб")
        << "the name stays";
}

// Both outcomes are tried without a file, where the start folder counts, and with one, where the
// file's own folder takes its place.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFolders,
    ::testing::Values(FolderCase{"WritableStart", "", true, "/start"},
                      FolderCase{"ReadOnlyStart", "", false, "/home/someone"},
                      FolderCase{"WritableFileFolder", "/tmp/x/left_ptr", true, "/tmp/x"},
                      FolderCase{"SystemThemeFolder", "/usr/share/icons/Adwaita/cursors/left_ptr",
                                 false, "/home/someone"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace curedit

namespace curedit {
namespace {

// «Новый»: the empty start again, clean and without a file, one step that undoing takes back.
TEST(Session, StartNewIsTheEmptyStartAsOneStep) {
    Session session("/start");
    // From an untouched session there is nothing to begin anew, so the call declines and records
    // nothing.
    EXPECT_FALSE(session.startNew()) << "already the empty start";
    EXPECT_FALSE(session.canUndo());
    // Two frames, with the second made current below, so that both the frame count and the
    // position have something to lose.
    std::vector<Frame> frames(2);
    frames[1].document.setCell(3, 3, CellKind::Black);
    session.open(Cursor(frames), "/d/busy.ani", false);
    session.goToFrame(1);
    ASSERT_TRUE(session.startNew());
    EXPECT_EQ(session.cursor(), Cursor());
    // The new cursor has a single frame, and the position 1 from before would point past its end.
    EXPECT_EQ(session.currentFrame(), 0u);
    EXPECT_EQ(session.file(), FileIdentity());
    EXPECT_FALSE(session.isModified());
    EXPECT_EQ(session.saveFolder(), "/d") << "saves still go where the last file was";
    // Reported as an opening, since it replaces the cursor and the file in the same way.
    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Open));
    EXPECT_EQ(session.cursor(), Cursor(frames));
    EXPECT_EQ(session.file(), (FileIdentity{"/d/busy.ani", false}));
    // The step remembers the frame that was current, not only the cursor, and the undo returns to
    // it.
    EXPECT_EQ(session.currentFrame(), 1u);
    EXPECT_TRUE(session.isModified()) << "the clean state is the new drawing, as after an open";
}

}  // namespace
}  // namespace curedit
