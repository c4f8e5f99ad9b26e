// Animated cursors in the main window: the strip «Кадры», the frame keys and items, undo of
// each, painting on the current frame, the frame beneath, and the preview playing.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>
#include <memory>

#include "core/preview.h"
#include "ui/framestrip.h"
#include "ui/mainwindow.h"
#include "ui/previewwindow.h"
#include "ui/savedialog.h"
#include "ui/tests/uitestsupport.h"
#include "usecases/recovery.h"

using namespace curedit;

// Drives a real main window with simulated keys, clicks, wheel turns and menu actions, then checks
// what reached the session, the strip, the canvas, the preview, the dialogs and the saved file. Qt
// Test calls init() before and cleanup() after each test slot, so a test starts from a new window
// with one frame and cannot build on another test's state. The helpers find widgets in that window
// by object name and send input to it, while cell() reads the session directly, so input and
// result take separate paths. Frame indices count from 0, but the strip's caption counts from 1.
class TestFrames : public QObject {
    Q_OBJECT

    static constexpr std::size_t indices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

    // Owned here and replaced for each test. The helpers dereference it, so none of them may be
    // called once a test has reset it early.
    std::unique_ptr<MainWindow> form;

    // Looked up on each call rather than cached, because the strip belongs to a window that lives
    // for one test only.
    FrameStrip* strip() const { return form->findChild<FrameStrip*>(QStringLiteral("frameStrip")); }
    // The name must equal the action's object name, since findChild returns null otherwise and
    // callers use the result directly.
    QAction* item(const char* name) const { return form->findChild<QAction*>(name); }
    // Sends only the first chord of the sequence, which is enough for the single-chord shortcuts
    // used here.
    void key(QKeySequence sequence) {
        QTest::keyClick(form.get(), sequence[0].key(), sequence[0].keyboardModifiers());
    }
    // A left click with the black tool on a cell of the canvas.
    void paint(int column, int row) {
        form->setTool(Tool::Black);
        // Half a cell is added to aim at the middle of the cell. With a cell size of 10, column 7
        // gives 7 * 10 + 5 = 75 pixels right of the canvas origin.
        const int s = form->view().cellSize;
        QWidget* client = form->findChild<QWidget*>(QStringLiteral("client"));
        // The click goes to the top-level window, so the point is mapped from the client widget's
        // coordinates to the window's.
        testing::clickWindow(form.get(),
                             client->mapTo(form.get(), QPoint(Canvas::kOriginX + column * s + s / 2,
                                                              Canvas::kOriginY + row * s + s / 2)));
    }
    // Reads any frame by index, whether or not it is the current one.
    CellKind cell(std::size_t frame, int column, int row) const {
        return form->session().cursor().frame(frame).document.cell(column, row);
    }

