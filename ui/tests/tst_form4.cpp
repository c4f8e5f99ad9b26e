// Opening end to end through the real main window: "Открыть" disables the main window and
// shows the open dialog, the user picks a cursor file, and the main window's next heartbeat
// loads it into the cells, the hotspot and the canvas.

#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "bitmaps.h"
#include "canvas.h"
#include "cursorfile.h"
#include "form1.h"
#include "form2.h"
#include "form4.h"
#include "uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

// A drawing unlike the start-up one: one cell of each kind but transparent in the corners
// and the middle, and the hotspot away from (15, 15).
EditorState pattern() {
    // Positions are column, then row, counted from 1. Cell (5, 7) and the hotspot (3, 20) have
    // unequal coordinates, so a load that swapped the axes would show up.
    EditorState state = startUp();
    setCell(state, 1, 32, CellKind::White);  // left end of the bottom row
    setCell(state, 32, 1, CellKind::Black);
    setCell(state, 5, 7, CellKind::Inverse);
    setCell(state, 16, 16, CellKind::White);
    state.hotx = 3;
    state.hoty = 20;
    return state;
}

// Where two drawings differ, or an empty text when their visible cells and hotspots agree.
QString drawingDifference(const EditorState& actual, const EditorState& expected) {
    if (actual.hotx != expected.hotx || actual.hoty != expected.hoty) {
        return QStringLiteral("hotspot (%1, %2), expected (%3, %4)")
            .arg(actual.hotx)
            .arg(actual.hoty)
            .arg(expected.hotx)
            .arg(expected.hoty);
    }
    // Index 0 is left out, as the visible grid runs from 1 to kGridMax. cellpic is compared along
    // with the masks, so that one updated without the other counts as a difference.
    for (int column = 1; column <= kGridMax; ++column) {
        for (int row = 1; row <= kGridMax; ++row) {
            if (actual.andmask[column][row] != expected.andmask[column][row] ||
                actual.xormask[column][row] != expected.xormask[column][row] ||
                actual.cellpic[column][row] != expected.cellpic[column][row]) {
                return QStringLiteral("cell (%1, %2) differs").arg(column).arg(row);
            }
        }
    }
    return {};
}

}  // namespace

// flopn in the main window's state holds the path waiting to be loaded: the dialog sets it, a
// heartbeat clears it, and empty means nothing is pending.
class TestForm4 : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void listShowsOnlyCursorFiles();
    void openWithoutSelectionDoesNothing();
    void selectedFileLoadsWithinOneTick();
    void fileInSubfolderOpensWithoutChangingWorkingFolder();
    void cancelLoadsNothingAndMainWindowTakesPointerAgain();
    void refusedFileShowsOneMessageAndKeepsDrawing();
    void savedDrawingOpensUnchanged();

  private:
    Form4* openOpenDialog();
    void selectFile(Form4* dialog, const QString& name, bool doubleClick = false);
    // A press and release on cell (1, 1) of the canvas with the start-up tool, white.
    void pressFirstCell();
    bool firstCellWhite() const {
        return form_->state().andmask[1][1] == 0 && form_->state().xormask[1][1] == 1;
    }
    // The main window's canvas square as a picture composed from expected would be.
    bool canvasShows(const EditorState& expected);

    std::unique_ptr<WorkingFolder> folder_;
    std::unique_ptr<Form1> form_;
};

void TestForm4::init() {
    folder_ = std::make_unique<WorkingFolder>();
    QVERIFY(folder_->isValid());
    form_ = std::make_unique<Form1>(builtins());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // One heartbeat is run by hand so that a test comparing the canvas does not depend on whether
    // the timer has fired yet.
    form_->tick();
}

void TestForm4::cleanup() {
    deleteWindowsBut(form_.get());
    form_.reset();
    folder_.reset();
}

Form4* TestForm4::openOpenDialog() {
    if (!clickButton(form_.get(), "Command3")) return nullptr;  // "Открыть"
    return openWindow<Form4>();
}

