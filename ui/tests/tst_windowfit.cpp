// The main window on the screen it is given (CTest runs this on screens of 1280 x 720,
// 1366 x 768 and 1920 x 1080 logical pixels at device pixel ratios 1, 1.5 and 2, and on a
// large one): it fits the screen's available area, keeps every control whole, gives the
// canvas the largest cells it has room for, grows and shrinks with the window, and where its
// first size fits it is that size to the pixel.

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>
#include <cmath>
#include <memory>

#include "ui/canvaswidget.h"
#include "ui/folderdialog.h"
#include "ui/mainwindow.h"
#include "ui/opendialog.h"
#include "ui/savedialog.h"
#include "ui/tests/uitestsupport.h"
#include "ui/themedialog.h"

using namespace curedit;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// The controls and where the first size has them.
struct Placed {
    const char* name;
    QRect geometry;
};
const Placed kFirstPlaces[] = {
    {"Shape1", {752, 8, 257, 409}},     {"Label1", {760, 40, 161, 33}},
    {"Label5", {760, 344, 161, 57}},    {"Picture1_0", {928, 16, 73, 73}},
    {"Picture1_4", {928, 336, 73, 73}}, {"HScroll1", {752, 432, 225, 17}},
    {"Text1", {976, 432, 33, 19}},      {"Command1", {752, 456, 257, 57}},
    {"Command3", {752, 520, 257, 57}},  {"Command2", {752, 600, 257, 57}},
    {"Label6", {896, 664, 97, 33}},
};

}  // namespace

