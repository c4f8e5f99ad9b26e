// The drawing tools through the real window: pointer events as the window system delivers
// them, the keys, and what the screen shows.

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

#include "core/selection.h"
#include "ui/canvaswidget.h"
#include "ui/clipboard.h"
#include "ui/mainwindow.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;
using curedit::builtinBitmaps;
using curedit::testing::PaintLog;

namespace {

// A picture of the top-left cells: '#' the kind painted, '.' transparent.
using Picture = QStringList;

// Row by row from cell (0, 0). The kind is lost on the way, since anything but Transparent becomes
// '#'; tests that care about the kind ask cell() instead.
Picture pictureOf(const Document& d, int columns, int rows) {
    Picture picture;
    for (int r = 0; r < rows; ++r) {
        QString row;
        for (int c = 0; c < columns; ++c)
            row += d.cell(c, r) == CellKind::Transparent ? u'.' : u'#';
        picture << row;
    }
    return picture;
}

// Goes over the whole drawing, so it also finds cells painted far from where a test looks. The
// comparison adds 1 for a differing cell and 0 for an equal one.
int changedCells(const Document& a, const Document& b) {
    int n = 0;
    for (int r = 0; r < kCursorSize; ++r)
        for (int c = 0; c < kCursorSize; ++c) n += a.cell(c, r) != b.cell(c, r);
    return n;
}

}  // namespace