// A failed check in here returns to the calling test, which still goes on. The name has to match
// exactly one item, and the clicks go to the viewport because item rectangles are in its
// coordinates.
void TestForm4::selectFile(Form4* dialog, const QString& name, bool doubleClick) {
    auto* file1 = control<QListWidget>(dialog, "File1");
    const QList<QListWidgetItem*> items = file1->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    const QPoint centre = file1->visualItemRect(items.first()).center();
    QTest::mouseClick(file1->viewport(), Qt::LeftButton, {}, centre);
    if (doubleClick) QTest::mouseDClick(file1->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(items.first()->isSelected());
}

void TestForm4::pressFirstCell() {
    // With a 10-pixel margin and 22-pixel cells, cell (1, 1) covers 10 to 31 on both axes, so (20,
    // 20) falls inside it.
    clickWindow(form_.get(), form_->centralWidget()->mapTo(form_.get(), QPoint(20, 20)));
}

// Draws the expected state on a second canvas and compares pixel by pixel, over the shown square
// only. This catches a load that changes the cells but leaves the old picture on the canvas.
bool TestForm4::canvasShows(const EditorState& expected) {
    Canvas reference(builtins());
    reference.compose(expected);
    const Bitmap& shown = form_->canvas().backbuf();
    const Bitmap& wanted = reference.backbuf();
    for (int y = 0; y < Canvas::kShown; ++y) {
        for (int x = 0; x < Canvas::kShown; ++x) {
            if (shown.at(x, y) != wanted.at(x, y)) return false;
        }
    }
    return true;
}

void TestForm4::listShowsOnlyCursorFiles() {
    // One-byte files will do, as the list goes by name and not by content. The unwanted names miss
    // the pattern in different ways: another extension, a longer one, no dot, or .cur in the
    // middle.
    for (const char* name : {"b.cur", "A.CUR", ".cur", "notes.txt", "x.cur.bak", "cur", "c.curx"})
        QVERIFY(writeBytes(folder_->filePath(name), "x"));
    // A folder with a matching name must stay out of the list as well.
    QVERIFY(QDir(folder_->path()).mkdir("folder.cur"));
    Form4* dialog = openOpenDialog();
    QVERIFY(dialog);
    auto* file1 = control<QListWidget>(dialog, "File1");
    QStringList listed;
    for (int row = 0; row < file1->count(); ++row) listed.append(file1->item(row)->text());
    listed.sort(Qt::CaseInsensitive);
    // The pattern matches as on Windows, whatever the case of the extension.
    QCOMPARE(listed, (QStringList{".cur", "A.CUR", "b.cur"}));
}

void TestForm4::openWithoutSelectionDoesNothing() {
    // A file is there to be picked, so the button does nothing for lack of a selection and not
    // because the list is empty.
    QVERIFY(writeBytes(folder_->filePath("a.cur"), "x"));
    Form4* dialog = openOpenDialog();
    QVERIFY(dialog);
    QVERIFY(!form_->isEnabled());
    QVERIFY(clickButton(dialog, "Command1"));  // "Открыть"
    QVERIFY(dialog->isVisible());
    QVERIFY(!form_->isEnabled());
    QCOMPARE(form_->state().flopn, std::string());
    pressFirstCell();
    QVERIFY(!firstCellWhite());  // the disabled main window took no pointer input
    QTest::qWait(30);
    QVERIFY(openWindow<Form4>() == dialog);
}

void TestForm4::selectedFileLoadsWithinOneTick() {
    const EditorState expected = pattern();
    QVERIFY(writeCursorFile(folder_->filePath("pattern.cur").toStdString(), expected).ok());
    // Without this the later check could pass on a canvas that had shown the pattern from the
    // start.
    QVERIFY(canvasShows(startUp()));
    Form4* dialog = openOpenDialog();
    QVERIFY(dialog);
    // A double click only selects.
    selectFile(dialog, "pattern.cur", true);
    QVERIFY(dialog->isVisible());
    QCOMPARE(form_->state().flopn, std::string());

    QVERIFY(clickButton(dialog, "Command1"));
    QVERIFY(!dialog->isVisible());
    QVERIFY(form_->isEnabled());
    QCOMPARE(QString::fromStdString(form_->state().flopn), folder_->filePath("pattern.cur"));

    form_->tick();
    QCOMPARE(form_->state().flopn, std::string());
    const QString difference = drawingDifference(form_->state(), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(canvasShows(expected));
    // And on screen: cell (1, 32), transparent (red) before, is white now.
    const QImage window = form_->grab().toImage();
    // The centre of the cell: x = 10 + 11 = 21 and y = 10 + 31 * 22 + 11 = 703, that is the
    // margin, the 31 rows above and half a cell.
    const QPoint cell =
        form_->centralWidget()->mapTo(form_.get(), QPoint(10 + 11, 10 + 31 * 22 + 11));
    QCOMPARE(window.pixelColor(cell), QColor(Qt::white));
}

void TestForm4::fileInSubfolderOpensWithoutChangingWorkingFolder() {
    const EditorState expected = pattern();
    QVERIFY(QDir(folder_->path()).mkdir("sub"));
    QVERIFY(writeCursorFile(folder_->filePath("sub/inner.cur").toStdString(), expected).ok());
    Form4* dialog = openOpenDialog();
    QVERIFY(dialog);
    auto* dir1 = control<QTreeWidget>(dialog, "Dir1");
    const QList<QTreeWidgetItem*> sub =
        dir1->findItems("sub", Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(sub.size(), 1);
    const QPoint centre = dir1->visualItemRect(sub.first()).center();
    QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(dir1->viewport(), Qt::LeftButton, {}, centre);
    // Entering the folder may take a few rounds of the event loop, so the test waits before
    // looking for the file in the list.
    QTRY_COMPARE(dialog->folder(), folder_->filePath("sub"));
    selectFile(dialog, "inner.cur");
    QVERIFY(clickButton(dialog, "Command1"));
    form_->tick();
    const QString difference = drawingDifference(form_->state(), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Unlike the folder chooser of the save dialog, browsing here leaves the current folder of the
    // process alone, so it does not redirect later saves.
    QCOMPARE(QDir::currentPath(), folder_->path());
}

void TestForm4::cancelLoadsNothingAndMainWindowTakesPointerAgain() {
    QVERIFY(writeCursorFile(folder_->filePath("pattern.cur").toStdString(), pattern()).ok());
    Form4* dialog = openOpenDialog();
    QVERIFY(dialog);
    // A file is selected before cancelling, so that there is something that could have been loaded
    // by mistake.
    selectFile(dialog, "pattern.cur");
    QVERIFY(clickButton(dialog, "Command2"));  // "Отмена"
    QVERIFY(!dialog->isVisible());
    QVERIFY(form_->isEnabled());
    QCOMPARE(form_->state().flopn, std::string());
    form_->tick();
    QTest::qWait(30);
    const QString difference = drawingDifference(form_->state(), startUp());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    pressFirstCell();
    QVERIFY(firstCellWhite());
}

void TestForm4::refusedFileShowsOneMessageAndKeepsDrawing() {
    // Painting first makes the drawing differ from the start-up one, so a refused load that reset
    // the editor would not go unnoticed.
    pressFirstCell();
    QVERIFY(firstCellWhite());
    form_->tick();
    const EditorState before = form_->state();
    // Ten bytes are fewer than the 22 a cursor file needs for its header and first entry, so this
    // cannot be read as one.
    QVERIFY(writeBytes(folder_->filePath("x.cur"), QByteArray(10, '\1')));
    Form4* dialog = openOpenDialog();
    QVERIFY(dialog);
    selectFile(dialog, "x.cur");
    QVERIFY(clickButton(dialog, "Command1"));
    form_->tick();
    QMessageBox* box = form_->errorBox();
    QVERIFY(box && box->isVisible());
    QVERIFY(box->text().contains("x.cur"));
    QTest::qWait(30);  // the heartbeat runs on; the refused open is not retried
    form_->tick();
    // flopn is cleared even though the load failed; if it stayed set, each heartbeat would try
    // again and could open another box.
    QCOMPARE(openWindowCount<QMessageBox>(), 1);
    QCOMPARE(form_->state().flopn, std::string());
    const QString difference = drawingDifference(form_->state(), before);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(canvasShows(before));
}

void TestForm4::savedDrawingOpensUnchanged() {
    // Paint, save through the save dialog, paint over it, then open what was saved.
    pressFirstCell();
    const EditorState painted = form_->state();
    Form2* save = nullptr;
    QVERIFY(clickButton(form_.get(), "Command1"));
    save = openWindow<Form2>();
    QVERIFY(save);
    QVERIFY(clickButton(save, "Command1"));
    form_->tick();
    const QByteArray saved = fileBytes(folder_->filePath("Имя файла.cur"));
    QCOMPARE(saved.size(), 326);

    // These edits go straight into the state, past the mouse. Black replaces the white cell and 0
    // the start-up hotx of 15, so the load has to bring both back.
    setCell(form_->state(), 1, 1, CellKind::Black);
    form_->state().hotx = 0;
    Form4* dialog = openOpenDialog();
    QVERIFY(dialog);
    selectFile(dialog, "Имя файла.cur");
    QVERIFY(clickButton(dialog, "Command1"));
    form_->tick();
    const QString difference = drawingDifference(form_->state(), painted);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(canvasShows(painted));

    // Saving it again gives the same bytes.
    QVERIFY(QFile::remove(folder_->filePath("Имя файла.cur")));
    // The old file has been removed, so the bytes compared below can only come from this second
    // save.
    QVERIFY(clickButton(form_.get(), "Command1"));
    save = openWindow<Form2>();
    QVERIFY(save);
    QVERIFY(clickButton(save, "Command1"));
    form_->tick();
    QCOMPARE(fileBytes(folder_->filePath("Имя файла.cur")), saved);
}

QTEST_MAIN(TestForm4)
#include "tst_form4.moc"