class TestWindowFit : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindow> form;

    QWidget* client() { return form->centralWidget(); }
    QScrollBar* bar() { return form->findChild<QScrollBar*>(QStringLiteral("HScroll1")); }
    QList<QWidget*> controls() {
        return client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }
    CanvasWidget* canvasWidget() { return static_cast<CanvasWidget*>(client()); }
    QRect available() { return form->screen()->availableGeometry(); }
    // The room a window has on this screen for its client area.
    QSize room() {
        return available().size() - (form->frameGeometry().size() - form->size()) -
               (form->size() - client()->size());
    }

    void resizeClient(QSize size) {
        form->resize(size + (form->size() - client()->size()));
        QCoreApplication::processEvents();
        QCOMPARE(client()->size(), size);
    }

    // A pointer event at a client position, as the window system delivers it.
    void pointer(QEvent::Type type, QPointF local, Qt::MouseButtons buttons,
                 Qt::MouseButton button) {
        static int timestamp = 0;
        timestamp += 10000;
        const QPointF inWindow = QPointF(client()->mapTo(form.get(), QPoint(0, 0))) + local;
        qt_handleMouseEvent(form->windowHandle(), inWindow,
                            QPointF(form->mapToGlobal(QPoint(0, 0))) + inWindow, buttons, button,
                            type, Qt::NoModifier, timestamp);
        QCoreApplication::processEvents();
    }
    void click(QPointF local) {
        pointer(QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
        pointer(QEvent::MouseButtonRelease, local, Qt::NoButton, Qt::LeftButton);
    }
    // The middle of a cell, in client coordinates.
    QPointF cellCentre(int column, int row) {
        const double s = form->view().cellSize;
        const QPoint corner = canvasWidget()->squareCorner();
        return {corner.x() + (column + 0.5) * s, corner.y() + (row + 0.5) * s};
    }
    // The colour the screen shows at a client position.
    QColor shownAt(QPointF local) {
        const QImage window = form->grab().toImage();
        const QPointF inWindow = QPointF(client()->mapTo(form.get(), QPoint(0, 0))) + local;
        const QPointF device = inWindow * form->devicePixelRatioF();
        return window.pixelColor(static_cast<int>(std::floor(device.x())),
                                 static_cast<int>(std::floor(device.y())));
    }

    // Where a control lies in the client area, whichever widget holds it (the palette holds
    // its captions and boxes).
    QRect inClient(const QWidget* control) {
        return QRect(control->mapTo(client(), QPoint(0, 0)), control->size());
    }

    // Every control inside the client area, the canvas square as large as the cell-size
    // bar's maximum says with the first size's margins around it (38 pixels before the
    // column, 22 below), and one size more would not keep them.
    void checkLayout() {
        const QRect area = client()->rect();
        const int largest = bar()->maximum();
        QCOMPARE(form->canvas().shown(), 32 * largest);
        int column = area.width();
        for (QWidget* control : controls()) {
            const QRect g = control->geometry();
            QVERIFY2(area.contains(g), qPrintable(control->objectName() + " is cut off"));
            QVERIFY2(g.height() >= 17, qPrintable(control->objectName() + " squeezed"));
            column = std::min(column, g.left());
        }
        // No control hides another: each is where a person can see and reach it. (The scroll
        // bar shares one column with its box, as the window was designed.)
        const QList<QWidget*> placed = controls();
        for (qsizetype i = 0; i < placed.size(); ++i)
            for (qsizetype j = i + 1; j < placed.size(); ++j) {
                const QRect both = placed[i]->geometry() & placed[j]->geometry();
                if (!placed[i]->isVisibleTo(client()) || !placed[j]->isVisibleTo(client()))
                    continue;
                QVERIFY2(
                    both.isEmpty() || both.width() <= 1,
                    qPrintable(placed[i]->objectName() + " covers " + placed[j]->objectName()));
            }
        // The square's cells fit beside the column, larger ones would not.
        auto keepsMargins = [&](int cellSize) {
            return 314 + 32 * cellSize <= area.width() && 32 + 32 * cellSize <= area.height();
        };
        QVERIFY2(keepsMargins(largest), "the canvas runs into the column or off the window");
        QVERIFY2(largest == CanvasView::kMaxCellSize || !keepsMargins(largest + 1),
                 "larger cells would have fitted");
        // The column 38 pixels beside the square, the two centred across the window: no wide
        // bare band between them, as much room left of the square as right of the column.
        const QPoint corner = canvasWidget()->squareCorner();
        QCOMPARE(column, corner.x() + 32 * largest + 38);
        int columnRight = 0;
        for (QWidget* control : controls())
            columnRight = std::max(columnRight, control->geometry().right() + 1);
        QVERIFY2(std::abs((corner.x() - 10) - (area.width() - columnRight - 9)) <= 1,
                 qPrintable(QStringLiteral("%1 left of the square, %2 right of the column")
                                .arg(corner.x())
                                .arg(area.width() - columnRight)));
        QVERIFY(corner.y() >= 10 && corner.y() + 32 * largest + 22 <= area.height());
        QVERIFY(form->view().cellSize <= largest);
    }

    // The one visible window of that type, and of that name when one is given.
    template <class T>
    T* shownWindow(const char* name = nullptr) {
        T* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w);
                t && t->isVisible() && (!name || t->objectName() == QLatin1String(name))) {
                if (found) qFatal("more than one such window");
                found = t;
            }
        return found;
    }
    void trigger(const char* action) {
        auto* a = form->findChild<QAction*>(QString::fromLatin1(action));
        QVERIFY(a);
        a->trigger();
    }
    void press(QWidget* window, const char* button) {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }

  private slots:
    void init() {
        form = std::make_unique<MainWindow>(curedit::builtinBitmaps());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() {
        curedit::testing::deleteWindowsBut(form.get());
        form.reset();
    }

    void fitsTheScreensAvailableArea() {
        QVERIFY2(available().contains(form->frameGeometry()),
                 qPrintable(QStringLiteral("window %1 x %2 at %3, %4 on %5 x %6")
                                .arg(form->frameGeometry().width())
                                .arg(form->frameGeometry().height())
                                .arg(form->frameGeometry().x())
                                .arg(form->frameGeometry().y())
                                .arg(available().width())
                                .arg(available().height())));
        checkLayout();
        // It starts with the largest cells it has room for.
        QCOMPARE(form->view().cellSize, bar()->maximum());
        // The readout and the last row of cells are on the screen.
        const auto* readout = form->findChild<QLabel*>(QStringLiteral("Label6"));
        QVERIFY(available().contains(QRect(readout->mapToGlobal(QPoint(0, 0)), readout->size())));
        const int edge = 32 * form->view().cellSize;
        QVERIFY(available().contains(client()->mapToGlobal(QPoint(10 + edge - 1, 10 + edge - 1))));
        QCOMPARE(shownAt(QPointF(10 + edge - 0.5, 10 + edge - 0.5)), kRed);
    }

    void isTheFirstSizeWhereThatFits() {
        const bool fits = room().width() >= 1018 && room().height() >= 736;
        if (!fits) {
            // As high as there is room for, and smaller cells than the first size's.
            QCOMPARE(client()->height(), std::min(room().height(), 736));
            QVERIFY(bar()->maximum() < 22);
            return;
        }
        QCOMPARE(client()->size(), QSize(1018, 736));
        QCOMPARE(bar()->maximum(), 22);
        QCOMPARE(form->view().cellSize, 22);
        QCOMPARE(form->canvas().backbuf().width, 704);
        QCOMPARE(form->canvas().backbuf().height, 704);
        for (const Placed& p : kFirstPlaces) {
            auto* control = client()->findChild<QWidget*>(QString::fromLatin1(p.name));
            QVERIFY(control);
            QCOMPARE(inClient(control), p.geometry);
        }
        // Centred on the screen, as it always was.
        const QPoint offCentre = form->frameGeometry().center() - available().center();
        QVERIFY(offCentre.manhattanLength() <= 2);
    }

    void growingGivesLargerCellsUpTo64() {
        QCOMPARE(form->view().cellSize, bar()->maximum());
        const QSize large(1018 + 10 * 32, 736 + 10 * 32);
        if (room().width() >= large.width() && room().height() >= large.height()) {
            resizeClient(large);
            QCOMPARE(bar()->maximum(), 32);
            QCOMPARE(form->view().cellSize, 32);  // at the largest, the cells follow it
            checkLayout();
            // The column keeps to the right edge, at its place from the top.
            auto* save = client()->findChild<QPushButton*>(QStringLiteral("Command1"));
            QCOMPARE(save->geometry(), QRect(752 + 320, 456, 257, 57));
            // The pointer lands on the cell it is seen on, to the last one.
            click(cellCentre(31, 31));
            QCOMPARE(form->document().cell(31, 31), CellKind::White);
            click(cellCentre(30, 31) + QPointF(15.5, 15.5));  // the last pixel of cell (31, 32)
            QCOMPARE(form->document().cell(30, 31), CellKind::White);
            QCOMPARE(shownAt(QPointF(10 + 32 * 32 - 0.5, 10 + 32 * 32 - 0.5)),
                     QColor(255, 255, 255));
        }
        form->showMaximized();
        QTRY_VERIFY(form->isMaximized());
        QTRY_VERIFY(bar()->maximum() >= form->view().cellSize);
        checkLayout();
        QCOMPARE(form->view().cellSize, bar()->maximum());
        // Where the square moved, the pointer lands on the cell it is seen on.
        click(cellCentre(0, 0));
        QCOMPARE(form->document().cell(0, 0), CellKind::White);
        click(cellCentre(31, 31));
        QCOMPARE(form->document().cell(31, 31), CellKind::White);
        QCOMPARE(shownAt(cellCentre(0, 0)), QColor(255, 255, 255));
        QCOMPARE(shownAt(cellCentre(1, 0)), kRed);
        const QSize limit(314 + 2048, 32 + 2048);
        if (client()->width() >= limit.width() && client()->height() >= limit.height())
            QCOMPARE(bar()->maximum(), 64);  // and never more
        form->showNormal();
    }

    void aSmallerChosenSizeStaysAsTheWindowGrows() {
        form->setCellSize(10);
        QCOMPARE(bar()->value(), 10);
        resizeClient(QSize(std::min(room().width(), 1200), std::min(room().height(), 800)));
        QCOMPARE(form->view().cellSize, 10);
        QCOMPARE(bar()->value(), 10);
        checkLayout();
        // Narrower than 32 cells of 10 allow: the cells become as large as fit.
        resizeClient(QSize(1018 - 704 + 32 * 9, 700));
        checkLayout();
        QCOMPARE(bar()->maximum(), 9);
        QCOMPARE(form->view().cellSize, 9);
    }

    void theLeastWindowKeepsEveryControlWhole() {
        resizeClient(form->centralWidget()->minimumSize());
        checkLayout();
        QCOMPARE(bar()->maximum(), 1);
        form->setCellSize(5);
        QCOMPARE(form->view().cellSize, 1);
        // Drawing still works at one pixel a cell.
        click(QPointF(10.5 + 31, 10.5 + 31));
        QCOMPARE(form->document().cell(31, 31), CellKind::White);
    }

    // Every dialog comes up over the window that opened it, whole on the screen.
    void everyDialogIsPlacedOverItsOwner_data() {
        QTest::addColumn<int>("dialog");
        const char* names[] = {"save",           "folder", "open",  "theme", "import", "export png",
                               "export xcursor", "keys",   "about", "error", "notice"};
        for (int i = 0; i < 11; ++i) QTest::newRow(names[i]) << i;
    }
    void everyDialogIsPlacedOverItsOwner() {
        QFETCH(int, dialog);
        QTemporaryDir scratch;
        QWidget* shown = nullptr;
        QWidget* owner = form.get();
        switch (dialog) {
            case 0:
                press(form.get(), "Command1");
                shown = shownWindow<SaveDialog>();
                break;
            case 1:
                press(form.get(), "Command1");
                owner = shownWindow<SaveDialog>();
                QVERIFY(owner);
                QVERIFY(QTest::qWaitForWindowExposed(owner));
                press(owner, "Command3");
                shown = shownWindow<FolderDialog>();
                break;
            case 2:
                press(form.get(), "Command3");
                shown = shownWindow<OpenDialog>();
                break;
            case 3:
                trigger("installThemeAction");
                shown = shownWindow<ThemeDialog>();
                break;
            case 4:
            case 5:
            case 6:
                trigger(dialog == 4   ? "importPngAction"
                        : dialog == 5 ? "exportPngAction"
                                      : "exportXcursorAction");
                shown = shownWindow<QFileDialog>("fileDialog");
                break;
            case 7:
            case 8:
                trigger(dialog == 7 ? "keysAction" : "aboutAction");
                shown = shownWindow<QMessageBox>(dialog == 7 ? "keysBox" : "aboutBox");
                break;
            case 9:
                form->openFile(scratch.filePath(QStringLiteral("missing.cur")));
                shown = shownWindow<QMessageBox>("errorBox");
                break;
            default: {
                Document inverse;
                inverse.setCell(0, 0, CellKind::Inverse);
                form->changeDocument(inverse);
                QVERIFY(form->exportXcursorFile(scratch.filePath(QStringLiteral("x"))));
                shown = shownWindow<QMessageBox>("noticeBox");
                break;
            }
        }
        QVERIFY2(shown, "the dialog did not come up");
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QRect frame = shown->frameGeometry();
        const QRect over = owner->frameGeometry();
        const QString where = QStringLiteral("dialog %1, %2 %3 x %4 over %5, %6 %7 x %8")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(over.x())
                                  .arg(over.y())
                                  .arg(over.width())
                                  .arg(over.height());
        QVERIFY2(available().contains(frame), qPrintable(where));
        // Centred over the owner unless the screen's edge holds it back.
        const QPoint off = frame.center() - over.center();
        const bool heldBack =
            frame.left() == available().left() || frame.right() == available().right() ||
            frame.top() == available().top() || frame.bottom() == available().bottom();
        QVERIFY2(std::abs(off.x()) <= 2 || (heldBack && over.contains(frame.center())),
                 qPrintable(where));
        QVERIFY2(std::abs(off.y()) <= 2 || (heldBack && over.contains(frame.center())),
                 qPrintable(where));
    }

    void shrinkingBackGivesTheFirstPicture() {
        if (room().width() < 1018 + 64 || room().height() < 736 + 64) QSKIP("no room to grow");
        form->changeDocument([] {
            Document d;
            d.setCell(31, 31, CellKind::Black);
            return d;
        }());
        resizeClient(QSize(1018 + 64, 736 + 64));
        QCOMPARE(form->view().cellSize, 24);
        resizeClient(QSize(1018, 736));
        QCOMPARE(form->view().cellSize, 22);
        for (const Placed& p : kFirstPlaces)
            QCOMPARE(inClient(client()->findChild<QWidget*>(QString::fromLatin1(p.name))),
                     p.geometry);
        QCOMPARE(shownAt(QPointF(10 + 31 * 22 + 5, 10 + 31 * 22 + 5)), kBlack);
        // Beyond the square, the bare window again, not the larger square's last pixels.
        QCOMPARE(shownAt(QPointF(10 + 704 + 5, 300)), client()->palette().color(QPalette::Window));
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
