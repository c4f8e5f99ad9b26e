// The main window against its real widgets, driven by real pointer events through the window
// system layer. Positions are device pixels of the client area, so the same tests hold at
// any scale factor (CTest runs them at 1 and at 2).

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "bitmaps.h"
#include "canvaswidget.h"
#include "cursorfile.h"
#include "folderdialog.h"
#include "form1.h"
#include "opendialog.h"
#include "savedialog.h"
#include "uitestsupport.h"

using namespace curedit;
using curedit::testing::builtins;

namespace {

// These are compared with == against pixels of an RGB32 grab, which are opaque and hold exact
// values, so a colour that is off by one in a channel counts as different.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
// Expected of canvas pixels that the cells leave uncovered once the cell size drops below 22.
const QColor kBackground(224, 223, 227);

QString colourName(const QColor& c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

}  // namespace

// QtTest runs init before and cleanup after each test function, and for a data-driven one around
// each row, so every run gets a fresh Form1 whose timer is stopped. The tests write requests
// straight into form->state() or send input, call tick() where the heartbeat would run, and then
// check the state or the grabbed pixels.
class TestForm1 : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<Form1> form;

    // Looks up a descendant by object name and type. Callers chain onto the result without testing
    // it, so a missing child ends the whole run through qFatal instead of returning null.
    template <class T>
    T* child(const char* name) {
        T* w = form->findChild<T*>(QString::fromUtf8(name));
        if (!w) qFatal("no child %s", name);
        return w;
    }
    QWidget* client() { return form->centralWidget(); }
    // A new main window, which takes the process's working folder as it is now.
    void restart() {
        // The new window is built before the assignment destroys the old one. A failed QVERIFY
        // here returns from restart only: the calling test is marked failed but runs on, with the
        // timer still going.
        form = std::make_unique<Form1>(builtins());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        child<QTimer>("Timer1")->stop();
    }
    // Device pixels per logical pixel. Widget geometry is logical, while canvas positions and
    // grabbed images are in device pixels, so each crossing between the two needs this factor.
    qreal dpr() { return form->devicePixelRatioF(); }

