// The action table against the real window: the menus it builds, what each row does, the
// keys, «Клавиши», the underlined letters, and every key working with the keyboard focus on
// any control, sent to the focused widget as a person's key arrives.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "core/selection.h"
#include "core/shapes.h"
#include "core/tools.h"
#include "core/transform.h"
#include "ui/actions.h"
#include "ui/clipboard.h"
#include "ui/helptexts.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;
using curedit::builtinBitmaps;

namespace {

// Portable text is the same on every platform and in every interface language, so keys read from
// the window's actions can be compared as strings with the ones written in the tool tables.
QString portable(const QKeySequence& key) { return key.toString(QKeySequence::PortableText); }

// The letters marked with «&» in one menu's texts: a repeated letter, or a text with none, is
// named in the result.
QString mnemonicProblems(const QStringList& texts) {
    // Problems are collected rather than stopping at the first, so one failed run names all of
    // them. The callers take an empty result to mean the menu is in order.
    QStringList problems;
    QSet<QChar> seen;
    for (const QString& text : texts) {
        // The letter comes back in lower case, as mnemonicsAreFoundAsTheMenuShowsThem checks, so
        // «&Открыть» and another item marked at a small «о» count as a repeat.
        const QChar letter = mnemonic(text);
        if (letter.isNull())
            problems << QStringLiteral("«%1» has no letter").arg(text);
        else if (seen.contains(letter))
            problems << QStringLiteral("«%1» repeats «%2»").arg(text, letter);
        // A text without a letter puts a null character into the set. That does no harm: the null
        // case is tested first, so a second such text is again reported as having no letter and
        // not as a repeat.
        seen.insert(letter);
    }
    return problems.join(QStringLiteral("; "));
}

// The text of a message box as a screen reader reads it.
QString spokenText(QMessageBox* box) {
    // Qt itself gives this object name to the label that holds a message box's text. The bracketed
    // strings returned on failure match no expected text, so the calling test fails with a
    // readable reason instead of using a null pointer.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return QStringLiteral("(no label)");
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(label);
    return spoken ? spoken->text(QAccessible::Name) : QStringLiteral("(not accessible)");
}

// What a user can tell of the window and its session at one moment.
struct Observed {
    // The snapshot holds the cursor by value, so the one taken before an action can still be
    // compared after the action has changed the window's session.
    Cursor cursor;
    // Counted from 0. In the start state it is 1, the middle frame of three.
    std::size_t frame = 0;
    std::optional<CellRect> selection;
    bool stroke = false;
    bool canUndo = false;
    bool canRedo = false;
    bool needsKeeping = false;
    CanvasView view;
    bool allFramesMark = false;
    bool transparentBackgroundMark = false;
    bool playing = false;
    bool onionSkinMark = false;
    PixelBuffer canvas;
    QStringList windows;  // each visible window but the main one: its class, name and title
    std::optional<Patch> clipboard;
    bool menuOpen = false;