    // Two frames, the second with a black cell at (7, 7) and its own time.
    void makeTwoFrames() {
        // The added frame becomes the current one, so the stroke and the time below land on it.
        // The first frame keeps its 100 ms, and callers start with frame 1 current.
        key(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
        paint(7, 7);
        form->setFrameTime(250);
    }

  private slots:
    void init() {
        form = std::make_unique<MainWindow>(builtinBitmaps());
        form->show();
        // Input is sent only once the window is on screen. If this check fails, Qt Test skips the
        // test slot.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() {
        // Runs before the reset because it needs the pointer to the main window. After a test that
        // released the window itself, the pointer is null.
        testing::deleteWindowsBut(form.get());
        form.reset();
    }

    void keysAndClicksMakeAndChooseFramesEachOneUndoStep() {
        QCOMPARE(strip()->frameCount(), std::size_t{1});
        QVERIFY(!item("deleteFrameAction")->isEnabled());  // never the last frame
        paint(3, 3);
        key(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
        QCOMPARE(form->session().cursor().frameCount(), std::size_t{2});
        QCOMPARE(form->session().currentFrame(), std::size_t{1});
        QCOMPARE(cell(1, 3, 3), CellKind::Black);  // a copy of the current frame
        QVERIFY(!strip()->frameRect(1).isEmpty());

        // Painting goes into the current frame only.
        paint(4, 4);
        QCOMPARE(cell(1, 4, 4), CellKind::Black);
        QCOMPARE(cell(0, 4, 4), CellKind::Transparent);

        key(QKeySequence(Qt::Key_PageUp));
        QCOMPARE(form->session().currentFrame(), std::size_t{0});
        QCOMPARE(form->document().cell(4, 4), CellKind::Transparent);
        key(QKeySequence(Qt::Key_PageDown));
        QCOMPARE(form->session().currentFrame(), std::size_t{1});
        key(QKeySequence(Qt::Key_PageDown));
        QCOMPARE(form->session().currentFrame(), std::size_t{1});  // no frame after the last

        // A click on a frame of the strip shows it, and is no step.
        QTest::mouseClick(strip(), Qt::LeftButton, {}, strip()->frameRect(0).center());
        QCOMPARE(form->session().currentFrame(), std::size_t{0});
        // Index 0 is captioned as frame 1, with the default time of 100 ms.
        QCOMPARE(strip()->caption(), QStringLiteral("Кадр 1 из 2, 100 мс"));

        // Undo: the stroke on frame 1 (which comes back into view), then the added frame.
        key(QKeySequence(QStringLiteral("Ctrl+Z")));
        // The click above had left frame 0 current, so the undo itself must have switched back to
        // the frame it changed.
        QCOMPARE(form->session().currentFrame(), std::size_t{1});
        QCOMPARE(cell(1, 4, 4), CellKind::Transparent);
        key(QKeySequence(QStringLiteral("Ctrl+Z")));
        // Two undos take back the second stroke and the added frame. The stroke at (3, 3) came
        // earlier and is still in the history.
        QCOMPARE(form->session().cursor().frameCount(), std::size_t{1});
        QCOMPARE(strip()->frameCount(), std::size_t{1});
        // Redo brings the second frame back, because the delete below needs two frames to be
        // enabled.
        key(QKeySequence(QStringLiteral("Ctrl+Y")));
        QCOMPARE(strip()->frameCount(), std::size_t{2});

        item("deleteFrameAction")->trigger();
        QCOMPARE(form->session().cursor().frameCount(), std::size_t{1});
        QVERIFY(form->session().canUndo());
    }

    void theStripShowsEachFrameAsTheScreenWouldAndFollowsChanges() {
        Document drawn;
        drawn.setCell(0, 0, CellKind::Black);
        drawn.setCell(1, 0, CellKind::White);
        drawn.setCell(2, 0, CellKind::Inverse);
        form->changeDocument(drawn);
        const QImage& picture = strip()->picture(0);
        QCOMPARE(picture.size(), QSize(32, 32));
        // Pixels are 0xAARRGGBB, so both expected values here are fully opaque.
        QCOMPARE(picture.pixel(0, 0), 0xFF000000u);
        QCOMPARE(picture.pixel(1, 0), 0xFFFFFFFFu);
        // An inverse cell depends on what lies under it, so the expected colour is computed
        // against the strip's own background. The transparent cell below must show that background
        // unchanged.
        QCOMPARE(picture.pixel(2, 0), screenPixel(CellKind::Inverse, FrameStrip::kBackground));
        QCOMPARE(picture.pixel(3, 0), FrameStrip::kBackground);
        // Cell (3, 0) was just seen to be background, so a black pixel there can only come from
        // this stroke. The picture is asked for again instead of reading the earlier reference.
        paint(3, 0);
        QCOMPARE(strip()->picture(0).pixel(3, 0), 0xFF000000u);  // a stroke shows at once
    }

    void theTimeDialogSetsWhatIsStoredAndTheStripSaysIt() {
        item("frameTimeAction")->trigger();
        auto* dialog = form->findChild<QInputDialog*>(QStringLiteral("frameTimeDialog"));
        QVERIFY(dialog);
        // The dialog opens without blocking the trigger, so the test can go on to fill it in and
        // accept it.
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->intValue(), 100);
        dialog->setIntValue(25);
        dialog->accept();
        QCOMPARE(form->session().cursor().frame(0).ms, 25u);
        QCOMPARE(strip()->caption(), QStringLiteral("Кадр 1 из 1, 25 мс"));
        form->undo();
        QCOMPARE(form->session().cursor().frame(0).ms, kDefaultFrameMs);
    }

    // The dialog offers every frame itself, checked at first with «Ко всем кадрам».
    void theTimeDialogSetsEveryFrameWhenAsked() {
        makeTwoFrames();
        // A failed check inside the lambda returns from the lambda alone, not from the test. That
        // is why each call is followed by a look at currentTestFailed().
        const auto ask = [&](bool everyFrame, int ms) {
            item("frameTimeAction")->trigger();
            auto* dialog = form->findChild<QInputDialog*>(QStringLiteral("frameTimeDialog"));
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->isVisible());
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("everyFrameBox"));
            QVERIFY(box && box->isVisible());
            // The box must open in the state of the menu item. The first call meets it unchecked,
            // the later two checked.
            QCOMPARE(box->isChecked(), item("allFramesAction")->isChecked());
            box->setChecked(everyFrame);
            dialog->setIntValue(ms);
            dialog->accept();
            // Waits until the old dialog is gone, or the next call could find it under the same
            // object name.
            QTRY_VERIFY(!form->findChild<QInputDialog*>(QStringLiteral("frameTimeDialog")));
        };
        ask(false, 40);
        if (QTest::currentTestFailed()) return;
        // makeTwoFrames() left frame 1 current, so 40 ms goes there in place of its 250, and frame
        // 0 keeps 100.
        QCOMPARE(form->session().cursor().frame(0).ms, 100u);
        QCOMPARE(form->session().cursor().frame(1).ms, 40u);
        item("allFramesAction")->trigger();
        ask(true, 45);
        if (QTest::currentTestFailed()) return;
        for (const Frame& frame : form->session().cursor().frames()) QCOMPARE(frame.ms, 45u);
        form->undo();  // one step for both
        QCOMPARE(form->session().cursor().frame(0).ms, 100u);
        QCOMPARE(form->session().cursor().frame(1).ms, 40u);
        // Unchecked there, only the current frame takes it, whatever the menu says.
        ask(false, 70);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(form->session().cursor().frame(0).ms, 100u);
        QCOMPARE(form->session().cursor().frame(1).ms, 70u);
    }

    // More frames than fit: the wheel scrolls the run, and the current frame comes back into
    // view with a neighbour whenever it changes.
    void theStripScrollsAndKeepsTheCurrentFrameInView() {
        for (int i = 0; i < 11; ++i) key(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
        QCOMPARE(form->session().currentFrame(), std::size_t{11});
        // A frame scrolled out of the strip has an empty rectangle, so counting the others tells
        // how many fit, whatever the window's width.
        const std::size_t shown =
            std::size_t(std::count_if(std::begin(indices), std::end(indices), [&](std::size_t i) {
                return !strip()->frameRect(i).isEmpty();
            }));
        // Fewer than 12 must fit or there would be nothing to scroll, and at least 3 so that a
        // frame can be shown between two neighbours, as checked at the end.
        QVERIFY(shown >= 3 && shown < 12);
        // The run is scrolled to its end. If 8 frames fit, the first one shown is 12 - 8 = 4.
        QCOMPARE(strip()->first(), 12 - shown);
        // One wheel notch is 120 units in Qt. A positive count gives a negative delta, which
        // scrolls towards the later frames.
        const auto wheel = [&](int notches) {
            QWheelEvent turn(QPointF(10, 10), strip()->mapToGlobal(QPointF(10, 10)), QPoint(),
                             QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(strip(), &turn);
        };
        wheel(-3);  // up: back
        // Each notch moves one frame. With 8 shown, the first goes from 4 back to 1, which is 9 -
        // 8.
        QCOMPARE(strip()->first(), 9 - shown);
        QCOMPARE(form->session().currentFrame(), std::size_t{11});  // scrolling chooses nothing
        // Far more notches than there are frames, to check that scrolling stops at the first one.
        // The turn by 100 below does the same for the other end.
        wheel(-100);
        QCOMPARE(strip()->first(), std::size_t{0});
        QTest::mouseClick(strip(), Qt::LeftButton, {}, strip()->frameRect(1).center());
        QCOMPARE(form->session().currentFrame(), std::size_t{1});
        wheel(100);
        QCOMPARE(strip()->first(), 12 - shown);
        key(QKeySequence(Qt::Key_PageDown));  // frame 2, out of view
        // Frame 2 is now current and the strip begins one before it, so frames 1, 2 and 3 are in
        // view.
        QCOMPARE(strip()->first(), std::size_t{1});
        QVERIFY(!strip()->frameRect(3).isEmpty());
    }

    // Space in the strip, or the item, plays the frames each for its time from the current
    // one on; a timer runs only while they play, set to the next change.
    void playingShowsTheFramesInTurnWithOneTimerOnlyWhilePlaying() {
        QVERIFY(!item("playAction")->isEnabled());
        makeTwoFrames();  // 100 and 250 ms
        // Starts from frame 0, since makeTwoFrames() leaves frame 1 current and playing begins at
        // the current frame.
        form->goToFrame(0);
        QVERIFY(item("playAction")->isEnabled());
        QVERIFY(!form->findChild<QTimer*>(QStringLiteral("playTimer")));
        strip()->setFocus(Qt::TabFocusReason);
        // Focus may arrive only after events are processed, and the strip must have it before
        // Space is pressed.
        QTRY_COMPARE(QApplication::focusWidget(), strip());
        QTest::keyClick(strip(), Qt::Key_Space);
        QVERIFY(form->playing());
        QVERIFY(item("playAction")->isChecked());
        auto* timer = form->findChild<QTimer*>(QStringLiteral("playTimer"));
        QVERIFY(timer && timer->isActive() && timer->isSingleShot());
        // The timer is set for the rest of frame 0's 100 ms. The lower bound leaves room for time
        // already spent.
        QVERIFY(timer->interval() > 50 && timer->interval() <= 100);
        QTRY_COMPARE(form->session().currentFrame(), std::size_t{1});
        // Set to the end of the second frame's 250 ms, however late this looks.
        QVERIFY(form->findChild<QTimer*>(QStringLiteral("playTimer"))->interval() <= 250);
        QTRY_COMPARE(form->session().currentFrame(), std::size_t{0});  // round again
        // After a full round there is still a single timer, so a change of frame does not leave
        // extra ones behind.
        QCOMPARE(form->findChildren<QTimer*>(QStringLiteral("playTimer")).size(), 1);
        QTest::keyClick(strip(), Qt::Key_Space);
        QVERIFY(!form->playing());
        QVERIFY(!item("playAction")->isChecked());
        // Waits because the timer object may go away only after later events.
        QTRY_VERIFY(!form->findChild<QTimer*>(QStringLiteral("playTimer")));

        // From the menu; a press on the drawing stops it, at the frame it shows.
        item("playAction")->trigger();
        QVERIFY(form->playing());
        const std::size_t shown = form->session().currentFrame();
        paint(1, 1);
        QVERIFY(!form->playing());
        QCOMPARE(cell(shown, 1, 1), CellKind::Black);
    }

    void transformationsActOnTheCurrentFrameOrOnAll() {
        paint(0, 0);
        key(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
        key(QKeySequence(QStringLiteral("Ctrl+H")));
        // The mirror sends column c to 31 - c, so the copied cell at column 0 ends at column 31.
        QCOMPARE(cell(1, 31, 0), CellKind::Black);
        QCOMPARE(cell(0, 0, 0), CellKind::Black);  // the other frame stays
        item("allFramesAction")->trigger();
        QVERIFY(item("allFramesAction")->isChecked());
        key(QKeySequence(QStringLiteral("Ctrl+H")));
        // Both frames are mirrored now: frame 0 goes from column 0 to 31, while frame 1, already
        // mirrored once, returns from 31 to 0.
        QCOMPARE(cell(0, 31, 0), CellKind::Black);
        QCOMPARE(cell(1, 0, 0), CellKind::Black);
        form->undo();  // one step for both
        QCOMPARE(cell(0, 0, 0), CellKind::Black);
        QCOMPARE(cell(1, 31, 0), CellKind::Black);
    }

    void onlyATransformationOfEveryFrameMovesTheHotspot() {
        key(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
        key(QKeySequence(QStringLiteral("Ctrl+Shift+Right")));
        // The hotspot starts at (15, 15). Shifting one frame's drawing leaves it there in both
        // frames, so they keep agreeing on one point.
        for (const Frame& frame : form->session().cursor().frames())
            QCOMPARE(frame.document.hotspot(), (Hotspot{15, 15}));
        item("allFramesAction")->trigger();
        key(QKeySequence(QStringLiteral("Ctrl+Shift+Right")));
        // With all frames shifted together the hotspot follows by one column, from 15 to 16, again
        // in both.
        for (const Frame& frame : form->session().cursor().frames())
            QCOMPARE(frame.document.hotspot(), (Hotspot{16, 15}));
    }

    void theFrameBeneathShowsOnlyWhenAskedFor() {
        paint(5, 5);
        // A copy taken while the black cell belongs to the current frame, kept to compare the
        // faint pixel with later.
        const Bitmap single = form->canvas().backbuf();
        key(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
        item("onionSkinAction")->trigger();  // nothing beneath yet: the copy covers it
        QVERIFY(item("onionSkinAction")->isChecked());
        // Empties the current frame only, so the black cell of the frame beneath is no longer
        // covered by its copy.
        form->changeDocument(Document());
        const int s = form->view().cellSize;
        // Positions in the canvas buffer, hence without the origin that paint() adds. With a cell
        // size of 10 they are (55, 55), over the cell drawn beneath, and (85, 85), where both
        // frames are empty.
        const QPoint inside(5 * s + s / 2, 5 * s + s / 2), elsewhere(8 * s + s / 2, 8 * s + s / 2);
        const std::uint32_t faint = form->canvas().backbuf().at(inside.x(), inside.y());
        const std::uint32_t bare = form->canvas().backbuf().at(elsewhere.x(), elsewhere.y());
        QVERIFY(faint != bare);
        QVERIFY(faint != single.at(inside.x(), inside.y()));  // faint, not black
        item("onionSkinAction")->trigger();
        QCOMPARE(form->canvas().backbuf().at(inside.x(), inside.y()), bare);  // exact when off
    }

    void thePreviewPlaysOnlyWhileShownWithFrames() {
        form->findChild<QAction*>(QStringLiteral("previewAction"))->trigger();
        auto* preview = form->findChild<PreviewWindow*>(QStringLiteral("previewWindow"));
        QVERIFY(preview);
        QTRY_VERIFY(preview->isVisible());
        QVERIFY(!preview->animating());  // one frame: nothing to wake for
        key(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
        QVERIFY(preview->animating());
        // Both frames come round, at 100 ms each.
        QTRY_COMPARE_WITH_TIMEOUT(preview->shownFrame(), std::size_t{1}, 2000);
        // Waiting for frame 1 and then for frame 0 shows that the preview wraps round. The long
        // limit only allows for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(preview->shownFrame(), std::size_t{0}, 2000);
        preview->hide();
        QVERIFY(!preview->animating());
        preview->show();
        QVERIFY(preview->animating());
        // Deleting leaves one frame, so the preview must stop though it is still visible.
        item("deleteFrameAction")->trigger();
        QVERIFY(!preview->animating());
    }

    void anAnimationIsSavedAsAniAndOpensWithItsFrames() {
        testing::WorkingFolder folder;
        QVERIFY(folder.isValid());
        makeTwoFrames();
        const Cursor made = form->session().cursor();
        // This drawing has no file yet, so the save item opens the dialog. It is only inspected
        // and closed, and the saving is done through saveFile() below.
        form->findChild<QAction*>(QStringLiteral("saveAction"))->trigger();
        auto* dialog = testing::openWindow<SaveDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->extension(), QStringLiteral(".ani"));
        QVERIFY(dialog->findChild<QWidget*>(QStringLiteral("animationNote"))->isVisible());
        dialog->close();

        const QString path = folder.filePath(QStringLiteral("busy.ani"));
        QVERIFY(form->saveFile(path).ok());
        // An .ani file is a RIFF container, so its first four bytes show that the animated format
        // was written.
        QVERIFY(testing::fileBytes(path).startsWith("RIFF"));
        QVERIFY(!form->isModified());
        // A second window reads the file back, so the equality below cannot come from state held
        // by the first.
        MainWindow other(builtinBitmaps());
        QVERIFY(other.openFile(path));
        QCOMPARE(other.session().cursor(), made);
        QVERIFY(!other.isModified());  // an exact copy
        QCOMPARE(other.findChild<FrameStrip*>(QStringLiteral("frameStrip"))->frameCount(),
                 std::size_t{2});
    }

    void aStillCursorIsSavedAsCurAsBefore() {
        form->findChild<QAction*>(QStringLiteral("saveAction"))->trigger();
        auto* dialog = testing::openWindow<SaveDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->extension(), QStringLiteral(".cur"));
        // The note about animation must be absent here, not merely hidden.
        QVERIFY(!dialog->findChild<QWidget*>(QStringLiteral("animationNote")));
        dialog->close();
    }

    void theWholeAnimationIsKeptOverAnExit() {
        QTemporaryDir state;
        // Points the kept drawing at a temporary folder, so the test neither finds nor overwrites
        // one from the user's own state. It must be set before keepUnsaved() and hold until
        // newest() has looked.
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        makeTwoFrames();
        const Cursor made = form->session().cursor();
        form->keepUnsaved();
        form.reset();  // its claim on the kept drawing goes with it
        const recovery::Found found = recovery::newest();
        // Cleared before the checks, because a failed QVERIFY returns at once and would leave the
        // variable set for later tests.
        qunsetenv("XDG_STATE_HOME");
        QVERIFY(found.drawing);
        QCOMPARE(found.drawing->cursor, made);
        QVERIFY(found.notice.empty());
    }

    // A converted animation opens whole, says what was converted and is proposed as a new
    // file; the strip keeps the current frame in view however many frames there are.
    void aConvertedAnimationOpensWholeWithItsNotice() {
        const QString path =
            QStringLiteral(CURSORFILE_TEST_DATA "/animated/valid/different_hotspots.ani");
        QVERIFY(form->openFile(path));
        QCOMPARE(form->session().cursor().frameCount(), std::size_t{2});
        // Conversion makes the drawing differ from the file, so it counts as modified right after
        // opening, unlike the exact copy of a saved animation.
        QVERIFY(form->isModified());
        QCOMPARE(form->proposedName(), QStringLiteral("different_hotspots-чб"));
        QMessageBox* notice = nullptr;
        // The notice is a window of its own, so it is sought among the top-level widgets by object
        // name, and only a visible one counts.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("noticeBox") && w->isVisible())
                notice = qobject_cast<QMessageBox*>(w);
        QVERIFY(notice);
        QVERIFY2(notice->text().contains(QStringLiteral("у всех взята точка первого кадра")),
                 qPrintable(notice->text()));

        for (int i = 0; i < 20; ++i) key(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
        // The 2 frames of the file and 20 added ones make 22, with 21 as the last index.
        QCOMPARE(strip()->frameCount(), std::size_t{22});
        QVERIFY(!strip()->frameRect(21).isEmpty());
        QVERIFY(strip()->frameRect(0).isEmpty());  // scrolled out of the strip
        QTest::mouseClick(strip(), Qt::LeftButton, {}, strip()->frameRect(20).center());
        QCOMPARE(form->session().currentFrame(), std::size_t{20});
        // Exactly 20 steps lead from frame 20 to frame 0, and the strip must have scrolled back
        // along with them.
        for (int i = 0; i < 20; ++i) key(QKeySequence(Qt::Key_PageUp));
        QCOMPARE(form->session().currentFrame(), std::size_t{0});
        QVERIFY(!strip()->frameRect(0).isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFrames)
#include "tst_frames.moc"
