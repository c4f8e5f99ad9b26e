#include "core/session.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace curedit {
namespace {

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

struct Action {
    Act act;
    std::string path;
};

Document drawingWith(int column) {
    Document document;
    document.setCell(column, 0, CellKind::Black);
    return document;
}

void perform(Session& session, const Action& action, int& painted) {
    switch (action.act) {
        case Act::Paint: {
            Document next = session.document();
            next.setCell(++painted, 1, CellKind::White);
            session.change(next);
            break;
        }
        case Act::OpenExact:
        case Act::OpenConverted:
            session.open(Cursor(drawingWith(++painted)), action.path,
                         action.act == Act::OpenConverted);
            break;
        case Act::Save:
            session.saved(action.path);
            break;
        case Act::Undo:
            session.undo();
            break;
        case Act::Redo:
            session.redo();
            break;
        case Act::Restore:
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
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class Scenarios : public ::testing::TestWithParam<Scenario> {};

// The title as a window shows it: the mark where the title asks for it when modified.
std::string shownTitle(const Session& session) {
    std::string title = session.windowTitle();
    const std::size_t mark = title.find("[*]");
    if (mark == std::string::npos) return title;
    return title.substr(0, mark) + (session.isModified() ? "*" : "") + title.substr(mark + 3);
}

TEST_P(Scenarios, GiveTheTitleAndTheProposedNames) {
    const Scenario& s = GetParam();
    Session session("/start");
    int painted = 0;
    for (const Action& action : s.actions) perform(session, action, painted);
    EXPECT_EQ(shownTitle(session), s.title);
    EXPECT_EQ(session.isModified(), s.title.find("* —") != std::string::npos);
    EXPECT_EQ(session.proposedSaveName(), s.saveName);
    EXPECT_EQ(session.exportName(".png"), s.exportName);
}

const std::string kProgram = "Редактор курсоров(ч/б)";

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
    EXPECT_EQ(session.exportName(""), "cursor");
    session.open(Cursor(), "/p/big8.png", true);
    EXPECT_EQ(session.exportName(""), "big8");
    EXPECT_EQ(session.exportName(".png"), "big8-чб.png") << "the picture itself";
    session.open(Cursor(), "/p/BIG8.PNG", true);
    EXPECT_EQ(session.exportName(".png"), "BIG8.png") << "another name than the original";
    session.open(Cursor(), "/d/a.png", false);
    EXPECT_EQ(session.exportName(".png"), "a.png") << "an exact copy has nothing to lose";
    session.open(Cursor(), "/d/.hidden", true);
    EXPECT_EQ(session.exportName(""), ".hidden-чб") << "a leading dot is no extension";
}

TEST(Session, AChangeToTheSameDrawingIsNoStep) {
    Session session;
    EXPECT_FALSE(session.change(Document()));
    EXPECT_FALSE(session.canUndo());
    EXPECT_TRUE(session.change(drawingWith(3)));
    EXPECT_TRUE(session.canUndo());
    EXPECT_FALSE(session.canRedo());
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.document(), Document());
    EXPECT_TRUE(session.canRedo());
    EXPECT_FALSE(session.undo());
}

// A stroke is one step, of the kind of what it changed, and nothing can be undone while it
// runs.
struct StrokeCase {
    const char* name;
    Tool tool;
    PointerButton button;
    bool recorded;
    StepKind kind;
};
void PrintTo(const StrokeCase& s, std::ostream* os) { *os << s.name; }

class Strokes : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(Strokes, AreOneStepOfTheirKind) {
    const StrokeCase& s = GetParam();
    Session session;
    ASSERT_TRUE(session.change(drawingWith(0)));  // something to undo
    const Document before = session.document();
    constexpr int kCell = 10;
    session.press(5 * kCell + 1, 5 * kCell + 1, s.button, s.tool, kCell);
    session.move(9 * kCell + 1, 5 * kCell + 1, kCell);
    EXPECT_EQ(session.strokeActive(), s.recorded);
    if (session.strokeActive()) {
        EXPECT_FALSE(session.canUndo());
        EXPECT_FALSE(session.undo());
        EXPECT_NE(session.document(), before) << "painted at once";
    }
    EXPECT_EQ(session.release(), s.recorded);
    EXPECT_FALSE(session.strokeActive());
    if (!s.recorded) {
        EXPECT_EQ(session.document(), before);
        return;
    }
    const Document painted = session.document();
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

TEST_P(Keeping, KeepsOnlyWhatWouldBeLost) {
    const KeepCase& k = GetParam();
    Session session;
    int painted = 0;
    for (const Action& action : k.actions) perform(session, action, painted);
    if (k.keptBefore) session.kept("/state/unsaved-5.cur");
    if (k.paintAfter) perform(session, {Act::Paint, ""}, painted);
    EXPECT_EQ(session.needsKeeping(), k.needsKeeping);
}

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

TEST(Session, KeepingAgainHandsBackTheOlderKeptDrawingAndSavingTheLast) {
    Session session;
    session.restore(Cursor(drawingWith(1)), "/d/k.cur", "/state/unsaved-1.cur");
    session.change(drawingWith(2));
    ASSERT_TRUE(session.needsKeeping());
    EXPECT_EQ(session.kept("/state/unsaved-2.cur"), "/state/unsaved-1.cur");
    EXPECT_FALSE(session.needsKeeping());
    EXPECT_EQ(session.saved("/d/k.cur"), "/state/unsaved-2.cur");
    EXPECT_FALSE(session.isModified());
    EXPECT_EQ(session.saved("/d/k.cur"), "") << "nothing kept any more";
}

TEST(Session, UndoAcrossAnOpenBringsBackTheCursorTheFileAndItsFolder) {
    Session session("/start");
    session.change(drawingWith(4));
    session.setSaveFolder("/chosen");
    const Cursor before = session.cursor();
    std::vector<Frame> frames(3);
    frames[1].document = drawingWith(7);
    frames[2].ticks = 30;
    session.open(Cursor(frames), "/d/busy.ani", true);
    EXPECT_EQ(session.cursor().frameCount(), 3u);
    EXPECT_EQ(session.file(), (FileIdentity{"/d/busy.ani", true}));
    EXPECT_EQ(session.saveFolder(), "/d");

    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Open));
    EXPECT_EQ(session.cursor(), before);
    EXPECT_EQ(session.file(), FileIdentity{});
    EXPECT_EQ(session.saveFolder(), "/d") << "no file before: the folder stays";