class TestTools : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindow> form;

    // The central widget is the drawing itself; some tests cast it to CanvasWidget.
    QWidget* client() { return form->centralWidget(); }

    // The middle of a cell, in client coordinates.
    QPointF centre(Cell cell) {
        // The square of cells starts 10 pixels in from the left and top. At cell size 22, the
        // middle of cell (15, 15) is 10 + 15.5 * 22 = 351 both ways.
        const double s = form->view().cellSize;
        return {10 + (cell.column + 0.5) * s, 10 + (cell.row + 0.5) * s};
    }
    // buttons is what is held once the event has happened, button is the one that caused it. The
    // three wrappers below fill the two in differently, and a wrong pair would not pass for a real
    // press, move or release.
    void pointer(QEvent::Type type, Cell cell, Qt::MouseButtons buttons, Qt::MouseButton button,
                 Qt::KeyboardModifiers keys = Qt::NoModifier) {
        // Static, so the time goes on rising across tests rather than starting again with each
        // window.
        static int timestamp = 0;
        timestamp += 10000;  // far apart, so no press is taken for a double click
        // Two positions are needed: one within the window, got by mapping the client's origin, and
        // the same point on the screen.
        const QPointF inWindow = QPointF(client()->mapTo(form.get(), QPoint(0, 0))) + centre(cell);
        qt_handleMouseEvent(form->windowHandle(), inWindow,
                            QPointF(form->mapToGlobal(QPoint(0, 0))) + inWindow, buttons, button,
                            type, keys, timestamp);
        // The event is handled before the helper returns, so callers can check the document
        // straight away.
        QCoreApplication::processEvents();
    }
    void press(Cell cell, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        pointer(QEvent::MouseButtonPress, cell, b, b, keys);
    }
    // A move has no causing button; the held one shows up in buttons alone, which is what makes it
    // a drag.
    void moveHeld(Cell cell, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        pointer(QEvent::MouseMove, cell, b, Qt::NoButton, keys);
    }
    // The reverse of a press: nothing is held any more, and the button is named as the cause.
    void release(Cell cell, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        pointer(QEvent::MouseButtonRelease, cell, Qt::NoButton, b, keys);
    }
    void drag(Cell from, Cell to, Qt::MouseButton b = Qt::LeftButton) {
        press(from, b);
        moveHeld(to, b);
        release(to, b);
    }
    // The colour the screen shows in the middle of a cell.
    QColor shownAt(Cell cell) {
        // The grabbed image is in device pixels while positions are in logical ones, hence the
        // factor: at a ratio of 2, logical 351 is read at 702.
        const QImage window = form->grab().toImage();
        const QPointF inWindow = QPointF(client()->mapTo(form.get(), QPoint(0, 0))) + centre(cell);
        return window.pixelColor((inWindow * form->devicePixelRatioF()).toPoint());
    }
    // Tab from control to control until the drawing has the focus.
    void focusTheDrawing() {
        // The count stops the loop should Tab never lead to the drawing. The focus widget is asked
        // for again on each turn, as Tab has moved it.
        for (int i = 0; i < 30 && QApplication::focusWidget() != client(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), client());
    }
    void trigger(const char* name) {
        auto* action = form->findChild<QAction*>(QString::fromLatin1(name));
        // The check returns from this helper before a null action could be used.
        QVERIFY2(action, name);
        action->trigger();
    }

  private slots:
    void init() {
        form = std::make_unique<MainWindow>(builtinBitmaps());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->setTool(Tool::Black);
    }
    void cleanup() {
        curedit::testing::deleteWindowsBut(form.get());
        form.reset();
    }

    // The window starts as it always did, the drawing without the keyboard's cell; Tab
    // reaches the drawing and shows it.
    void theDrawingTakesTheFocusByTabOnly() {
        // Focus arrives only once the window is active, which may take some turns of the event
        // loop.
        QTRY_VERIFY(QApplication::focusWidget());
        QVERIFY2(QApplication::focusWidget() != client(),
                 qPrintable(QApplication::focusWidget()->objectName()));
        QVERIFY(!static_cast<CanvasWidget*>(client())->cellCursor());
        focusTheDrawing();
        // The keyboard's cell starts at (15, 15). The rectangle is counted from the square's
        // corner, without the margin of 10, so it begins at 15 * 22 = 330.
        QCOMPARE(static_cast<CanvasWidget*>(client())->cellCursor(),
                 (std::optional<PixelRect>(PixelRect{15 * 22, 15 * 22, 22, 22})));
    }

    // Painting without a mouse: the arrows move the cell, the readout follows, Space paints.
    void theKeyboardPaints() {
        focusTheDrawing();
        auto* readout = form->findChild<QLabel*>(QStringLiteral("Label6"));
        QTest::keyClick(client(), Qt::Key_Right);
        QTest::keyClick(client(), Qt::Key_Down);
        // The readout counts from one, the document from zero: cell (16, 16) reads 17:17.
        QCOMPARE(readout->text(), QStringLiteral("17:17"));
        QCOMPARE(static_cast<CanvasWidget*>(client())->cellCursor(),
                 (std::optional<PixelRect>(PixelRect{16 * 22, 16 * 22, 22, 22})));
        QTest::keyClick(client(), Qt::Key_Space);
        QCOMPARE(form->document().cell(16, 16), CellKind::Black);
        QCOMPARE(changedCells(Document(), form->document()), 1);
        // The cell stays within the drawing.
        for (int i = 0; i < 40; ++i) QTest::keyClick(client(), Qt::Key_Left);
        // Forty steps to the left from column 16 end at column 0, which reads 1; the row is
        // untouched.
        QCOMPARE(readout->text(), QStringLiteral("1:17"));

        // A shape: Space at its start, the arrows show it, Space at its end; one step.
        QTest::keyClick(client(), Qt::Key_R);
        QCOMPARE(form->drawingTool(), DrawingTool::Rectangle);
        // The start is cell (0, 16). Three steps right and one down put the end at (3, 17), a
        // rectangle of 4 x 2 cells that has no inside left empty.
        QTest::keyClick(client(), Qt::Key_Space);
        for (int i = 0; i < 3; ++i) QTest::keyClick(client(), Qt::Key_Right);
        QTest::keyClick(client(), Qt::Key_Down);
        QCOMPARE(form->document().cell(3, 17), CellKind::Black);  // shown already
        // The stroke stays open between the two Spaces, as it does between a mouse press and its
        // release.
        QVERIFY(form->session().strokeActive());
        QTest::keyClick(client(), Qt::Key_Space);
        QVERIFY(!form->session().strokeActive());
        // mid(16) drops rows 0 to 15, so the picture begins at the rectangle's first row.
        QCOMPARE(pictureOf(form->document(), 5, 19).mid(16), (Picture{"####.", "####.", "....."}));
        form->undo();
        // The one cell left is the one painted by the first Space at (16, 16); the rectangle went
        // as a whole.
        QCOMPARE(changedCells(Document(), form->document()), 1);

        // Escape drops a shape set by the keyboard.
        QTest::keyClick(client(), Qt::Key_E);
        QTest::keyClick(client(), Qt::Key_Space);
        // Moves the cell from (3, 17) to (3, 16). Escape drops the shape but leaves the cell
        // there, which the hotspot check below relies on.
        QTest::keyClick(client(), Qt::Key_Up);
        QTest::keyClick(client(), Qt::Key_Escape);
        QVERIFY(!form->session().strokeActive());
        QCOMPARE(changedCells(Document(), form->document()), 1);

        // The hotspot tool places the hotspot at once.
        form->setTool(Tool::Hotspot);
        QTest::keyClick(client(), Qt::Key_Space);
        QCOMPARE(form->document().hotspot(), (Hotspot{3, 16}));  // where Up left the cell
    }

    // Each shape by the stated rules, dragged from the press cell to the release cell, at
    // the drawn cell size and at a small one.
    void shapesFollowTheRules_data() {
        QTest::addColumn<int>("cellSize");
        // The tool travels as an int and is cast back in the test.
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<Picture>("picture");
        struct Row {
            const char* name;
            DrawingTool tool;
            QPoint from, to;
            Picture picture;
        };
        // The line from (1, 1) to (6, 3) covers six columns in three rows, two cells to a row. The
        // filled shapes are given from the lower right to the upper left, so the order of the
        // corners must not matter. Pictures end at the shape's last row and column; the test adds
        // empty cells around them.
        const Row rows[] = {
            {"line",
             DrawingTool::Line,
             {1, 1},
             {6, 3},
             {".......", ".##....", "...##..", ".....##"}},
            {"line_upwards", DrawingTool::Line, {0, 3}, {2, 0}, {"..#", ".#.", ".#.", "#.."}},
            {"rectangle",
             DrawingTool::Rectangle,
             {1, 1},
             {4, 3},
             {".....", ".####", ".#..#", ".####"}},
            {"filled_rectangle",
             DrawingTool::FilledRectangle,
             {4, 3},
             {1, 1},
             {".....", ".####", ".####", ".####"}},
            {"circle",
             DrawingTool::Ellipse,
             {0, 0},
             {4, 4},
             {".###.", "#...#", "#...#", "#...#", ".###."}},
            {"filled_ellipse",
             DrawingTool::FilledEllipse,
             {6, 2},
             {0, 0},
             {".#####.", "#######", ".#####."}},
        };
        // Every shape runs at both sizes, and the size in the row's name, as in line@7, keeps the
        // names apart.
        for (int size : {22, 7})
            for (const Row& row : rows)
                QTest::addRow("%s@%d", row.name, size)
                    << size << static_cast<int>(row.tool) << row.from << row.to << row.picture;
    }
    void shapesFollowTheRules() {
        QFETCH(int, cellSize);
        QFETCH(int, tool);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(Picture, picture);
        form->setCellSize(cellSize);
        form->setDrawingTool(static_cast<DrawingTool>(tool));
        const Cell a{from.x(), from.y()}, b{to.x(), to.y()};
        press(a);
        moveHeld({20, 25});  // somewhere else first: that shape must go again
        moveHeld(b);
        // Shown while dragged, before the release; the shape at the first place is gone.
        const int first = int(picture.join(QString()).indexOf(u'#'));
        // first is a position in the rows joined end to end, so dividing by the width gives the
        // cell. For the first line it is 8 with a width of 7: column 1, row 1.
        const int width = int(picture[0].size());
        QCOMPARE(shownAt({first % width, first / width}), QColor(Qt::black));
        QCOMPARE(form->document().cell(20, 25), CellKind::Transparent);
        // A drag in progress is in the document but not yet in the history; the release records
        // it.
        QVERIFY(!form->session().canUndo());
        release(b);
        const int rows = static_cast<int>(picture.size()), columns = int(picture[0].size());
        Picture expected;
        // Two empty columns and, below, two empty rows are added, so a shape that runs over its
        // right or lower edge fails here.
        for (const QString& row : picture) expected << row + QStringLiteral("..");
        expected << QString(columns + 2, u'.') << QString(columns + 2, u'.');
        QCOMPARE(pictureOf(form->document(), columns + 2, rows + 2), expected);
        int painted = 0;
        for (const QString& row : picture) painted += int(row.count(u'#'));
        // Catches cells painted beyond the part compared above, since the total over the whole
        // drawing must match the number of '#'.
        QCOMPARE(changedCells(Document(), form->document()), painted);
        // One step.
        form->undo();
        QVERIFY(form->document() == Document());
        QVERIFY(!form->history().canUndo());
    }

    void fillFillsTheRegionAsOneStep() {
        form->setDrawingTool(DrawingTool::Pen);
        // Row 5 from edge to edge, so the region below has no way round into the one above.
        drag({0, 5}, {31, 5});  // a wall across
        form->setDrawingTool(DrawingTool::Fill);
        form->setTool(Tool::Inverse);
        press({3, 20});
        release({3, 20});
        // The far corner and the row right under the wall show that the region is filled to its
        // ends; (0, 4) above the wall and the wall itself must stay as they were.
        QCOMPARE(form->document().cell(31, 31), CellKind::Inverse);
        QCOMPARE(form->document().cell(0, 6), CellKind::Inverse);
        QCOMPARE(form->document().cell(0, 4), CellKind::Transparent);
        QCOMPARE(form->document().cell(9, 5), CellKind::Black);
        // Inverse cells are shown in green.
        QCOMPARE(shownAt({20, 20}), QColor(0, 255, 0));
        form->undo();
        QCOMPARE(form->document().cell(31, 31), CellKind::Transparent);
        // The wall was a step of its own, so one undo takes the fill and leaves it.
        QCOMPARE(form->document().cell(9, 5), CellKind::Black);
    }

    void shiftConstrainsTheShapeAtOnce() {
        form->setDrawingTool(DrawingTool::Line);
        press({2, 2});
        // The pointer is 7 columns and 2 rows from the press, nearer to level than to a diagonal,
        // so the line stays in row 2 and covers columns 2 to 9.
        moveHeld({9, 4}, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(
            pictureOf(form->document(), 11, 5),
            (Picture{"...........", "...........", "..########.", "...........", "..........."}));
        // Shift let go while the pointer rests: the free line, and back.
        QTest::keyRelease(form.get(), Qt::Key_Shift);
        QCOMPARE(form->document().cell(9, 4), CellKind::Black);
        QCOMPARE(form->document().cell(9, 2), CellKind::Transparent);
        QTest::keyPress(form.get(), Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(form->document().cell(9, 2), CellKind::Black);
        QCOMPARE(form->document().cell(9, 4), CellKind::Transparent);
        // The release carries Shift too; the end of the drag is then worked out with the
        // constraint still on.
        release({9, 4}, Qt::LeftButton, Qt::ShiftModifier);
        QTest::keyRelease(form.get(), Qt::Key_Shift);
        QCOMPARE(form->document().cell(9, 2), CellKind::Black);  // the release keeps it

        // A square and a circle of the larger side.
        form->setDrawingTool(DrawingTool::FilledRectangle);
        press({10, 10});
        moveHeld({13, 11}, Qt::LeftButton, Qt::ShiftModifier);
        release({13, 11}, Qt::LeftButton, Qt::ShiftModifier);
        // The pointer spans 4 x 2 cells, so the larger side gives a square of 4 x 4, from 10 to 13
        // both ways. The next two checks look one cell past its lower and right edges.
        QCOMPARE(form->document().cell(13, 13), CellKind::Black);
        QCOMPARE(form->document().cell(13, 14), CellKind::Transparent);
        QCOMPARE(form->document().cell(14, 13), CellKind::Transparent);
    }

    void escapeCancelsTheShapeBeingDragged() {
        form->setDrawingTool(DrawingTool::Rectangle);
        // A finished shape before the one to be cancelled, so that Escape can be seen to bring
        // back this drawing and not an empty one.
        drag({1, 1}, {3, 3});
        const Document before = form->document();
        press({5, 5});
        moveHeld({12, 9});
        QCOMPARE(form->document().cell(12, 9), CellKind::Black);
        // The button is still held at this point, as no release has been sent.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->document() == before);
        // Transparent cells are shown in red, so the screen has been repainted along with the
        // document.
        QCOMPARE(shownAt({12, 9}), QColor(255, 0, 0));
        // The rest of the drag paints nothing, and the release records nothing.
        moveHeld({14, 14});
        release({14, 14});
        QVERIFY(form->document() == before);
        form->undo();
        QVERIFY2(form->document() == Document(), "only the first rectangle was a step");
    }

    void rightButtonPaintsTransparentWithEveryTool() {
        form->setDrawingTool(DrawingTool::FilledRectangle);
        drag({0, 0}, {9, 9});
        form->setDrawingTool(DrawingTool::Line);
        // Clears the cells (0, 0) to (9, 9) along the diagonal, leaving two black halves that
        // touch at corners alone.
        drag({0, 0}, {9, 9}, Qt::RightButton);
        QCOMPARE(form->document().cell(5, 5), CellKind::Transparent);
        QCOMPARE(form->document().cell(5, 4), CellKind::Black);
        form->setDrawingTool(DrawingTool::Fill);
        // The fill starts in the upper right half. It spreads through the sides of cells, so it
        // cannot slip between two diagonal cells into the half with (0, 9).
        drag({9, 0}, {9, 0}, Qt::RightButton);
        QCOMPARE(form->document().cell(9, 0), CellKind::Transparent);
        QCOMPARE(form->document().cell(0, 9), CellKind::Black);  // across the diagonal
    }

    void ctrlClickTakesTheKindUnderThePointer() {
        Document d;
        d.setCell(3, 3, CellKind::Inverse);
        form->changeDocument(d);
        // With a shape tool chosen, the checks below show that a press with Ctrl picks the kind
        // instead of starting a shape.
        form->setDrawingTool(DrawingTool::Ellipse);
        press({3, 3}, Qt::LeftButton, Qt::ControlModifier);
        release({3, 3}, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(form->tool(), Tool::Inverse);
        QCOMPARE(form->drawingTool(), DrawingTool::Ellipse);
        QVERIFY(form->document() == d);
        press({8, 8}, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(form->tool(), Tool::Transparent);
        // Checked with the button still down, when a shape, had one begun, would be in progress.
        QVERIFY(!form->session().strokeActive());
    }

    void aKindKeepsTheToolAndTheHotspotGivesWayToATool() {
        auto* ellipse = form->findChild<QToolButton*>(QStringLiteral("ellipseTool"));
        QVERIFY(ellipse);
        QTest::mouseClick(ellipse, Qt::LeftButton);
        QCOMPARE(form->drawingTool(), DrawingTool::Ellipse);
        QVERIFY(ellipse->isChecked());
        // Clicking this label chooses the Inverse kind, while the drawing tool stays the ellipse.
        QTest::mouseClick(form->findChild<QLabel*>(QStringLiteral("Picture1_3")), Qt::LeftButton);
        QCOMPARE(form->tool(), Tool::Inverse);
        QCOMPARE(form->drawingTool(), DrawingTool::Ellipse);
        // The hotspot tool places the hotspot, whatever the drawing tool.
        form->setTool(Tool::Hotspot);
        drag({4, 4}, {6, 7});
        // The hotspot follows the drag and ends at the release cell, not at the press cell.
        QCOMPARE(form->document().hotspot(), (Hotspot{6, 7}));
        QCOMPARE(changedCells(Document(), form->document()), 0);
        // A drawing tool brings back the kind chosen last.
        QTest::keyClick(form.get(), Qt::Key_L);
        QCOMPARE(form->drawingTool(), DrawingTool::Line);
        QCOMPARE(form->tool(), Tool::Inverse);
        QVERIFY(form->findChild<QToolButton*>(QStringLiteral("lineTool"))->isChecked());
        QVERIFY(!ellipse->isChecked());
    }

    // Only the square the shape's cells changed in is painted again while it is dragged.
    void aDraggedShapeRepaintsOnlyWhatChanged() {
        if (form->devicePixelRatioF() != 1) QSKIP("rectangles checked in logical pixels");
        form->setDrawingTool(DrawingTool::Rectangle);
        press({2, 2});
        moveHeld({5, 5});
        // Lets repaints still due from the first moves finish, so the log below holds those of the
        // next move.
        QTest::qWait(20);
        PaintLog log(client());
        moveHeld({6, 5});
        // Painting comes later than the move, through the event loop, so the log may be empty at
        // first.
        QTRY_VERIFY(!log.rects.isEmpty());
        // From column 5 to 6 of rows 2..5: the old right side and the new one (the readout
        // beside the square repaints too, as the pointer moved).
        const QRect changed(10 + 22 * 5, 10 + 22 * 2, 2 * 22, 4 * 22);
        // The allowed part is 44 x 88 pixels at (120, 54): columns 5 and 6, rows 2 to 5. The whole
        // square is 32 * 22 = 704 pixels wide and high, beginning at the margin. A painted
        // rectangle passes if it misses the square or lies within the allowed part.
        const QRect square(10, 10, 704, 704);
        for (const QRect& r : std::as_const(log.rects))
            QVERIFY2(!square.intersects(r) || changed.contains(r),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height())));
        // Ends the drag, so the window is not torn down in the middle of a stroke.
        release({6, 5});
    }

    void outlineGivesTheNeighboursTheKindInOneStep() {
        Document d;
        // An inner cell has eight neighbours, while the one in the corner has three within the
        // drawing; the count below is their sum, 11.
        d.setCell(10, 10, CellKind::Black);
        d.setCell(0, 0, CellKind::White);
        form->changeDocument(d);
        form->setTool(Tool::Inverse);
        form->setTool(Tool::Hotspot);  // the kind chosen last still counts
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(changedCells(d, form->document()), 8 + 3);
        QCOMPARE(form->document().cell(9, 11), CellKind::Inverse);
        QCOMPARE(form->document().cell(1, 1), CellKind::Inverse);
        // The outlined cells themselves keep their kind.
        QCOMPARE(form->document().cell(10, 10), CellKind::Black);
        form->undo();
        QVERIFY(form->document() == d);
    }

    // A selection dragged out, moved by the pointer, one step, and by a run of arrows, one
    // step too; the outline follows it.
    void selectionMovesByADragAndARunOfArrowsEachOneStep() {
        Document d;
        d.setCell(2, 2, CellKind::Black);
        d.setCell(3, 2, CellKind::White);
        form->changeDocument(d);
        QTest::keyClick(form.get(), Qt::Key_M);
        drag({2, 2}, {3, 3});
        QCOMPARE(form->session().selection(), (std::optional<CellRect>(CellRect{2, 2, 2, 2})));
        drag({3, 2}, {8, 6});  // inside: moves by (5, 4)
        QCOMPARE(form->document().cell(7, 6), CellKind::Black);
        QCOMPARE(form->document().cell(8, 6), CellKind::White);
        QCOMPARE(form->document().cell(2, 2), CellKind::Transparent);
        QCOMPARE(shownAt({7, 6}), QColor(Qt::black));
        QTest::keyClick(form.get(), Qt::Key_Left);
        QTest::keyClick(form.get(), Qt::Key_Up);
        QCOMPARE(form->document().cell(6, 5), CellKind::Black);
        QCOMPARE(form->session().selection(), (std::optional<CellRect>(CellRect{6, 5, 2, 2})));
        // The dashed outline round its cells, drawn over them.
        auto* canvas = static_cast<CanvasWidget*>(client());
        QCOMPARE(canvas->selectionOutline(),
                 (std::optional<PixelRect>(PixelRect{6 * 22, 5 * 22, 2 * 22, 2 * 22})));
        if (form->devicePixelRatioF() == 1) {
            const QImage window = form->grab().toImage();
            const QPoint corner = client()->mapTo(form.get(), QPoint(10 + 6 * 22, 10 + 5 * 22));
            QCOMPARE(window.pixelColor(corner), QColor(Qt::black));                 // a dash
            QCOMPARE(window.pixelColor(corner + QPoint(4, 0)), QColor(Qt::white));  // a gap
        }
        // Two steps back to the start.
        form->undo();
        QCOMPARE(canvas->selectionOutline(), std::optional<PixelRect>());
        QCOMPARE(form->document().cell(7, 6), CellKind::Black);
        QVERIFY(!form->session().selection());
        form->undo();
        QVERIFY(form->document() == d);
    }

    void escapePutsTheSelectionBackAndEnterOrAClickOutsidePutsItDown() {
        Document d;
        d.setCell(5, 5, CellKind::Inverse);
        form->changeDocument(d);
        form->setDrawingTool(DrawingTool::Selection);
        drag({4, 4}, {6, 6});
        QTest::keyClick(form.get(), Qt::Key_Right);
        QTest::keyClick(form.get(), Qt::Key_Right);
        QCOMPARE(form->document().cell(7, 5), CellKind::Inverse);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        // Both arrow moves go at once, and the drawing is as it was before the selection was
        // lifted.
        QVERIFY(form->document() == d);
        QVERIFY(!form->session().selection());

        drag({4, 4}, {6, 6});
        QTest::keyClick(form.get(), Qt::Key_Down);
        // Return ends the selection where it stands, one row down, and what was moved stays in the
        // drawing.
        QTest::keyClick(form.get(), Qt::Key_Return);
        QVERIFY(!form->session().selection());
        QCOMPARE(form->document().cell(5, 6), CellKind::Inverse);
        // Put down, the arrows no longer move it, and Escape takes nothing back.
        QTest::keyClick(form.get(), Qt::Key_Up);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QCOMPARE(form->document().cell(5, 6), CellKind::Inverse);

        drag({4, 5}, {6, 7});
        // A press at a cell outside the selection; the check after the release shows that it did
        // not leave a new one.
        press({20, 20});
        release({20, 20});
        QVERIFY(!form->session().selection());
    }

    // Cut leaves transparent cells; the paste floats at the view's top-left cell, and each is
    // one step.
    void cutAndPasteThroughTheClipboard() {
        Document d;
        d.setCell(10, 10, CellKind::Black);
        d.setCell(11, 10, CellKind::Inverse);
        d.setCell(10, 11, CellKind::White);
        form->changeDocument(d);
        form->setDrawingTool(DrawingTool::Selection);
        drag({10, 10}, {11, 11});
        QTest::keyClick(form.get(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(form->document(), Document());
        QVERIFY(!form->session().selection());
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->hasFormat(QString::fromLatin1(kPatchMimeType.data())));
        // The PNG beside it, in the editor's convention: the cells' size, four colours.
        QImage png;
        QVERIFY(png.loadFromData(data->data(QStringLiteral("image/png")), "png"));
        QCOMPARE(png.size(), QSize(2, 2));
        QCOMPARE(png.format(), QImage::Format_Indexed8);
        QCOMPARE(png.pixel(1, 0), qRgb(0, 255, 0));
        QCOMPARE(qAlpha(png.pixel(1, 1)), 0);

        // The pointer gone from the drawing, the paste lands at its top-left cell.
        QEvent left(QEvent::Leave);
        QCoreApplication::sendEvent(client(), &left);
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->session().selection(), (std::optional<CellRect>(CellRect{0, 0, 2, 2})));
        QCOMPARE(form->document().cell(0, 0), CellKind::Black);
        QCOMPARE(form->document().cell(1, 0), CellKind::Inverse);
        QCOMPARE(form->document().cell(0, 1), CellKind::White);
        // Floating: it moves away, and the drawing beneath shows again.
        QTest::keyClick(form.get(), Qt::Key_Right);
        QCOMPARE(form->document().cell(0, 0), CellKind::Transparent);
        QCOMPARE(form->document().cell(1, 0), CellKind::Black);
        form->undo();
        form->undo();
        QCOMPARE(form->document(), Document());
        form->undo();
        QVERIFY(form->document() == d);
    }

    // With the pointer over the drawing the paste lands there, pulled back to lie on the
    // drawing whole; its transparent cells leave the drawing showing unless «Прозрачный фон»
    // is off.
    void aPasteLandsAtThePointerAndItsTransparentCellsCoverNothing() {
        Document d;
        for (int column = 0; column < kCursorSize; ++column) d.setCell(column, 20, CellKind::White);
        form->changeDocument(d);
        QGuiApplication::clipboard()->setMimeData(
            clipboardData(Patch{2, 1, {CellKind::Black, CellKind::Transparent}}));
        pointer(QEvent::MouseMove, {12, 20}, Qt::NoButton, Qt::NoButton);
        QVERIFY(
            form->findChild<QAction*>(QStringLiteral("transparentBackgroundAction"))->isChecked());
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->session().selection(), (std::optional<CellRect>(CellRect{12, 20, 2, 1})));
        QCOMPARE(form->document().cell(12, 20), CellKind::Black);
        QCOMPARE(form->document().cell(13, 20), CellKind::White);
        QCOMPARE(shownAt({13, 20}), QColor(Qt::white));
        // Switched off, the floating cells cover what is beneath, as one step.
        trigger("transparentBackgroundAction");
        QCOMPARE(form->document().cell(13, 20), CellKind::Transparent);
        form->undo();
        QCOMPARE(form->document().cell(13, 20), CellKind::White);
        QVERIFY(
            !form->findChild<QAction*>(QStringLiteral("transparentBackgroundAction"))->isChecked());
        // At the right edge it is pulled back onto the drawing.
        pointer(QEvent::MouseMove, {31, 5}, Qt::NoButton, Qt::NoButton);
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->session().selection(), (std::optional<CellRect>(CellRect{30, 5, 2, 1})));
        trigger("transparentBackgroundAction");
    }

    // Copied and pasted in the own form, every kind comes back exactly, also where the PNG
    // beside it would say otherwise.
    void theOwnFormGoesRoundExactly() {
        // One row of four cells holding each of the four kinds once.
        Patch cells{
            4, 1, {CellKind::Black, CellKind::White, CellKind::Transparent, CellKind::Inverse}};
        // The clipboard takes ownership of the data given to it, so nothing is deleted in these
        // tests.
        QGuiApplication::clipboard()->setMimeData(clipboardData(cells));
        const Result<Pasted> back = pasteFromClipboard();
        QVERIFY(back);
        QVERIFY(back->patch == cells);
        QVERIFY(back->notice.empty());
        // Another program's broken copy of the own form: the image beside it is taken.
        auto* data = clipboardData(cells);
        // setData replaces the own form and leaves the image in the same object, which is what the
        // paste is then expected to read.
        data->setData(QString::fromLatin1(kPatchMimeType.data()), "curedit-cells 1\n4 1\n0129");
        QGuiApplication::clipboard()->setMimeData(data);
        const Result<Pasted> fromPng = pasteFromClipboard();
        QVERIFY(fromPng);
        QVERIFY(fromPng->patch == cells);
    }

    // An image alone, as another program puts it, is converted into a floating selection of
    // the whole drawing, with a notice.
    void anImageFromAnotherProgramFloatsConverted() {
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::white);
        for (int y = 10; y < 40; ++y)
            for (int x = 20; x < 44; ++x) photo.setPixel(x, y, qRgb(10, 10, 10));
        auto* data = new QMimeData;
        data->setImageData(photo);
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->session().selection(),
                 (std::optional<CellRect>(CellRect{0, 0, kCursorSize, kCursorSize})));
        // 64 x 48 is drawn as 32 x 24 cells, centred: rows 4..27.
        QCOMPARE(form->document().cell(16, 12), CellKind::Black);
        QCOMPARE(form->document().cell(1, 5), CellKind::White);
        QCOMPARE(form->document().cell(1, 1), CellKind::Transparent);
        QMessageBox* notice = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("noticeBox") && w->isVisible())
                notice = qobject_cast<QMessageBox*>(w);
        QVERIFY(notice);
        QVERIFY2(notice->text().contains(QStringLiteral("преобразован")),
                 qPrintable(notice->text()));
        form->undo();
        QCOMPARE(form->document(), Document());

        // Bytes no image reader takes: said, and nothing changes.
        auto* broken = new QMimeData;
        broken->setData(QStringLiteral("image/png"), "\x89PNG not really");
        QGuiApplication::clipboard()->setMimeData(broken);
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->document(), Document());
        QCOMPARE(curedit::testing::visibleErrorBoxes(), 1);

        // Nothing to paste: said, and nothing changes.
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->document(), Document());
        QCOMPARE(curedit::testing::visibleErrorBoxes(), 2);
    }

    // What the clipboard offers goes through the import's decoders and limits: the size
    // before any decoding, then the same bounds as an opened file (cursorfile/fuzz/bombs);
    // a refusal says why.
    void pastedBytesAreGuardedAsFilesAre_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");  // empty: pasted
        const auto bomb = [](const char* name) {
            QFile file(QStringLiteral(CUREDIT_BOMBS "/") + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTest::newRow("png of 1000 text chunks")
            << "image/png" << bomb("png_1000_text_chunks.png") << "";
        QTest::newRow("png inflating to 4 GiB")
            << "image/png" << bomb("png_inflating_4gib.png") << "";
        QTest::newRow("jpeg of 20000 scans")
            << "image/jpeg" << bomb("jpeg_progressive_20000_empty_scans.jpg")
            << "Не удалось вставить рисунок из буфера обмена: JPEG из 20000 проходов — больше "
               "допустимых 100.";
        QTest::newRow("gif of codes past its image")
            << "image/gif" << bomb("gif_codes_past_image.gif")
            << "Не удалось вставить рисунок из буфера обмена: сжатые данные изображения длиннее "
               "его строк.";
        QByteArray large = bomb("bmp_claims_4096.bmp");
        large.resize(147 * 1000 * 1000);
        QTest::newRow("bmp of 147 MB")
            << "image/bmp" << large
            << "Не удалось вставить рисунок: в буфере обмена рисунок 147 МБ, больше допустимых 16 "
               "МиБ.";
        QTest::newRow("the own form, damaged, alone")
            << QString::fromLatin1(kPatchMimeType.data()) << QByteArray("curedit-cells 1\n4 1\n01")
            << "Не удалось вставить рисунок из буфера обмена: клетки curedit в нём повреждены.";
    }

    void pastedBytesAreGuardedAsFilesAre() {
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QVERIFY(!bytes.isEmpty());
        QMimeData data;
        data.setData(type, bytes);
        const Result<Pasted> pasted = cellsFrom(&data);
        if (refusal.isEmpty()) {
            QVERIFY2(pasted.ok(), pasted.message().c_str());
            // Both are 32 x 32 of black, a colour of the convention: taken cell for cell.
            QVERIFY(pasted->patch ==
                    (Patch{kCursorSize, kCursorSize,
                           std::vector<CellKind>(kCursorSize * kCursorSize, CellKind::Black)}));
            QVERIFY(pasted->notice.empty());
        } else {
            QVERIFY(!pasted.ok());
            QCOMPARE(QString::fromStdString(pasted.message()), refusal);
        }
    }

    void mirrorsAndTurnsActOnTheSelection() {
        Document d;
        d.setCell(0, 0, CellKind::Black);
        d.setCell(4, 4, CellKind::White);
        d.setCell(5, 4, CellKind::Inverse);
        form->changeDocument(d);
        form->setDrawingTool(DrawingTool::Selection);
        // Takes in (6, 4) although it is empty, so White, Inverse, Transparent mirrors to
        // Transparent, Inverse, White.
        drag({4, 4}, {6, 4});  // 3 x 1
        QTest::keyClick(form.get(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(form->document().cell(6, 4), CellKind::White);
        QCOMPARE(form->document().cell(5, 4), CellKind::Inverse);
        QCOMPARE(form->document().cell(4, 4), CellKind::Transparent);
        QCOMPARE(form->document().cell(0, 0), CellKind::Black);  // the rest stays
        trigger("rotateClockwiseAction");
        // The turn swaps 3 x 1 into 1 x 3 and keeps the top left cell at (4, 4). Clockwise, the
        // left end goes to the top, so the white cell on the right ends at the bottom, in row 6.
        QCOMPARE(form->session().selection(), (std::optional<CellRect>(CellRect{4, 4, 1, 3})));
        QCOMPARE(form->document().cell(4, 6), CellKind::White);
        // The turn and the mirroring are a step each.
        form->undo();
        form->undo();
        QVERIFY(form->document() == d);
    }

    void ctrlWheelAndKeysChangeTheCellSizeByOneStep() {
        form->setCellSize(10);
        // Builds a wheel event over cell (3, 3) and sends it directly, so the new size can be read
        // as soon as the call returns. Qt reports one notch of an ordinary wheel as 120.
        const auto wheel = [&](int delta, Qt::KeyboardModifiers keys) {
            const QPointF at = centre({3, 3});
            QWheelEvent event(at, client()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, keys, Qt::NoScrollPhase, false);
            QApplication::sendEvent(client(), &event);
        };
        wheel(120, Qt::ControlModifier);
        QCOMPARE(form->view().cellSize, 11);
        // Two notches in one event count as two steps, from 11 down to 9.
        wheel(-240, Qt::ControlModifier);
        QCOMPARE(form->view().cellSize, 9);
        wheel(60, Qt::ControlModifier);
        QCOMPARE(form->view().cellSize, 9);  // half a notch
        // The first half notch is remembered, and the two together make one step.
        wheel(60, Qt::ControlModifier);
        QCOMPARE(form->view().cellSize, 10);
        // Without Ctrl the wheel leaves the size alone.
        wheel(120, Qt::NoModifier);
        QCOMPARE(form->view().cellSize, 10);
        QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(form->view().cellSize, 9);
        QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(form->view().cellSize, 10);
        // On many keyboards plus is the shifted equals key, so Ctrl with the bare key enlarges as
        // well.
        QTest::keyClick(form.get(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(form->view().cellSize, 11);
        // The size field has to follow changes made by keys and wheel.
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(),
                 QStringLiteral("11"));
        // Kept within the bar's range.
        form->setCellSize(1);
        QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
        // At 1, the smallest size, another step down changes nothing.
        QCOMPARE(form->view().cellSize, 1);
    }
};

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