    // The window's pixels, grabbed as they are painted, in device pixels.
    QImage windowPixels() { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // A pixel of the client area, given in device pixels of the client area.
    QColor clientPixel(const QImage& window, QPoint device) {
        // The client area starts below an in-window menu bar, so its logical offset in the form is
        // scaled to device pixels first. With a 20 pixel high menu bar at scale 2, client pixel
        // (11, 11) is image pixel (11, 51).
        const QPoint origin = client()->mapTo(form.get(), QPoint(0, 0)) * dpr();
        return window.pixelColor(origin + device);
    }
    // How many pixels of the canvas square have this colour.
    int canvasCount(const QImage& window, const QColor& colour) {
        // Counting every pixel of the square also catches stray or missing lines that a few
        // sampled points would miss.
        int n = 0;
        for (int y = 0; y < Canvas::kShown; ++y)
            for (int x = 0; x < Canvas::kShown; ++x)
                if (clientPixel(window, QPoint(10 + x, 10 + y)) == colour) ++n;
        return n;
    }

    // A pointer event as the window system delivers it, at a client position in device
    // pixels, as a real number.
    void pointer(QEvent::Type type, QPointF device, Qt::MouseButtons buttons,
                 Qt::MouseButton button = Qt::NoButton) {
        static int timestamp = 0;
        timestamp += 10000;  // far apart, so no press is taken for a double click
        // Only the position is divided by the scale, since the offset of the client area is
        // logical already. At scale 2, device position (100, 100) becomes (50, 50) plus the height
        // of the menu bar. It stays a real number, so half pixels survive.
        const QPointF local = QPointF(client()->mapTo(form.get(), QPoint(0, 0))) + device / dpr();
        const QPointF global = QPointF(form->mapToGlobal(QPoint(0, 0))) + local;
        // The event goes to the native window rather than to a chosen widget, so Qt itself decides
        // which widget receives it and whether a disabled window drops it.
        qt_handleMouseEvent(form->windowHandle(), local, global, buttons, button, type,
                            Qt::NoModifier, timestamp);
        // Delivers what is queued, so callers can check the state right after the call.
        QCoreApplication::processEvents();
    }
    // The third argument is the set of buttons down after the event and the fourth is the button
    // that changed. A press therefore names the left button twice, a release has no button left
    // down, and a move names no changed button.
    void press(QPointF p) { pointer(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    void moveHeld(QPointF p) { pointer(QEvent::MouseMove, p, Qt::LeftButton); }
    void moveFree(QPointF p) { pointer(QEvent::MouseMove, p, Qt::NoButton); }
    void release(QPointF p) {
        pointer(QEvent::MouseButtonRelease, p, Qt::NoButton, Qt::LeftButton);
    }

    void selectTool(int tool) {
        // Tools count from 1 and palette boxes from 0, so tool 1 is Picture1_0 and tool 5 is
        // Picture1_4.
        QTest::mouseClick(child<QLabel>(qPrintable(QStringLiteral("Picture1_%1").arg(tool - 1))),
                          Qt::LeftButton);
        QCOMPARE(form->state().tool, tool);
    }

    // The label colours, tool by tool, as "1:black 2:red ..." for readable failures.
    QString highlight() {
        // A label that is neither red nor black is written with its numbers, such as "3:(0, 0,
        // 255)", so it can never match redOnly and the failure shows the colour found.
        QStringList parts;
        for (int t = 1; t <= 5; ++t) {
            const QColor c = child<QLabel>(qPrintable(QStringLiteral("Label%1").arg(t)))
                                 ->palette()
                                 .color(QPalette::WindowText);
            parts << QStringLiteral("%1:%2").arg(t).arg(c == kRed     ? "red"
                                                        : c == kBlack ? "black"
                                                                      : colourName(c));
        }
        return parts.join(QLatin1Char(' '));
    }
    // The text highlight() must give when just this tool is marked: redOnly(3) is "1:black 2:black
    // 3:red 4:black 5:black". Passing 0 matches no label and so stands for no highlight at all.
    static QString redOnly(int tool) {
        QStringList parts;
        for (int t = 1; t <= 5; ++t)
            parts << QStringLiteral("%1:%2").arg(t).arg(t == tool ? "red" : "black");
        return parts.join(QLatin1Char(' '));
    }

  private slots:
    void init() {
        form = std::make_unique<Form1>(builtins());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The tests drive the heartbeat themselves, one tick at a time.
        child<QTimer>("Timer1")->stop();
    }
    void cleanup() {
        // Dialogs hold a pointer to the main window, so they go first.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<SaveDialog*>(w) || qobject_cast<OpenDialog*>(w)) delete w;
        // The dialogs have no parent widget, so destroying the main window would not delete them;
        // hence the loop above.
        form.reset();
    }

    void windowFrame() {
        // Under QT_SCALE_FACTOR the run must really be scaled, or it proves nothing.
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(dpr(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        QCOMPARE(form->windowTitle(), QStringLiteral("Редактор курсоров(ч/б)"));
        // The window size is logical and so grows with the scale factor, unlike the canvas, whose
        // cells are measured in device pixels.
        QCOMPARE(client()->size(), QSize(1018, 736));
        // A native menu bar lies outside the window and takes no height from it, so the client
        // area then starts at 0.
        QCOMPARE(client()->mapTo(form.get(), QPoint(0, 0)),
                 QPoint(0, form->menuBar()->isNativeMenuBar() ? 0 : form->menuBar()->height()));
        // Equal limits make the size fixed, though the maximize button is still expected among the
        // flags below.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QVERIFY(!form->windowIcon().isNull());
        QVERIFY(!form->windowIcon().pixmap(32, 32).isNull());
        // Centred on the screen when first shown.
        const QPoint offCentre =
            form->frameGeometry().center() - form->screen()->availableGeometry().center();
        // Leaves room for rounding when sizes are odd: an offset of (1, 1) passes and (2, 1)
        // fails.
        QVERIFY2(
            offCentre.manhattanLength() <= 2,
            qPrintable(QStringLiteral("%1, %2 off centre").arg(offCentre.x()).arg(offCentre.y())));
        // One menu, "Сетка", with its two items.
        const QList<QAction*> menus = form->menuBar()->actions();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus[0]->text(), QStringLiteral("Сетка"));
        QVERIFY(menus[0]->menu());
        const QList<QAction*> items = menus[0]->menu()->actions();
        QCOMPARE(items.size(), 2);
        // Compares the pointers, which proves that the actions other tests find by name are the
        // very ones in the menu.
        QCOMPARE(items[0], child<QAction>("onn"));
        QCOMPARE(items[0]->text(), QStringLiteral("Включить"));
        QCOMPARE(items[1], child<QAction>("off"));
        QCOMPARE(items[1]->text(), QStringLiteral("Выключить"));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
    }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pointSize");
        auto row = [](const char* name, QRect g, const char* caption, int points) {
            QTest::newRow(name) << QString::fromUtf8(name) << g << QString::fromUtf8(caption)
                                << points;
        };
        // The rows follow the screen from top to bottom, not the tool numbers: Label3 and
        // Picture1_2 (white) stand above Label2 and Picture1_1 (transparent). A point size of 0
        // skips the font check, and an empty caption skips the text check of a QLabel.
        row("Label1", {760, 40, 161, 33}, "Чёрный", 18);
        row("Label3", {760, 120, 161, 33}, "Белый", 18);
        row("Label2", {760, 200, 161, 33}, "Прозрачный", 18);
        row("Label4", {760, 280, 161, 33}, "Инверсивный", 18);
        row("Label5", {760, 344, 161, 57}, "Активная точка", 18);
        row("Label6", {896, 664, 97, 33}, "Label6", 24);
        row("Picture1_0", {928, 16, 73, 73}, "", 0);
        row("Picture1_2", {928, 96, 73, 73}, "", 0);
        row("Picture1_1", {928, 176, 73, 73}, "", 0);
        row("Picture1_3", {928, 256, 73, 73}, "", 0);
        row("Picture1_4", {928, 336, 73, 73}, "", 0);
        row("Shape1", {752, 8, 257, 409}, "", 0);
        row("HScroll1", {752, 432, 225, 17}, "", 0);
        row("Text1", {976, 432, 33, 19}, "22", 0);
        row("Command1", {752, 456, 257, 57}, "Сохранить", 0);
        row("Command3", {752, 520, 257, 57}, "Открыть", 0);
        row("Command2", {752, 600, 257, 57}, "Выход", 0);
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(int, pointSize);
        auto* w = child<QWidget>(qPrintable(name));
        // Geometry is relative to the parent, so the rectangle below means a place in the client
        // area only if this holds.
        QCOMPARE(w->parentWidget(), client());
        QCOMPARE(w->geometry(), geometry);
        // The casts choose the check by the real class of the widget. Shape1 and HScroll1 have an
        // empty caption and no point size, so for them little more than parent and geometry is
        // compared.
        if (auto* label = qobject_cast<QLabel*>(w); label && !caption.isEmpty())
            QCOMPARE(label->text(), caption);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) QCOMPARE(edit->text(), caption);
        if (auto* button = qobject_cast<QPushButton*>(w)) QCOMPARE(button->text(), caption);
        if (pointSize) {
            QCOMPARE(w->font().pointSize(), pointSize);
            // The caption renders in Cyrillic, not as missing-glyph boxes.
            QVERIFY(QFontMetrics(w->font()).inFont(QChar(0x0416)));
        }
    }

    void paletteSwatches() {
        const struct {
            const char* name;
            QColor colour;
        } swatches[] = {{"Picture1_0", kBlack},
                        {"Picture1_2", QColor(255, 255, 255)},
                        {"Picture1_1", kRed},
                        {"Picture1_3", QColor(0, 255, 0)}};
        const QImage window = windowPixels();
        // The fifth box is left out because it shows a bitmap instead of a plain colour;
        // startUpState compares that one.
        for (const auto& s : swatches) {
            auto* box = child<QLabel>(s.name);
            const QPoint centre = box->mapTo(form.get(), box->rect().center()) * dpr();
            QVERIFY2(window.pixelColor(centre) == s.colour,
                     qPrintable(QString::fromLatin1(s.name) + " shows " +
                                colourName(window.pixelColor(centre))));
        }
    }

    void startUpState() {
        // Before the first tick nothing is drawn and nothing is highlighted.
        QCOMPARE(highlight(), redOnly(0));
        QCOMPARE(clientPixel(windowPixels(), QPoint(300, 300)),
                 client()->palette().color(QPalette::Window));
        QCOMPARE(child<QLineEdit>("Text1")->text(), QStringLiteral("22"));
        QVERIFY(child<QLineEdit>("Text1")->isReadOnly());
        auto* scroll = child<QScrollBar>("HScroll1");
        // The scroll bar's value is the cell size itself, so these limits are the smallest and
        // largest cell, and 32 cells of 22 pixels fill 704 device pixels.
        QCOMPARE(scroll->minimum(), 1);
        QCOMPARE(scroll->maximum(), 22);
        QCOMPARE(scroll->value(), 22);
        QCOMPARE(scroll->singleStep(), 1);
        QCOMPARE(scroll->pageStep(), 1);
        QVERIFY(child<QAction>("onn")->isChecked());
        QVERIFY(!child<QAction>("off")->isChecked());

        form->tick();
        QCOMPARE(highlight(), redOnly(3));
        // Every cell transparent (red) with the grid, the marker on cell (16, 16).
        const QImage window = windowPixels();
        // Pixel (10, 10) lies on the grid lines of cell (1, 1), so its fill first shows at (11,
        // 11). The next check takes the far end: 10 + 21 + 22 * 31 = 713 is the last pixel of cell
        // (32, 32).
        QCOMPARE(clientPixel(window, QPoint(11, 11)), kRed);
        QCOMPARE(clientPixel(window, QPoint(10 + 21 + 22 * 31, 10 + 21 + 22 * 31)), kRed);
        QCOMPARE(clientPixel(window, QPoint(10, 10)), kYellow);
        // Cell 16 starts at 10 + 22 * 15 = 340, so 341 is the marker's own pixel (1, 1), which is
        // blue.
        QCOMPARE(clientPixel(window, QPoint(10 + 22 * 15 + 1, 10 + 22 * 15 + 1)), kBlue);

        // Box 4 holds bitmap 102 and shows it.
        auto* box = child<QLabel>("Picture1_4");
        const QImage expected = toImage(form->canvas().bitmaps().toolPicture);
        QCOMPARE(box->pixmap().toImage().convertToFormat(QImage::Format_RGB32), expected);
        // Measured from the contents rectangle, so that the frame of the box does not shift the
        // sample away from bitmap pixel (36, 36).
        const QPoint inside(box->contentsRect().left() + 36, box->contentsRect().top() + 36);
        QCOMPARE(window.pixelColor(box->mapTo(form.get(), inside) * dpr()),
                 expected.pixelColor(36, 36));
    }

    void heartbeatRunsOnItsOwn() {
        auto* timer = child<QTimer>("Timer1");
        QCOMPARE(timer->interval(), 1);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        timer->start();
        // The timer fires only while events are processed, so this polls, running the event loop,
        // until the label changes or the wait times out.
        QTRY_COMPARE(highlight(), redOnly(3));
        QTRY_COMPARE(clientPixel(windowPixels(), QPoint(11, 11)), kRed);
        // It keeps ticking while the window is disabled.
        form->setEnabled(false);
        // Written straight into the state, as a disabled window takes no clicks; only a tick can
        // carry it to the labels.
        form->state().tool = 4;
        QTRY_COMPARE(highlight(), redOnly(4));
    }

    void paletteClick_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("Picture1(0) black") << 0;
        QTest::newRow("Picture1(1) transparent") << 1;
        QTest::newRow("Picture1(2) white") << 2;
        QTest::newRow("Picture1(3) inverse") << 3;
        QTest::newRow("Picture1(4) hotspot") << 4;
    }
    void paletteClick() {
        QFETCH(int, index);
        form->tick();
        // The starting tool must differ from the one clicked, index + 1, or the click would prove
        // nothing. Index 1 selects tool 2 and so starts from 4; the other indexes select 1, 3, 4
        // or 5 and start from 2.
        form->state().tool = index == 1 ? 4 : 2;  // any other tool
        form->tick();
        const QString before = highlight();
        QTest::mouseClick(child<QLabel>(qPrintable(QStringLiteral("Picture1_%1").arg(index))),
                          Qt::LeftButton);
        QCOMPARE(form->state().tool, index + 1);
        QCOMPARE(highlight(), before);  // the labels follow at the next tick
        form->tick();
        QCOMPARE(highlight(), redOnly(index + 1));
    }

    void paletteIgnoresClickDraggedOff() {
        auto* box = child<QLabel>("Picture1_0");
        // The box is 73 pixels wide, so the release at x = 200 falls outside it. A choice needs
        // both press and release on the box, and the tool stays at its starting value 3.
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 30));
        QCOMPARE(form->state().tool, 3);
    }

    void cellSize_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("yellow");
        // With the grid each cell gains a yellow top and left line: 2s - 1 pixels per cell.
        // The marker's 20 yellow pixels lie beyond its top-left 8 x 8.
        QTest::newRow("22, grid") << 22 << (2 * 22 - 1) * 1024 + 20;
        QTest::newRow("8, grid") << 8 << (2 * 8 - 1) * 1024;
        QTest::newRow("7, no grid") << 7 << 0;
        QTest::newRow("1, no grid") << 1 << 0;
    }
    void cellSize() {
        QFETCH(int, size);
        QFETCH(int, yellow);
        form->tick();
        auto* scroll = child<QScrollBar>("HScroll1");
        // Arrow steps of 1 from 22 down; each step redraws at once, with no tick.
        while (scroll->value() > size) scroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(form->state().csize, size);
        QCOMPARE(child<QLineEdit>("Text1")->text(), QString::number(size));
        const QImage window = windowPixels();
        // An exact count, so it fails on a missing line, on a doubled one and on remains of the
        // previous, larger picture.
        QCOMPARE(canvasCount(window, kYellow), yellow);
        // The cells cover the top-left 32s x 32s, the background shows beyond.
        QCOMPARE(clientPixel(window, QPoint(10 + 32 * size - 1, 10 + 32 * size - 1)), kRed);
        // At size 8 the last cell ends at pixel 10 + 255 = 265, and 266 must already be
        // background. At 22 the cells fill the canvas and there is nothing beyond to check.
        if (size < 22) {
            QCOMPARE(clientPixel(window, QPoint(10 + 32 * size, 10)), kBackground);
            QCOMPARE(clientPixel(window, QPoint(10 + 703, 10 + 703)), kBackground);
        }
    }

    void cellSizeWhileDragging() {
        form->tick();
        auto* scroll = child<QScrollBar>("HScroll1");
        // With the slider held down, the position changes count as a drag, so size, text and
        // picture must follow before the button is released.
        scroll->setSliderDown(true);
        scroll->setSliderPosition(8);
        QCOMPARE(form->state().csize, 8);
        QCOMPARE(child<QLineEdit>("Text1")->text(), QStringLiteral("8"));
        QCOMPARE(canvasCount(windowPixels(), kYellow), 15 * 1024);
        scroll->setSliderPosition(7);
        QCOMPARE(canvasCount(windowPixels(), kYellow), 0);
        scroll->setSliderDown(false);
        QCOMPARE(form->state().csize, 7);
    }

    void gridMenu() {
        form->tick();
        auto* onn = child<QAction>("onn");
        auto* off = child<QAction>("off");
        // 43 * 1024 + 20 = 44052 yellow pixels. With the grid off just the marker's 20 remain, so
        // the expected count is 20 and not 0.
        const int lines = (2 * 22 - 1) * 1024 + 20;  // and the marker's yellow

        off->trigger();
        QVERIFY(off->isChecked());
        QVERIFY(!onn->isChecked());
        // Unlike the scroll bar, the menu does not redraw by itself: the choice is stored at once,
        // and the picture changes at the following tick.
        QCOMPARE(canvasCount(windowPixels(), kYellow), lines);  // until the next tick
        form->tick();
        QCOMPARE(canvasCount(windowPixels(), kYellow), 20);

        // The two items behave as an exclusive pair, so choosing the checked one again must not
        // clear it and leave neither checked.
        off->trigger();  // again: stays off
        QVERIFY(off->isChecked());
        QVERIFY(!onn->isChecked());

        onn->trigger();
        QVERIFY(onn->isChecked());
        QVERIFY(!off->isChecked());
        form->tick();
        QCOMPARE(canvasCount(windowPixels(), kYellow), lines);

        onn->trigger();
        QVERIFY(onn->isChecked());
    }

    void paintAtCanvasCorner() {
        selectTool(1);
        // The very first pixel of the canvas, on the grid line of cell (1, 1), already counts as
        // that cell.
        press({10, 10});
        release({10, 10});
        QCOMPARE(cellKindAt(form->state(), 1, 1), CellKind::Black);
        QCOMPARE(form->state().cellpic[1][1], 1);
        form->tick();
        const QImage window = windowPixels();
        QCOMPARE(clientPixel(window, QPoint(11, 11)), kBlack);
        // Cell 1 covers pixels 10 to 31, so this is its last one. Cell 2 starts with its grid line
        // at 32, which is why the neighbour is sampled at 33.
        QCOMPARE(clientPixel(window, QPoint(31, 31)), kBlack);
        QCOMPARE(clientPixel(window, QPoint(10, 20)), kYellow);  // the grid line on top
        QCOMPARE(clientPixel(window, QPoint(33, 33)), kRed);
    }

    void strokeLeavesGaps() {
        selectTool(1);
        // At size 22 columns start at 10, 32 and 54, so the stroke goes from column 1 straight to
        // the first pixel of column 3; y = 40 is in row 2. Only cells that an event lands on are
        // painted, with no line drawn between two events.
        press({21, 40});
        moveHeld({54, 40});
        release({54, 40});
        QCOMPARE(cellKindAt(form->state(), 1, 2), CellKind::Black);
        QCOMPARE(cellKindAt(form->state(), 2, 2), CellKind::Transparent);
        QCOMPARE(cellKindAt(form->state(), 3, 2), CellKind::Black);
        form->tick();
        const QImage window = windowPixels();
        QCOMPARE(clientPixel(window, QPoint(20, 43)), kBlack);
        QCOMPARE(clientPixel(window, QPoint(43, 43)), kRed);
        QCOMPARE(clientPixel(window, QPoint(65, 43)), kBlack);
    }

    void everyToolPaintsItsKind_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("black") << 1 << kBlack;
        QTest::newRow("transparent") << 2 << kRed;
        QTest::newRow("white") << 3 << QColor(255, 255, 255);
        QTest::newRow("inverse") << 4 << QColor(0, 255, 0);
    }
    void everyToolPaintsItsKind() {
        QFETCH(int, tool);
        QFETCH(QColor, colour);
        // Cells start out transparent, so the transparent tool is tried over black and the others
        // over transparent. Otherwise painting with tool 2 could do nothing and still pass.
        selectTool(tool == 2 ? 1 : 2);
        press({100, 100});  // cell (5, 5)
        release({100, 100});
        selectTool(tool);
        press({100, 100});
        release({100, 100});
        form->tick();
        QCOMPARE(clientPixel(windowPixels(), QPoint(100, 100)), colour);
    }

    void hotspotTool() {
        selectTool(5);
        // The top-left pixel of the cell in column 16 and row 6: 10 + 22 * 15 = 340 and 10 + 22 *
        // 5 = 120. The hotspot counts from 0 while cells count from 1, hence 15 and 5.
        press({340, 120});
        release({340, 120});
        QCOMPARE(form->state().hotx, 15);
        QCOMPARE(form->state().hoty, 5);
        form->tick();
        const QImage window = windowPixels();
        // Marker pixel (1, 1) is blue; the old place, cell (16, 16), is a plain cell again.
        QCOMPARE(clientPixel(window, QPoint(10 + 22 * 15 + 1, 10 + 22 * 5 + 1)), kBlue);
        QCOMPARE(clientPixel(window, QPoint(10 + 22 * 15 + 1, 10 + 22 * 15 + 1)), kRed);
    }

    void readout() {
        auto* label6 = child<QLabel>("Label6");
        // The readout shows the whole part of (position + 10) / 22: 21 / 22 gives 0 and 22 / 22
        // gives 1. Painting uses another offset, since a press at (10, 10) paints cell (1, 1), so
        // the two formulas must not be merged.
        moveFree({11, 11});
        QCOMPARE(label6->text(), QStringLiteral("0:0"));
        moveFree({12, 12});
        QCOMPARE(label6->text(), QStringLiteral("1:1"));
        // x is taken as a real number: 11.6 + 10 is still short of 22.
        moveFree({11.6, 12});
        QCOMPARE(label6->text(), QStringLiteral("0:1"));
        // 510 / 22 is 23.18 and 310 / 22 is 14.09, shown as 23:14.
        moveFree({500, 300});
        QCOMPARE(label6->text(), QStringLiteral("23:14"));
        QCOMPARE(form->state().cellpic, startUp().cellpic);  // no button: nothing painted
    }

    void dragOutsideTheWindow() {
        selectTool(1);
        press({100, 100});
        // The held button keeps the stroke going outside the window. The position is limited to
        // columns 0 to 32, so -40 becomes column 0 and 900 becomes row 32.
        moveHeld({-40, 900});
        QCOMPARE(child<QLabel>("Label6")->text(), QStringLiteral("0:32"));
        // cellpic is indexed by column, then row, and needs a column 0 to take such strokes.
        QCOMPARE(form->state().cellpic[0][32], 1);  // column 0, outside the visible grid
        moveHeld({2000, 50});
        QCOMPARE(cellKindAt(form->state(), 32, 2), CellKind::Black);
        release({2000, 50});
        moveFree({300, 300});
        // After the release a move across cell (14, 14) must leave it as it was.
        QCOMPARE(cellKindAt(form->state(), 14, 14), CellKind::Transparent);
    }

    void pressRightOfTheCellsDoesNotPaint() {
        selectTool(1);
        // The last column is drawn from x = 692 to 713, so both points are over it, yet a press at
        // 704 must not start a stroke. The held move then paints nothing either.
        press({704, 100});
        moveHeld({705, 101});
        release({705, 101});
        QCOMPARE(form->state().cellpic, startUp().cellpic);
    }

    void pressOverThePaletteDoesNotPaint() {
        selectTool(1);
        // Label geometry is logical, while press() takes device pixels, hence the factor.
        const QPoint label = child<QLabel>("Label2")->geometry().center() * dpr();
        press(label);
        release(label);
        QCOMPARE(form->state().cellpic, startUp().cellpic);
    }

    void disabledWindowIgnoresPointerButRefreshes() {
        form->tick();
        form->setEnabled(false);
        QTest::mouseClick(child<QLabel>("Picture1_0"), Qt::LeftButton);
        QCOMPARE(form->state().tool, 3);
        press({100, 100});
        moveHeld({150, 100});
        release({150, 100});
        QCOMPARE(form->state().cellpic, startUp().cellpic);
        // The press must not be remembered, or the first move after enabling the window again
        // would continue a stroke that never began.
        QCOMPARE(form->state().mdown, false);

        // The canvas follows changes made while disabled.
        setCell(form->state(), 5, 5, CellKind::Black);
        form->tick();
        QCOMPARE(clientPixel(windowPixels(), QPoint(100, 100)), kBlack);

        form->setEnabled(true);
        QTest::mouseClick(child<QLabel>("Picture1_0"), Qt::LeftButton);
        QCOMPARE(form->state().tool, 1);
    }

    void uncoveredWindowRepaints() {
        form->tick();
        setCell(form->state(), 5, 5, CellKind::Black);
        form->tick();
        form->hide();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // No tick: the picture comes back from backbuf alone.
        QCOMPARE(clientPixel(windowPixels(), QPoint(100, 100)), kBlack);
        QCOMPARE(clientPixel(windowPixels(), QPoint(11, 11)), kRed);
    }

    void openedFileIsShownAtTheSameTick() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        EditorState drawing = startUp();
        setCell(drawing, 1, 1, CellKind::Black);
        drawing.hotx = 0;
        drawing.hoty = 0;
        const std::filesystem::path path = dir.filePath(QStringLiteral("a.cur")).toStdString();
        QVERIFY(writeCursorFile(path, drawing).ok());

        form->tick();
        // A path left in flopn is a request to open: the next tick loads the file, redraws, and
        // empties the field.
        form->state().flopn = path.string();
        form->tick();
        QVERIFY(form->state().flopn.empty());
        QCOMPARE(form->errorBox(), nullptr);
        const QImage window = windowPixels();
        // Pixel (37, 15) lies in cell (2, 1), which is transparent in the file, so black there
        // would mean that the wrong cell was filled.
        QCOMPARE(clientPixel(window, QPoint(10 + 22 * 1 + 5, 10 + 5)), kRed);
        // Cell (1, 1) holds the marker over black: its pixel (1, 1) is blue.
        QCOMPARE(clientPixel(window, QPoint(11, 11)), kBlue);
        QCOMPARE(form->state().hotx, 0);
    }

    void failedOpenIsReportedOnce() {
        form->state().flopn = "/nonexistent-folder/missing.cur";
        form->tick();
        // The request is cleared on failure too; otherwise each tick would try again and report
        // again.
        QVERIFY(form->state().flopn.empty());
        QMessageBox* box = form->errorBox();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->objectName(), QStringLiteral("errorBox"));
        QVERIFY(!box->text().isEmpty());
        QVERIFY(!box->parentWidget());  // usable while the main window is disabled
        form->tick();
        form->tick();
        QCOMPARE(curedit::testing::visibleErrorBoxes(), 1);
        // The heartbeat goes on while it is open.
        form->state().tool = 1;
        form->tick();
        QCOMPARE(highlight(), redOnly(1));
        box->close();
        // The box may go away only when later events are processed, so the pointer is polled
        // rather than checked once.
        QTRY_COMPARE(form->errorBox(), nullptr);
    }

    void failedSaveIsReportedOnce() {
        // qqq asks the next tick to save to flname. Like flopn it is cleared even when the save
        // fails, so the second tick below finds nothing to do.
        form->state().qqq = true;
        form->state().flname = "/nonexistent-folder/x.cur";
        form->tick();
        QVERIFY(!form->state().qqq);
        QVERIFY(form->errorBox());
        QVERIFY(form->errorBox()->isVisible());
        QMessageBox* first = form->errorBox();
        form->tick();
        // The same pointer shows that the first box was neither replaced nor joined by another.
        QCOMPARE(form->errorBox(), first);
    }

    void saveButtonShowsTheSaveDialog() {
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        SaveDialog* dialog = curedit::testing::openWindow<SaveDialog>();
        QVERIFY(dialog);
        QVERIFY(dialog->isEnabled());
        QVERIFY(!dialog->parentWidget());
    }

    void openButtonDisablesAndShowsTheOpenDialog() {
        QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        QVERIFY(!form->isEnabled());
        OpenDialog* dialog = curedit::testing::openWindow<OpenDialog>();
        QVERIFY(dialog);
        QVERIFY(dialog->isEnabled());
        QVERIFY(!dialog->parentWidget());
    }

    // Saving and opening through the dialogs, in a working folder of the test's own: the
    // main window starts again there, since the dialogs start where it started.
    void saveThroughTheDialogWritesTheDrawing() {
        using namespace curedit::testing;
        // Must come before restart(), because the window takes its starting folder when it is
        // built.
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        restart();
        setCell(form->state(), 1, 1, CellKind::Black);
        form->state().hotx = 3;
        // Encoded before the dialog opens, so the file is compared with the drawing as it stood
        // when the button was pressed.
        const CursorBytes expected = encodeCursor(form->state());
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        QPointer<SaveDialog> dialog = openWindow<SaveDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->folder(), folder.path());
        QCOMPARE(dialog->name(), QStringLiteral("Имя файла"));
        QVERIFY(clickButton(dialog, "Command1"));  // «Принять»
        QCOMPARE(fileBytes(folder.filePath("Имя файла.cur")),
                 QByteArray(reinterpret_cast<const char*>(expected.data()), expected.size()));
        QCOMPARE(form->errorBox(), nullptr);
        // After a successful save the dialog may be hidden or already deleted. The QPointer turns
        // null on deletion, so both cases can be tested without touching a dead object.
        QVERIFY(!dialog || !dialog->isVisible());
        QVERIFY(form->isEnabled());

        // A folder chosen in the save dialog is where both dialogs start from then on, even
        // when that save is cancelled.
        QVERIFY(QDir(folder.path()).mkdir("chosen"));
        const QString chosen = folder.filePath("chosen");
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        dialog = openWindow<SaveDialog>();
        QVERIFY(dialog);
        QVERIFY(clickButton(dialog, "Command3"));  // «...»
        FolderDialog* chooser = openWindow<FolderDialog>();
        QVERIFY(chooser);
        // What the chooser's «Принять» tells; the chooser itself is tested on its own.
        emit chooser->folderChosen(chosen);
        chooser->close();
        QVERIFY(clickButton(dialog, "Command2"));  // «Отменить»
        QTRY_VERIFY(!dialog);
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        dialog = openWindow<SaveDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->folder(), chosen);
        dialog->close();
        QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        OpenDialog* opener = openWindow<OpenDialog>();
        QVERIFY(opener);
        QCOMPARE(opener->folder(), chosen);
        // The chosen folder is remembered by the program and must not become the working folder of
        // the process.
        QCOMPARE(QDir::currentPath(), folder.path());
    }

    void failedSaveKeepsTheDialogOpenWithTheName() {
        using namespace curedit::testing;
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        restart();
        // A folder that already has the final name makes the save fail, as a file cannot take its
        // place. The extension is added by the dialog, so the test types just "taken".
        QVERIFY(QDir(folder.path()).mkdir("taken.cur"));
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        QPointer<SaveDialog> dialog = openWindow<SaveDialog>();
        QVERIFY(dialog);
        typeText(control<QLineEdit>(dialog, "Text1"), "taken");
        QVERIFY(clickButton(dialog, "Command1"));
        QCOMPARE(visibleErrorBoxes(), 1);
        QVERIFY(form->errorBox()->text().contains("taken.cur"));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->name(), QStringLiteral("taken"));
        // The main window stays disabled for as long as the dialog is open, also after a failure.
        QVERIFY(!form->isEnabled());

        form->errorBox()->close();
        // The field still holds "taken", so it is selected for the new name to replace it instead
        // of being added to it.
        control<QLineEdit>(dialog, "Text1")->selectAll();
        typeText(control<QLineEdit>(dialog, "Text1"), "free");
        QVERIFY(clickButton(dialog, "Command1"));
        // The size of a 32 x 32 two-colour cursor: 6 + 16 bytes of headers, 40 of bitmap header, 8
        // of palette and two masks of 128 bytes.
        QCOMPARE(fileBytes(folder.filePath("free.cur")).size(), 326);
        QVERIFY(!dialog || !dialog->isVisible());
        QVERIFY(form->isEnabled());
    }

    void openThroughTheDialogLoadsAndShowsTheDrawing() {
        using namespace curedit::testing;
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        restart();
        EditorState drawing = startUp();
        setCell(drawing, 1, 1, CellKind::Black);
        drawing.hotx = 0;
        drawing.hoty = 0;
        QVERIFY(writeCursorFile(folder.filePath("a.cur").toStdString(), drawing).ok());
        form->tick();
        QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        QPointer<OpenDialog> dialog = openWindow<OpenDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->folder(), folder.path());
        auto* file1 = control<QListWidget>(dialog, "File1");
        const QList<QListWidgetItem*> items = file1->findItems("a.cur", Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        // Return acts on the current item, so the file has to be made current first.
        file1->setCurrentItem(items.first());
        QTest::keyClick(file1, Qt::Key_Return);
        QVERIFY(!dialog || !dialog->isVisible());
        QVERIFY(form->isEnabled());
        QCOMPARE(form->errorBox(), nullptr);
        QCOMPARE(form->state().hotx, 0);
        // Shown at once: cell (1, 1) holds the marker over black, its pixel (1, 1) is blue.
        QCOMPARE(clientPixel(windowPixels(), QPoint(11, 11)), kBlue);
    }

    void savedDrawingOpensUnchanged() {
        using namespace curedit::testing;
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        restart();
        // Saves through the dialog by keyboard. A failed QVERIFY leaves just the lambda, and the
        // test then fails further on when it reads the file.
        const auto saveAs = [this](const QString& name) {
            QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
            SaveDialog* dialog = openWindow<SaveDialog>();
            QVERIFY(dialog);
            typeText(control<QLineEdit>(dialog, "Text1"), name);
            QTest::keyClick(control<QLineEdit>(dialog, "Text1"), Qt::Key_Return);
        };
        // The cells and the hotspot (3, 20) are not symmetric, so swapping columns with rows or
        // turning the picture upside down on the way to the file and back would be noticed.
        setCell(form->state(), 1, 32, CellKind::White);
        setCell(form->state(), 32, 1, CellKind::Black);
        setCell(form->state(), 5, 7, CellKind::Inverse);
        form->state().hotx = 3;
        form->state().hoty = 20;
        const EditorState painted = form->state();
        saveAs("painted");
        const QByteArray saved = fileBytes(folder.filePath("painted.cur"));
        QCOMPARE(saved.size(), 326);

        // Painted over, then opened again.
        setCell(form->state(), 1, 32, CellKind::Black);
        form->state().hotx = 0;
        QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        OpenDialog* dialog = openWindow<OpenDialog>();
        QVERIFY(dialog);
        auto* file1 = control<QListWidget>(dialog, "File1");
        const QList<QListWidgetItem*> items = file1->findItems("painted.cur", Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        // A double click arrives after the press and release of its first click.
        const QPoint centre = file1->visualItemRect(items.first()).center();
        QTest::mouseClick(file1->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(file1->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(form->state().hotx, painted.hotx);
        QCOMPARE(form->state().hoty, painted.hoty);
        QVERIFY(form->state().andmask == painted.andmask);
        QVERIFY(form->state().xormask == painted.xormask);
        QVERIFY(form->state().cellpic == painted.cellpic);

        // Saving it again gives the same bytes.
        saveAs("again");
        QCOMPARE(fileBytes(folder.filePath("again.cur")), saved);
    }

    void refusedOpenThroughTheDialogKeepsTheDrawing() {
        using namespace curedit::testing;
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        restart();
        setCell(form->state(), 1, 1, CellKind::Black);
        const EditorState before = form->state();
        // Ten bytes are fewer than the 22 of a cursor file's headers, so the file cannot be read
        // as a cursor and the open is refused.
        QVERIFY(writeBytes(folder.filePath("x.cur"), QByteArray(10, '\1')));
        QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        OpenDialog* dialog = openWindow<OpenDialog>();
        QVERIFY(dialog);
        auto* file1 = control<QListWidget>(dialog, "File1");
        // The folder holds one file, so row 0 is x.cur.
        file1->setCurrentRow(0);
        QVERIFY(clickButton(dialog, "Command1"));
        QCOMPARE(visibleErrorBoxes(), 1);
        QVERIFY(form->errorBox()->text().contains(folder.filePath("x.cur")));
        QVERIFY(form->state().andmask == before.andmask);
        QVERIFY(form->state().xormask == before.xormask);
        QCOMPARE(form->state().hotx, before.hotx);
    }

    void exitButtonEndsTheProgram() {
        child<QTimer>("Timer1")->start();
        // A zero timer fires once exec() below is running, so the click finds an event loop to
        // end.
        QTimer::singleShot(
            0, this, [this] { QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton); });
        // If the button does not end the loop, this does after five seconds, with code 1, so the
        // comparison fails instead of the run hanging.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void closeButtonEndsTheProgram() {
        // Here the heartbeat stays stopped, so closing the window must end the loop without the
        // help of a tick.
        QTimer::singleShot(0, this, [this] { form->close(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

// Supplies main(), with a QApplication around the run. The moc file after it holds the meta-object
// code of the class above and must be included here, because a class with Q_OBJECT in a .cpp file
// has no header for it.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