    // Returns the drawing inside this snapshot, not the window's live one. The reference is good
    // only as long as the Observed it came from.
    const Document& document() const { return cursor.frame(frame).document; }
};

// The current frame's drawing in the start state (see arrangeStart).
Document startDrawing() {
    // Three cells, each of a different kind and none in line with another, so a row that moves,
    // recolours or clears cells has something to act on. The 2 x 2 square pasted at {0, 0} covers
    // only the Inverse one.
    Document d;
    d.setCell(3, 1, CellKind::Black);
    d.setCell(5, 2, CellKind::White);
    d.setCell(0, 0, CellKind::Inverse);
    return d;
}

// The 2 x 2 black cells on the clipboard in the start state.
Patch blackSquare() { return Patch{2, 2, std::vector<CellKind>(4, CellKind::Black)}; }

// A row's action triggered from the start state: the window it opens, or what then holds of
// the state after it and the start state. arrange, when there, runs first.
struct Effect {
    // The key that ties an effect to its table row; the order of the list does not matter. Each
    // entry gives either opens or holds, and the test looks at opens first, so an entry with
    // neither would call a null holds.
    const char* objectName;
    const char* opens = nullptr;  // in the class, name or title of a window shown anew
    // A plain function pointer, so the lambdas in the list cannot capture. What they need comes
    // from the two snapshots, and both are taken with the same observe().
    bool (*holds)(const Observed& start, const Observed& after) = nullptr;
    // Runs after the start snapshot is taken. What it changes, such as a selection or an added
    // frame, is therefore absent from start and shows only in after.
    void (*arrange)(MainWindow& form) = nullptr;
};

// name has to be the object name of an existing action, because the result of the search is used
// without a check.
void trigger(MainWindow& form, const char* name) {
    form.findChild<QAction*>(QString::fromLatin1(name))->trigger();
}

// The current frame transformed by the function the row names; of one frame among several,
// so the hotspot stays where it was.
template <Document (*apply)(const Document&)>
bool transformed(const Observed& start, const Observed& after) {
    // The function is a template argument, which makes each instantiation an ordinary function
    // that fits Effect::holds. apply may move the hotspot along with the cells, so the old one is
    // put back before comparing. The frame count is part of the condition because the expectation
    // about the hotspot is made for a cursor of several frames, and the start state has three.
    Document expected = apply(start.document());
    expected.setHotspot(start.document().hotspot());
    return start.cursor.frameCount() > 1 && after.document() == expected;
}

// A new row in the action table needs an entry here, since everyRowDoesWhatItSays compares the two
// sizes and then looks the row up by name. The text in opens is searched for within "class name
// title" of a window, so any of the three parts will do.
const Effect kEffects[] = {
    {.objectName = "onn",
     .holds = [](const Observed&, const Observed& after) { return after.view.grid; },
     .arrange = [](MainWindow& form) { form.setGrid(false); }},
    {.objectName = "off",
     .holds = [](const Observed&, const Observed& after) { return !after.view.grid; }},
    {.objectName = "newAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // The first condition guards against an empty pass: had the start already been a
             // blank cursor, a trigger that did nothing would look right. canUndo then shows that
             // the old drawing can be brought back, and needsKeeping that the blank one counts as
             // nothing to keep.
             return start.cursor != Cursor() && after.cursor == Cursor() && after.canUndo &&
                    !after.needsKeeping;
         }},
    {.objectName = "openAction", .opens = "curedit::OpenDialog"},
    {.objectName = "saveAction", .opens = "curedit::SaveDialog"},
    {.objectName = "importPngAction", .opens = "Импорт из PNG"},
    {.objectName = "framesFromPicturesAction", .opens = "Кадры из рисунков"},
    {.objectName = "exportPngAction", .opens = "Экспорт в PNG"},
    {.objectName = "exportFramesPngAction",
     .opens = "Экспорт кадров в PNG",
     .arrange = [](MainWindow& form) { trigger(form, "addFrameCopyAction"); }},
    {.objectName = "exportXcursorAction", .opens = "Экспорт в Xcursor"},
    {.objectName = "installThemeAction", .opens = "curedit::ThemeDialog"},
    {.objectName = "cursorSetAction", .opens = "Папка набора курсоров"},
    {.objectName = "quitAction",
     .holds = [](const Observed& start,
                 const Observed& after) { return start.needsKeeping && !after.needsKeeping; }},
    {.objectName = "undoAction",
     .holds = [](const Observed& start,
                 const Observed& after) { return after.cursor != start.cursor && after.canRedo; }},
    {.objectName = "redoAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // arrangeStart leaves exactly one step to redo, the drawing with the extra black cell
             // at (20, 20). Taking it changes the document and leaves nothing further to redo.
             return after.document() != start.document() && !after.canRedo;
         }},
    {.objectName = "cutAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // The selection made by arrange is the whole 32 x 32 frame, so the clipboard has to
             // hold every cell of the old drawing, and what remains has to equal a cleared frame.
             return after.clipboard == patchOf(start.document(), {0, 0, 32, 32}) &&
                    after.document() == clear(start.document());
         },
     .arrange = [](MainWindow& form) { trigger(form, "selectAllAction"); }},
    {.objectName = "copyAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // The same clipboard as for cutting, but the entire cursor is compared, so a change
             // to any frame would fail the row.
             return after.clipboard == patchOf(start.document(), {0, 0, 32, 32}) &&
                    after.cursor == start.cursor;
         },
     .arrange = [](MainWindow& form) { trigger(form, "selectAllAction"); }},
    {.objectName = "pasteAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // The clipboard holds the 2 x 2 blackSquare. It lands at the top-left corner and
             // stays selected, hence the rectangle {0, 0, 2, 2} and not the whole frame.
             return after.selection == CellRect{0, 0, 2, 2} &&
                    after.document() == placed(start.document(), blackSquare(), {0, 0});
         }},
    {.objectName = "deleteAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // With everything selected the frame ends up cleared. Unlike after cutting, the
             // selection must be gone too.
             return after.document() == clear(start.document()) && !after.selection;
         },
     .arrange = [](MainWindow& form) { trigger(form, "selectAllAction"); }},
    {.objectName = "selectAllAction",
     .holds =
         [](const Observed&, const Observed& after) {
             return after.selection == CellRect{0, 0, 32, 32};
         }},
    {.objectName = "transparentBackgroundAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // The mark is on at the start, so the trigger has to turn it off. Comparing the
             // cursors shows that the setting leaves the drawing alone.
             return start.transparentBackgroundMark && !after.transparentBackgroundMark &&
                    after.cursor == start.cursor;
         }},
    {.objectName = "mirrorLeftRightAction", .holds = transformed<mirrorLeftRight>},
    {.objectName = "mirrorTopBottomAction", .holds = transformed<mirrorTopBottom>},
    {.objectName = "rotateClockwiseAction", .holds = transformed<rotateClockwise>},
    {.objectName = "rotateCounterClockwiseAction", .holds = transformed<rotateCounterClockwise>},
    {.objectName = "shiftLeftAction", .holds = transformed<shiftLeft>},
    {.objectName = "shiftRightAction", .holds = transformed<shiftRight>},
    {.objectName = "shiftUpAction", .holds = transformed<shiftUp>},
    {.objectName = "shiftDownAction", .holds = transformed<shiftDown>},
    {.objectName = "swapBlackAndWhiteAction", .holds = transformed<swapBlackAndWhite>},
    {.objectName = "clearAction", .holds = transformed<clear>},
    {.objectName = "outlineAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             return after.document() == outlined(start.document(), CellKind::White);
         }},
    {.objectName = "allFramesAction",
     .holds = [](const Observed& start,
                 const Observed& after) { return !start.allFramesMark && after.allFramesMark; }},
    {.objectName = "addFrameCopyAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // From frame 1 of three, the copy goes in right after it: four frames, with the copy
             // at index 2 and current. Its drawing equals the one it was made from.
             return after.cursor.frameCount() == 4 && after.frame == 2 &&
                    after.document() == start.document();
         }},
    {.objectName = "addEmptyFrameAction",
     .holds =
         [](const Observed&, const Observed& after) {
             // A frame is taken to be empty when clearing it changes nothing, which spares the
             // test from building an expected blank frame.
             return after.cursor.frameCount() == 4 && after.frame == 2 &&
                    clear(after.document()) == after.document();
         }},
    {.objectName = "deleteFrameAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // Frame 0 has its cell at (7, 7) and the last frame at (9, 9), so this comparison
             // tells which neighbour becomes current once the middle frame is gone: the one before
             // it.
             return after.cursor.frameCount() == 2 &&
                    after.document() == start.cursor.frame(0).document;
         }},
    {.objectName = "moveFrameLeftAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // The moved frame stays current and takes its index along, from 1 to 0, while the
             // former frame 0 moves to 1. Both places are checked, so a move that overwrote its
             // neighbour would fail.
             return after.frame == 0 && after.cursor.frame(1) == start.cursor.frame(0) &&
                    after.document() == start.document();
         }},
    {.objectName = "moveFrameRightAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // The mirror case: index 1 becomes 2, and the former last frame takes the place at 1.
             return after.frame == 2 && after.cursor.frame(1) == start.cursor.frame(2) &&
                    after.document() == start.document();
         }},
    {.objectName = "frameTimeAction", .opens = "frameTimeDialog"},
    {.objectName = "playAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // Playing must leave the session as it was: the same cursor, and the same current
             // frame for editing.
             return !start.playing && after.playing && after.cursor == start.cursor &&
                    after.frame == start.frame;
         }},
    {.objectName = "previousFrameAction",
     .holds = [](const Observed&, const Observed& after) { return after.frame == 0; }},
    {.objectName = "nextFrameAction",
     .holds = [](const Observed&, const Observed& after) { return after.frame == 2; }},
    {.objectName = "previewAction", .opens = "previewWindow"},
    {.objectName = "zoomInAction",
     .holds = [](const Observed&, const Observed& after) { return after.view.cellSize == 11; }},
    {.objectName = "zoomOutAction",
     .holds = [](const Observed&, const Observed& after) { return after.view.cellSize == 9; }},
    {.objectName = "onionSkinAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // The mark alone would not show that anything is drawn, so the painted pixels have to
             // differ as well. The frames on either side hold cells at (7, 7) and (9, 9) that the
             // middle one lacks, which gives the onion skin something to add.
             return after.onionSkinMark && after.canvas != start.canvas;
         }},
    {.objectName = "keysAction", .opens = "keysBox"},
    {.objectName = "aboutAction", .opens = "aboutBox"},
    // A rectangle set by the keyboard, its start at Space and its end one cell on.
    {.objectName = "cancelShapeAction",
     .holds = [](const Observed& start,
                 const Observed& after) { return !after.stroke && after.cursor == start.cursor; },
     .arrange =
         [](MainWindow& form) {
             // Space fixes the rectangle's first corner and Right moves the other one cell on, so
             // the shape is still unfinished when the action is triggered. The keys go straight to
             // the drawing area, whatever holds the focus.
             form.setDrawingTool(DrawingTool::Rectangle);
             QWidget* drawing = form.centralWidget();
             QTest::keyClick(drawing, Qt::Key_Space);
             QTest::keyClick(drawing, Qt::Key_Right);
             // A failed QVERIFY leaves only this lambda, not the test that called it. That is why
             // everyRowDoesWhatItSays asks currentTestFailed() after running arrange.
             QVERIFY(form.session().strokeActive());
         }},
    {.objectName = "dropSelectionAction",
     .holds =
         [](const Observed& start, const Observed& after) {
             // The selection goes and the cells stay, which is what sets this row apart from
             // deleteAction, where the selected cells are cleared.
             return !after.selection && after.cursor == start.cursor;
         },
     .arrange = [](MainWindow& form) { trigger(form, "selectAllAction"); }},
    {.objectName = "menuBarAction",
     .holds = [](const Observed&, const Observed& after) { return after.menuOpen; }},
};

}  // namespace