    EXPECT_EQ(session.redo(), std::optional<StepKind>(StepKind::Open));
    EXPECT_EQ(session.cursor(), Cursor(frames));
    EXPECT_EQ(session.file(), (FileIdentity{"/d/busy.ani", true}));
    // A change of the current frame leaves the other frames alone, and undoes alone.
    ASSERT_TRUE(session.change(drawingWith(9)));
    EXPECT_EQ(session.cursor().frame(1), frames[1]);
    EXPECT_EQ(session.cursor().frame(2), frames[2]);
    session.undo();
    EXPECT_EQ(session.cursor(), Cursor(frames));
}

TEST(Session, AFileAtTheRootIsSavedInTheRoot) {
    Session session("/start");
    session.open(Cursor(), "/a.cur", false);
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

TEST_P(SaveFolders, FallBackToHomeWhereTheFolderCannotBeWritten) {
    const FolderCase& f = GetParam();
    Session session("/start");
    if (!f.opened.empty()) session.open(Cursor(), f.opened, true);
    std::string asked;
    const std::string proposed = session.proposedSaveFolder(
        [&](const std::string& folder) {
            asked = folder;
            return f.writable;
        },
        "/home/someone");
    EXPECT_EQ(proposed, f.proposed);
    EXPECT_EQ(asked, session.saveFolder());
    EXPECT_EQ(session.proposedSaveName(), f.opened.empty() ? "Имя файла" : "left_ptr-чб")
        << "the name stays";
}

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