// Qt Test calls init and cleanup around each test function and around each data row of it, so a
// window never carries state from one row to the next. Within one test function, loops over
// controls or keys do share the window, and they call settle or set their own starting value
// between rounds. The private helpers build the state, take snapshots and list the controls; only
// the private slots are run as tests.
class TestActions : public QObject {
    Q_OBJECT

  private:
    // «Выход» among the actions keeps the drawing: in a scratch folder, not the user's.
    const curedit::testing::ScratchState state;
    // Declared after state, so it is destroyed before it: a window still alive at the end goes
    // while the scratch folder's object exists.
    std::unique_ptr<MainWindow> form;

    QAction* actionNamed(const char* name) {
        return form->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Undo and redo both have a step to take, so their keys are not refused for want of one.
    void giveUndoAndRedoAStep() {
        // Each cell is switched to a colour it does not have, so repeated calls on one window
        // always bring a real change. On a blank drawing, a has (0, 0) black and b also has (1, 1)
        // black; the undo returns to a, leaving a step back to the blank drawing and a step
        // forward to b. A second call finds (0, 0) black and makes it white.
        Document a = form->document();
        a.setCell(0, 0, a.cell(0, 0) == CellKind::Black ? CellKind::White : CellKind::Black);
        form->changeDocument(a);
        Document b = a;
        b.setCell(1, 1, b.cell(1, 1) == CellKind::Black ? CellKind::White : CellKind::Black);
        form->changeDocument(b);
        form->undo();
    }
    // What a key may have opened goes, and the window has the keyboard again.
    void settle() {
        // An open menu is closed first, since it would take the next key itself. The wait at the
        // end matters because QApplication::focusWidget() names a control of this window only
        // while the window is active, and the next round sends its key there.
        form->menuBar()->setActiveAction(nullptr);
        curedit::testing::deleteWindowsBut(form.get());
        QVERIFY(form->isEnabled());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // The state every row's effect is seen from: three frames, the middle one current and
    // holding startDrawing, a step to redo, the grid on, cells of 10 pixels, blackSquare on
    // the clipboard, and nothing kept of the drawing yet.
    void arrangeStart() {
        // Needs a new window, whose single frame becomes the first of the three. The drawings
        // differ in their cells, (7, 7) black in the first and (9, 9) white in the last, so that
        // the effects can tell the frames apart.
        Document first, last, redone = startDrawing();
        first.setCell(7, 7, CellKind::Black);
        last.setCell(9, 9, CellKind::White);
        redone.setCell(20, 20, CellKind::Black);
        form->changeDocument(first);
        // Adding a frame makes the new one current, so the changeDocument after it fills the new
        // frame and leaves the one before untouched.
        trigger(*form, "addEmptyFrameAction");
        form->changeDocument(startDrawing());
        trigger(*form, "addEmptyFrameAction");
        form->changeDocument(last);
        // Going back to the middle frame has to come before the change and the undo, so that the
        // step to redo belongs to frame 1. After the undo that frame again holds startDrawing, and
        // the drawing with (20, 20) waits to be redone.
        form->goToFrame(1);
        form->changeDocument(redone);
        form->undo();
        // The zoom rows expect 11 and 9, one pixel either side of this size.
        form->setCellSize(10);
        copyToClipboard(blackSquare());
        // A failure here ends only this helper. The calling test notices it later through
        // currentTestFailed().
        QCOMPARE(form->session().cursor().frameCount(), std::size_t{3});
        QVERIFY(form->document() == startDrawing());
    }
    Observed observe() {
        Observed seen;
        const Session& session = form->session();
        seen.cursor = session.cursor();
        seen.frame = session.currentFrame();
        seen.selection = session.selection();
        seen.stroke = session.strokeActive();
        seen.canUndo = session.canUndo();
        seen.canRedo = session.canRedo();
        seen.needsKeeping = session.needsKeeping();
        seen.view = form->view();
        seen.allFramesMark = actionNamed("allFramesAction")->isChecked();
        seen.transparentBackgroundMark = actionNamed("transparentBackgroundAction")->isChecked();
        // Both the window and the menu mark have to say so. If they disagreed, the snapshot would
        // read as not playing and the playAction row would fail.
        seen.playing = form->playing() && actionNamed("playAction")->isChecked();
        seen.onionSkinMark = actionNamed("onionSkinAction")->isChecked();
        seen.canvas = form->canvas().backbuf().pixels;
        // Dialogs and message boxes are top-level widgets even when they have a parent, so they
        // are found here. Hidden ones are left out, because only what the user can see counts as
        // opened.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form.get() && w->isVisible())
                seen.windows << QStringLiteral("%1 %2 %3")
                                    .arg(QString::fromLatin1(w->metaObject()->className()),
                                         w->objectName(), w->windowTitle());
        // A clipboard that holds no readable patch leaves the member empty, so it compares unequal
        // to any expected patch.
        if (const Result<Pasted> pasted = pasteFromClipboard()) seen.clipboard = pasted->patch;
        seen.menuOpen = form->menuBar()->activeAction() != nullptr;
        return seen;
    }
    // Every control of the window that can take the keyboard focus, the one holding it at
    // start first. The cell-size scroll bar is among them whatever the style says: under some
    // desktop styles it takes the focus, and its arrow keys with it.
    QList<QWidget*> focusableControls() {
        QList<QWidget*> controls;
        // Starting with the control that already has the focus tests the window as it first
        // appears, before any focus change. A focused widget outside this window is not taken.
        if (QWidget* start = QApplication::focusWidget(); start && form->isAncestorOf(start))
            controls << start;
        // The contains() test keeps the first control from being listed twice. The scroll bar can
        // be in the list under a NoFocus policy, because setFocus() called from code does not
        // consult the policy.
        for (QWidget* w : form->findChildren<QWidget*>())
            if ((w->focusPolicy() != Qt::NoFocus || w->objectName() == QLatin1String("HScroll1")) &&
                w->isVisible() && w->isEnabled() && !controls.contains(w))
                controls << w;
        return controls;
    }

  private slots:
    void init() {
        form = std::make_unique<MainWindow>(builtinBitmaps());
        form->show();
        // Without an active window there is no focus widget, and the tests that send keys to it
        // would have no receiver.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() {
        // Has to run while form still exists, since form is the one window to be spared. It also
        // clears up boxes without a parent, which would otherwise outlive the window.
        curedit::testing::deleteWindowsBut(form.get());
        form.reset();
    }

    void theMenuBarIsTheTableInItsOrder() {
        const QList<QAction*> bar = form->menuBar()->actions();
        // Checked before the loop, which uses the same index for the bar and for the table.
        QCOMPARE(bar.size(), static_cast<qsizetype>(kMenus.size()));
        for (std::size_t m = 0; m < kMenus.size(); ++m) {
            QMenu* menu = bar[static_cast<qsizetype>(m)]->menu();
            QVERIFY(menu);
            QCOMPARE(menu->objectName(), QString::fromLatin1(kMenus[m].objectName));
            QCOMPARE(menu->title(), QString::fromUtf8(kMenus[m].title));
            // The menu's items, separators included, against its rows.
            QStringList shown, expected;
            // A submenu filled at run time («Недавние файлы») is no row of the table.
            for (QAction* item : menu->actions())
                if (!item->menu())
                    shown << (item->isSeparator() ? QStringLiteral("—")
                                                  : item->objectName() + u' ' + item->text());
            // The expected list is built by walking the whole table and keeping this menu's rows,
            // so their order in the table has to be their order in the menu. A separator belongs
            // to the row below it. An item reads like "mirrorLeftRightAction Отразить слева
            // &направо", so a wrong name and a wrong text both show in the comparison.
            for (const ActionInfo& row : actionTable()) {
                if (row.menu != kMenus[m].menu) continue;
                if (row.separatorBefore) expected << QStringLiteral("—");
                expected << QString::fromLatin1(row.objectName) + u' ' +
                                QString::fromUtf8(row.text);
            }
            QCOMPARE(shown, expected);
        }
    }

    // Each row triggered from one start state, and what it did observed: every row has its
    // effect below, and every effect is a row's.
    void everyRowDoesWhatItSays_data() {
        QTest::addColumn<QString>("name");
        // The object name serves as the row's tag too, so a failure names the action and one row
        // can be run alone.
        for (const ActionInfo& row : actionTable())
            QTest::newRow(row.objectName) << QString::fromLatin1(row.objectName);
    }
    void everyRowDoesWhatItSays() {
        QFETCH(QString, name);
        // Together with the search below, equal sizes work in both directions: if each row finds
        // an entry and no name repeats, no entry is left without a row.
        QCOMPARE(std::size(kEffects), actionTable().size());
        const Effect* effect = nullptr;
        for (const Effect& candidate : kEffects)
            if (name == QLatin1String(candidate.objectName)) effect = &candidate;
        QVERIFY2(effect, "the row has no effect in the test's list");
        arrangeStart();
        // Taken before arrange, so the conditions compare with the common start state and not with
        // what arrange made of it.
        const Observed start = observe();
        if (effect->arrange) effect->arrange(*form);
        // Stops when arrangeStart or arrange has failed a check, since the effect would then be
        // judged from the wrong state.
        if (QTest::currentTestFailed()) return;
        actionNamed(effect->objectName)->trigger();
        const Observed after = observe();
        if (!effect->opens) {
            QVERIFY(effect->holds(start, after));
            return;
        }
        // Windows that were visible before are struck out one for one, which leaves only those the
        // action opened. Exactly one of these has to contain the expected text: none means nothing
        // opened, two means it opened twice. For keysAction the text "keysBox" matches the object
        // name part of the line.
        QStringList opened = after.windows;
        for (const QString& window : start.windows) opened.removeOne(window);
        QVERIFY2(opened.filter(QString::fromUtf8(effect->opens)).size() == 1,
                 qPrintable(opened.join(QStringLiteral("; "))));
    }

    void everyRowIsOneActionWithTheRowsKeys() {
        for (const ActionInfo& row : actionTable()) {
            const QList<QAction*> found =
                form->findChildren<QAction*>(QString::fromLatin1(row.objectName));
            QVERIFY2(found.size() == 1, row.objectName);
            // The lists are compared in order, so the first shortcut, which a menu shows beside
            // the item, has to be the table's first key.
            QCOMPARE(found.first()->shortcuts(), actionKeys(row));
            // A row with a checked function gives an action that carries a mark; a row without one
            // must not be checkable.
            QCOMPARE(found.first()->isCheckable(), row.checked != nullptr);
        }
    }

    // No key works that the tables do not list, and each works once: a key bound twice is
    // ambiguous and does nothing.
    void theWindowsKeysAreExactlyTheTables() {
        // Gathers the shortcuts of all actions in the window, at any depth, whether or not a menu
        // shows them. An action added outside the tables with a key of its own would therefore
        // fail the comparison.
        QStringList bound;
        for (const QAction* action : form->findChildren<QAction*>())
            for (const QKeySequence& key : action->shortcuts()) bound << portable(key);
        QStringList listed;
        for (const ActionInfo& row : actionTable())
            for (const QKeySequence& key : actionKeys(row)) listed << portable(key);
        for (const ToolInfo& tool : kTools) listed << QString::fromUtf8(tool.key);
        for (const DrawingToolInfo& tool : kDrawingTools) listed << QString::fromUtf8(tool.key);
        // Sorting makes the order irrelevant but keeps duplicates, so a key bound twice and listed
        // once differs in length.
        bound.sort();
        listed.sort();
        QCOMPARE(bound, listed);
        // Catches the case the comparison above lets through, the same key given to two rows:
        // bound and listed then agree, but the set is smaller than the list.
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
    }

    // «Клавиши» names every key of the table, and each line what the menu calls it.
    void theHelpListsEveryKeyOfTheTable() {
        const QList<Shortcut> lines = shortcuts();
        auto lineFor = [&](const QString& keys) -> const Shortcut* {
            for (const Shortcut& line : lines)
                if (line.keys == keys) return &line;
            return nullptr;
        };
        // The last row that was not WithPrevious, the one whose help line the rows after it share.
        const ActionInfo* grouped = nullptr;
        for (const ActionInfo& row : actionTable()) {
            const QList<QKeySequence> keys = actionKeys(row);
            // Works both ways: a row with keys has to appear in the help, and a row without keys
            // must not ask for a line.
            QVERIFY2(keys.isEmpty() == (row.help == Help::None), row.objectName);
            if (row.help == Help::WithPrevious) {
                // Within the line of the row that opens the group, which names its arrow.
                QVERIFY2(grouped && grouped->helpKeys, row.objectName);
                // Leaves grouped as it is, so several rows in a run all refer to the same opening
                // row. That row needs a helpKeys text of its own, because a line made from its
                // shortcuts would name its keys only.
                continue;
            }
            grouped = &row;
            if (row.help == Help::None) continue;
            QStringList written;
            for (const QKeySequence& key : keys) written << portable(key);
            // Without a text of its own, a row with two keys is looked up as both portable names
            // joined by a comma and a space, exactly as the help has to print them.
            const QString shownKeys =
                row.helpKeys ? QString::fromUtf8(row.helpKeys) : written.join(QStringLiteral(", "));
            const Shortcut* line = lineFor(shownKeys);
            QVERIFY2(line, qPrintable(shownKeys));
            QCOMPARE(line->action,
                     row.helpText ? QString::fromUtf8(row.helpText) : withoutMnemonic(row.text));
        }
        // The tools share a single line, written as the first key, an ellipsis and the last key.
        // Its action text therefore has to name each tool, and the captions are lowered because
        // they stand within a sentence there.
        const Shortcut* tools =
            lineFor(QString::fromUtf8(kTools.front().key) + QStringLiteral(" … ") +
                    QString::fromUtf8(kTools.back().key));
        QVERIFY(tools);
        for (const ToolInfo& tool : kTools)
            QVERIFY2(tools->action.contains(QString::fromUtf8(tool.caption).toLower()),
                     tool.caption);
    }

    void everyMenuItemHasItsOwnLetter() {
        QStringList titles;
        // Letters need to be unique only within one menu, so each menu is judged alone. The titles
        // on the bar form a group of their own, checked after the loop.
        for (const MenuInfo& menu : kMenus) {
            titles << QString::fromUtf8(menu.title);
            QStringList items;
            for (const ActionInfo& row : actionTable())
                if (row.menu == menu.menu) items << QString::fromUtf8(row.text);
            const QString problems = mnemonicProblems(items);
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
        }
        const QString problems = mnemonicProblems(titles);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // As built, with whatever was added to the menus at run time.
        for (QAction* bar : form->menuBar()->actions()) {
            // Unlike the table check, this keeps submenus that have no row, since their letters
            // compete with those of the other items.
            QStringList items;
            for (QAction* item : bar->menu()->actions())
                if (!item->isSeparator()) items << item->text();
            const QString built = mnemonicProblems(items);
            QVERIFY2(built.isEmpty(), qPrintable(built));
        }
    }

    // With the Latin layout on, Alt and the key under a menu's Russian letter open that menu,
    // and in it the key under an item's letter picks the item, wherever the focus is.
    void menusOpenByTheKeyUnderTheirLetter_data() {
        // Each tag pairs the Russian letter with the Latin one on the same physical key. The test
        // sends the Latin key code, as a keyboard with the Latin layout on does.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("С under C") << int(Qt::Key_C) << QStringLiteral("gridMenu");
        QTest::newRow("Ф under A") << int(Qt::Key_A) << QStringLiteral("fileMenu");
        QTest::newRow("П under G") << int(Qt::Key_G) << QStringLiteral("editMenu");
        QTest::newRow("К under R") << int(Qt::Key_R) << QStringLiteral("framesMenu");
        QTest::newRow("И under B") << int(Qt::Key_B) << QStringLiteral("viewMenu");
        QTest::newRow("А under F") << int(Qt::Key_F) << QStringLiteral("helpMenu");
    }
    void menusOpenByTheKeyUnderTheirLetter() {
        QFETCH(int, key);
        QFETCH(QString, menu);
        auto* opened = form->findChild<QMenu*>(menu);
        QVERIFY(opened);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        // The menu may open only once events are processed, so this and the checks after it retry
        // until they hold or time out.
        QTRY_COMPARE(form->menuBar()->activeAction(), opened->menuAction());
        QTRY_VERIFY(opened->isVisible());
        QTest::keyClick(opened, Qt::Key_Escape);
        QTRY_VERIFY(!opened->isVisible());
    }
    void anItemIsPickedByTheKeyUnderItsLetter() {
        auto* edit = form->findChild<QMenu*>(QStringLiteral("editMenu"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(edit->isVisible());
        // Set up before both keys, so the final count of 1 covers the two: had the unassigned key
        // triggered the action as well, the count would be 2.
        QSignalSpy mirrored(actionNamed("mirrorLeftRightAction"), &QAction::triggered);
        QTest::keyClick(edit, Qt::Key_Q);  // Й: no item has it
        QVERIFY(edit->isVisible());
        QTest::keyClick(edit, Qt::Key_Y);  // Н: «Отразить слева &направо»
        QCOMPARE(mirrored.count(), 1);
        QTRY_VERIFY(!edit->isVisible());
        // A key beside the letters: Ё of «Выделить вс&ё».
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(edit->isVisible());
        // Choosing the first item closed the menu, so it has been opened again. In the Russian
        // layout Ё sits on the backquote key, which is no Latin letter and so needs its own check.
        QSignalSpy selected(actionNamed("selectAllAction"), &QAction::triggered);
        QTest::keyClick(edit, Qt::Key_QuoteLeft);
        QCOMPARE(selected.count(), 1);
    }

    void mnemonicsAreFoundAsTheMenuShowsThem() {
        // The cases cover a letter inside a word, a capital returned in lower case, "&&" as a
        // literal ampersand that marks nothing, a text without a mark and a mark with nothing
        // after it. The last two give a null character, which mnemonicProblems relies on.
        QCOMPARE(mnemonic(QStringLiteral("В&ыход")), QChar(u'ы'));
        QCOMPARE(mnemonic(QStringLiteral("&Открыть")), QChar(u'о'));
        QCOMPARE(mnemonic(QStringLiteral("Чёрный && &белый")), QChar(u'б'));
        QVERIFY(mnemonic(QStringLiteral("Выход")).isNull());
        QVERIFY(mnemonic(QStringLiteral("Выход&")).isNull());
        QCOMPARE(withoutMnemonic("Чёрный && &белый"), QStringLiteral("Чёрный & белый"));
    }

    void everyKeyWorksWhereverTheFocusIs_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("key");
        // One data row per key and not per action, so an action with two shortcuts is tested with
        // each, in a fresh window.
        for (const ActionInfo& row : actionTable())
            for (const QKeySequence& key : actionKeys(row))
                QTest::addRow("%s %s", row.objectName, qPrintable(portable(key)))
                    << QString::fromLatin1(row.objectName) << key;
    }
    void everyKeyWorksWhereverTheFocusIs() {
        QFETCH(QString, action);
        QFETCH(QKeySequence, key);
        // Listed once before the loop. settle deletes other windows but spares this one, so the
        // pointers stay good from round to round.
        const QList<QWidget*> controls = focusableControls();
        QVERIFY(controls.size() >= 3);  // the scroll bar, the cell size, the buttons
        for (QWidget* control : controls) {
            control->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), control);
            // Repeated for each control, because the key pressed in the round before may have used
            // up a step or cleared the drawing.
            giveUndoAndRedoAStep();
            QSignalSpy triggered(actionNamed(qPrintable(action)), &QAction::triggered);
            // Only the first chord is sent, so a shortcut made of several strokes in a row could
            // not be tested this way.
            const QKeyCombination pressed = key[0];
            // The focused control sees the key first and may claim it, as a line edit does with
            // its own editing keys such as Ctrl+Z. Sending it there, and not to the window, is
            // what shows that the window's action still wins.
            QTest::keyClick(QApplication::focusWidget(), pressed.key(),
                            pressed.keyboardModifiers());
            // Exactly one: a key the control kept gives 0, and so does a key bound twice, because
            // Qt treats an ambiguous shortcut as no trigger.
            QVERIFY2(triggered.count() == 1,
                     qPrintable(QStringLiteral("focus on %1").arg(control->objectName())));
            settle();
        }
    }

    void everyToolKeyWorksWhereverTheFocusIs() {
        for (QWidget* control : focusableControls()) {
            control->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), control);
            for (const ToolInfo& tool : kTools) {
                // Starts from a tool other than the expected one, so a key that did nothing cannot
                // pass. For the Black tool that is White, for the rest Black.
                form->setTool(tool.tool == Tool::Black ? Tool::White : Tool::Black);
                const QKeySequence key = QKeySequence::fromString(QString::fromUtf8(tool.key),
                                                                  QKeySequence::PortableText);
                QTest::keyClick(QApplication::focusWidget(), key[0].key(),
                                key[0].keyboardModifiers());
                QVERIFY2(form->tool() == tool.tool,
                         qPrintable(QStringLiteral("%1 with the focus on %2")
                                        .arg(QString::fromUtf8(tool.key), control->objectName())));
            }
        }
    }

    // The drawing tools' letters pick them in the Latin and the Russian layout alike, as the
    // platforms report them: the letter's upper-case character, the Russian one at the
    // Latin one's place.
    void drawingToolKeysWorkInBothLayouts_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("tool");
        // The tool travels as an int, because a column's type has to be known to Qt's meta-type
        // system. key is the code of the upper-case letter in either layout, while text is the
        // character actually typed: З arrives as 0x0417 with the text "з".
        const auto row = [](const char* name, int key, const QString& text, bool shift,
                            DrawingTool tool) {
            QTest::newRow(name) << key << text << shift << static_cast<int>(tool);
        };
        row("P", Qt::Key_P, "p", false, DrawingTool::Pen);
        row("З", 0x0417, "з", false, DrawingTool::Pen);
        row("L", Qt::Key_L, "l", false, DrawingTool::Line);
        row("Д", 0x0414, "д", false, DrawingTool::Line);
        row("R", Qt::Key_R, "r", false, DrawingTool::Rectangle);
        row("К", 0x041A, "к", false, DrawingTool::Rectangle);
        // The same letter with Shift picks the filled form, so the plain and the shifted rows
        // together show that the modifier is taken into account.
        row("Shift+R", Qt::Key_R, "R", true, DrawingTool::FilledRectangle);
        row("Shift+К", 0x041A, "К", true, DrawingTool::FilledRectangle);
        row("E", Qt::Key_E, "e", false, DrawingTool::Ellipse);
        row("У", 0x0423, "у", false, DrawingTool::Ellipse);
        row("Shift+E", Qt::Key_E, "E", true, DrawingTool::FilledEllipse);
        row("Shift+У", 0x0423, "У", true, DrawingTool::FilledEllipse);
        row("F", Qt::Key_F, "f", false, DrawingTool::Fill);
        row("А", 0x0410, "а", false, DrawingTool::Fill);
        row("M", Qt::Key_M, "m", false, DrawingTool::Selection);
        row("Ь", 0x042C, "ь", false, DrawingTool::Selection);
    }
    void drawingToolKeysWorkInBothLayouts() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, shift);
        QFETCH(int, tool);
        for (QWidget* control : focusableControls()) {
            control->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), control);
            // Again a tool other than the expected one: Fill when Pen is expected, otherwise Pen.
            const DrawingTool other = static_cast<DrawingTool>(tool) == DrawingTool::Pen
                                          ? DrawingTool::Fill
                                          : DrawingTool::Pen;
            form->setDrawingTool(other);
            // keyClick would work out the text from the key code by itself. Here code and text are
            // given separately, so that the event looks like the one a Russian layout produces.
            QTest::sendKeyEvent(QTest::KeyAction::Click, QApplication::focusWidget(), Qt::Key(key),
                                text, shift ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY2(form->drawingTool() == static_cast<DrawingTool>(tool),
                     qPrintable(QStringLiteral("focus on %1").arg(control->objectName())));
        }
    }

    // The window's Ctrl keys too, at the Latin letter's place in the Russian layout.
    void ctrlKeysWorkInTheRussianLayout() {
        // The code is that of the Cyrillic capital, and the Latin letter on the same key stands at
        // the end of the row. Я with Ctrl, for instance, has to act as Ctrl+Z.
        const struct {
            int key;
            const char* text;
            Qt::KeyboardModifiers modifiers;
            const char* action;
        } rows[] = {
            {0x042F, "я", Qt::ControlModifier, "undoAction"},                         // Z
            {0x0429, "Щ", Qt::ControlModifier | Qt::ShiftModifier, "outlineAction"},  // O
            {0x0424, "ф", Qt::ControlModifier, "selectAllAction"},                    // A
        };
        for (const auto& row : rows) {
            // Undo needs a step to take back, or its action would have nothing to do; the other
            // rows are not harmed by it.
            giveUndoAndRedoAStep();
            QSignalSpy triggered(actionNamed(row.action), &QAction::triggered);
            QTest::sendKeyEvent(QTest::KeyAction::Click, QApplication::focusWidget(),
                                Qt::Key(row.key), QString::fromUtf8(row.text), row.modifiers);
            QVERIFY2(triggered.count() == 1, row.action);
            settle();
        }
    }

    // The focused control keeps the keys that are not the window's.
    void theFocusedControlKeepsItsOwnKeys() {
        // Whatever the rows before left it at.
        form->setCellSize(12);
        // The field shows the cell size, so after setCellSize(12) its text is "12", which the
        // expected selection below depends on.
        auto* size = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        size->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), size);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier);
        // End puts the text cursor after "12", and Shift+Left selects one character to the left,
        // the "2". The field therefore handled both keys itself.
        QCOMPARE(size->selectedText(), QStringLiteral("2"));
        // The window's key next to it is the window's: the drawing moves, the text stays.
        form->changeDocument([&] {
            // Gives the shift a cell to move: black at (5, 0) has to be found at (4, 0)
            // afterwards.
            Document d = form->document();
            d.setCell(5, 0, CellKind::Black);
            return d;
        }());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->document().cell(4, 0), CellKind::Black);
        // A line edit that took Ctrl+Shift+Left would extend its selection by a word, to "12". The
        // unchanged "2" shows that the key went to the window alone.
        QCOMPARE(size->selectedText(), QStringLiteral("2"));
    }

    void theHelpBoxesShowTheirTextNotItsMarkup_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shows");
        QTest::newRow("keys") << "keysAction"
                              << "keysBox"
                              << "Ctrl+Shift+H Отразить сверху вниз";
        QTest::newRow("about") << "aboutAction"
                               << "aboutBox"
                               << "Редактор курсоров(ч/б) Версия";
    }
    void theHelpBoxesShowTheirTextNotItsMarkup() {
        QFETCH(QString, action);
        QFETCH(QString, box);
        QFETCH(QString, shows);
        actionNamed(qPrintable(action))->trigger();
        auto* shown = form->findChild<QMessageBox*>(box);
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        // simplified() turns line breaks and runs of spaces into single spaces, so a key and its
        // description that stand in separate cells or lines can be matched as one phrase.
        const QString spoken = spokenText(shown).simplified();
        // Looks for both forms of leaked markup: raw tags, and tags escaped once too often. The
        // failure message is cut to 200 characters because the whole text can be long.
        QVERIFY2(!spoken.contains(u'<') && !spoken.contains(QStringLiteral("&lt;")),
                 qPrintable(spoken.left(200)));
        QVERIFY2(spoken.contains(shows), qPrintable(spoken.left(200)));
    }

    // Messages name files, and a name is never read as markup; help texts ask for rich text.
    void aMessageIsPlainTextUnlessItAsksForRichText() {
        // A file name that happens to contain tags. As plain text it has to be read out unchanged;
        // as rich text the tags take effect and leave "x.cur".
        const QString text = QStringLiteral("<b>x</b>.cur");
        QMessageBox* plain = showMessage(form.get(), {.text = text, .objectName = "plain"});
        QCOMPARE(spokenText(plain), text);
        QMessageBox* rich =
            showMessage(form.get(), {.text = text, .objectName = "rich", .format = Qt::RichText});
        QCOMPARE(spokenText(rich), QStringLiteral("x.cur"));
        // A child modal to its owner by default, titled as the owner, with one button.
        QCOMPARE(plain->parentWidget(), form.get());
        QCOMPARE(plain->windowModality(), Qt::WindowModal);
        QCOMPARE(plain->windowTitle(), form->windowTitle());
        QCOMPARE(plain->buttons().size(), 1);
        // The box deletes itself when closed, so a pointer kept from showMessage must not be used
        // after that.
        QVERIFY(plain->testAttribute(Qt::WA_DeleteOnClose));
    }

    // A window of its own stays usable while its owner waits for a dialog.
    void aMessageInAWindowOfItsOwnIsNotDisabledWithItsOwner() {
        QMessageBox* own = showMessage(
            form.get(), {.text = "x", .objectName = "own", .standing = Standing::OwnWindow});
        // Disabling a widget disables its children too, so a box that is to stay usable cannot
        // have the window as its parent. The price is that the window does not delete it either,
        // and the test does so at the end.
        QVERIFY(!own->parentWidget());
        QCOMPARE(own->windowModality(), Qt::NonModal);
        form->setEnabled(false);
        QVERIFY(own->isEnabled());
        form->setEnabled(true);
        delete own;
    }

    void aMessageButtonRunsItsActionAndKeepsItsStandardMeaning() {
        // Captured by reference in the button's action, which runs within click() below, while the
        // counter is still in scope.
        int clicks = 0;
        QMessageBox* box = showMessage(
            form.get(), {.text = "x",
                         .objectName = "question",
                         .buttons = {{QStringLiteral("Записать"), QMessageBox::YesRole,
                                      QMessageBox::Yes, [&clicks] { ++clicks; }},
                                     {QStringLiteral("Не записывать"), QMessageBox::NoRole}},
                         .defaultButton = 1,
                         .escapeButton = 1});
        // Found by its standard meaning though it carries its own caption. The default and escape
        // buttons are given as positions in the list, counted from 0, so 1 is «Не записывать» and
        // neither Enter nor Escape writes anything.
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("Записать"));
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Не записывать"));
        QCOMPARE(box->escapeButton()->text(), QStringLiteral("Не записывать"));
        box->button(QMessageBox::Yes)->click();
        QCOMPARE(clicks, 1);
    }
};

// Creates the QApplication that the widgets need and runs the private slots. The moc output is
// included below it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestActions)
#include "tst_actions.moc"
