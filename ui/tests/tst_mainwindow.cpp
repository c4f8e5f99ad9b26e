// The main window against its real widgets, driven by real pointer events through the window
// system layer. Canvas positions are given in canvas pixels and turned into the pointer
// position that lies on them at the run's scale factor (CTest runs at 1 and at 2), so the same
// tests hold at any scale.

#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <memory>

#include "cursorfile/cursorfile.h"
#include "ui/bitmaps.h"
#include "ui/canvaswidget.h"
#include "ui/filetypes.h"
#include "ui/folderdialog.h"
#include "ui/mainwindow.h"
#include "ui/opendialog.h"
#include "ui/palette.h"
#include "ui/previewwindow.h"
#include "ui/savedialog.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;
using curedit::builtinBitmaps;
using curedit::testing::PaintLog;

namespace {

// The canvas is checked by colour. Red is a transparent cell, black and white are cells of those
// kinds, and green is an inverse cell. Yellow belongs to the grid lines and to part of the hotspot
// marker, and blue to the marker, whose pixel (1, 1) the tests look for.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
// What shows of the canvas square beyond the cells when they are smaller than 22 pixels, and the
// ground against which a caption's ink is told apart.
const QColor kBackground(224, 223, 227);

// Gives a colour as "(r, g, b)" in decimal, for failure messages where the colour found is none of
// the expected ones.
QString colourName(const QColor& c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

}  // namespace

// Drives one real main window per test. Qt Test calls init() before each test row and cleanup()
// after it, so a test starts with scratch settings, an empty drawing and tool 3. Input goes in
// through pointer() and its wrappers, or through QTest clicks and keys on child widgets found by
// object name. Results are read back from the document and its history, or from the painted window
// by way of windowPixels() and shown(). Helpers that check with QVERIFY or QCOMPARE return only
// from themselves on failure, and the calling test runs on with the failure recorded.
class TestMainWindow : public QObject {
    Q_OBJECT

  private:
    // Fresh for each test: a window remembers folders and files between runs.
    std::unique_ptr<curedit::testing::ScratchSettings> settings;
    // Owned here and replaced by restart(). Dialogs are top-level windows without a parent, so
    // child() can't find them and the tests ask openWindow() for them instead.
    std::unique_ptr<MainWindow> form;

    // Looks a widget or action up by type and object name at any depth below the window. A missing
    // one ends the whole run through qFatal, so callers use the result without a null check, and
    // renaming a control in the window means renaming it here as well.
    template <class T>
    T* child(const char* name) {
        T* w = form->findChild<T*>(QString::fromUtf8(name));
        if (!w) qFatal("no child %s", name);
        return w;
    }
    // The widget that holds the canvas square and the palette side. Pointer positions and the
    // geometry table are relative to its top-left corner, not to the window's, which also has the
    // menu bar and the drawing tools.
    QWidget* client() { return form->centralWidget(); }
    // Device pixels per logical pixel. Widget geometry and pointer events are in logical pixels, a
    // grabbed image in device pixels, so each crossing between the two goes through this factor.
    qreal dpr() { return form->devicePixelRatioF(); }
    // The canvas square on the device: its first device pixel and its edge in device pixels.
    int deviceOrigin() { return static_cast<int>(std::lround(10 * dpr())); }
    // The square's 704 logical pixels on the device: 704 at ratio 1, 1408 at ratio 2. It is
    // rounded once as a whole, and deviceOf() then spreads the canvas pixels over it, so rounding
    // errors don't add up from pixel to pixel.
    int deviceSize() { return static_cast<int>(std::lround(704 * dpr())); }
    // The first device pixel (from the square's corner) that shows canvas pixel p.
    int deviceOf(int p) { return (p * deviceSize() + 703) / 704; }

    // The window's pixels, grabbed as they are painted, in device pixels.
    QImage windowPixels() { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // What the screen shows of canvas pixel (x, y).
    QColor shown(const QImage& window, int x, int y) {
        // The grab covers the whole window, so the client area's offset is added first. It is
        // scaled to device pixels before rounding, as the image is indexed in those.
        const QPoint client0 =
            (QPointF(client()->mapTo(form.get(), QPoint(0, 0))) * dpr()).toPoint();
        // Reads the first device pixel that shows the canvas pixel. At ratio 2, canvas pixel 5
        // covers device pixels 10 and 11 of the square, and the one at 10 is read.
        return window.pixelColor(
            client0 + QPoint(deviceOrigin() + deviceOf(x), deviceOrigin() + deviceOf(y)));
    }
    // How many pixels of the canvas square have this colour.
    int canvasCount(const QImage& window, const QColor& colour) {
        // Takes one sample for each canvas pixel, not for each device pixel, so the count for a
        // drawing is the same at ratio 1 and at ratio 2 and can be compared with a fixed number.
        int n = 0;
        for (int y = 0; y < Canvas::kDefaultShown; ++y)
            for (int x = 0; x < Canvas::kDefaultShown; ++x)
                if (shown(window, x, y) == colour) ++n;
        return n;
    }
    // The client position (logical) in the middle of the device pixel that shows canvas
    // pixel (x, y); outside the square, the pixels continue at the same pitch.
    QPointF at(double x, double y) {
        // Both axes go by the same rule, since the square starts equally far from the client's
        // left and top edges. Fractions are floored first, so 5.5 means canvas pixel 5 and -0.5
        // means pixel -1.
        auto axis = [&](double p) {
            const int whole = static_cast<int>(std::floor(p));
            // To the left of or above the square the count runs backwards from its edge. Pixel -1
            // at ratio 2 gives device offset -2, and with the origin at 20 the position is (20 - 2
            // + 0.5) / 2 = 9.25, just outside the edge at 10.
            const int device =
                whole >= 0 ? deviceOf(whole) : -static_cast<int>(std::ceil(-whole * dpr()));
            // The added half aims at the middle of a device pixel, so that rounding on the way to
            // the widget can't tip the position into the neighbour. Pixel 5 at ratio 1 becomes 10
            // + 5 + 0.5 = 15.5.
            return (deviceOrigin() + device + 0.5) / dpr();
        };
        return {axis(x), axis(y)};
    }

    // A pointer event as the window system delivers it, at a client position in logical
    // pixels.
    void pointer(QEvent::Type type, QPointF local, Qt::MouseButtons buttons,
                 Qt::MouseButton button = Qt::NoButton) {
        // Static, so the time goes on rising from one test to the next. Starting again at zero for
        // each window could put a press close to, or before, the last one of the test before it.
        static int timestamp = 0;
        timestamp += 10000;  // far apart, so no press is taken for a double click
        // The window system speaks of the whole window, so the client position is moved by the
        // client's place in it. The screen position is derived from the same point, which keeps
        // the two in agreement.
        const QPointF inWindow = QPointF(client()->mapTo(form.get(), QPoint(0, 0))) + local;
        const QPointF global = QPointF(form->mapToGlobal(QPoint(0, 0))) + inWindow;
        // The event enters at the window, not at a widget, so Qt itself finds the widget under the
        // pointer and keeps sending a drag to the one that was pressed. Sending it straight to the
        // canvas would skip both.
        qt_handleMouseEvent(form->windowHandle(), inWindow, global, buttons, button, type,
                            Qt::NoModifier, timestamp);
        // Lets the event and what it sets off run before returning, so a test can check the
        // document or the readout on its next line.
        QCoreApplication::processEvents();
    }
    void press(QPointF p, Qt::MouseButton b = Qt::LeftButton) {
        // The button is both the one that caused the event and one of those now held, so it is
        // passed twice.
        pointer(QEvent::MouseButtonPress, p, b, b);
    }
    // A move is caused by no button, so only the held ones are given. They are what makes it part
    // of a stroke and not a hover.
    void moveHeld(QPointF p, Qt::MouseButton b = Qt::LeftButton) {
        pointer(QEvent::MouseMove, p, b);
    }
    // With nothing held the move may change the readout but must leave the drawing as it is.
    void moveFree(QPointF p) { pointer(QEvent::MouseMove, p, Qt::NoButton); }
    void release(QPointF p, Qt::MouseButton b = Qt::LeftButton) {
        // After the release no button is held any more, so the set of held buttons is empty while
        // the button that went up is still named.
        pointer(QEvent::MouseButtonRelease, p, Qt::NoButton, b);
    }
    void click(QPointF p, Qt::MouseButton b = Qt::LeftButton) {
        press(p, b);
        release(p, b);
    }

    // Tools by the number their controls carry: "Label<n>", "Picture1_<n - 1>".
    int controlNumber() { return Palette::controlNumber(form->tool()); }
    // Turns a control number back into a tool by searching the tool table, so the tests share the
    // palette's own numbering and keep no second table. An unknown number ends the run, which is
    // why nothing is returned after the loop.
    static Tool toolNumbered(int number) {
        for (const ToolInfo& info : kTools)
            if (Palette::controlNumber(info.tool) == number) return info.tool;
        qFatal("no tool numbered %d", number);
    }

    // Picks the tool as a user does, by a click on its picture box, and checks that it took. Boxes
    // count from 0 and tools from 1, so tool 3 is "Picture1_2".
    void selectTool(int tool) {
        QTest::mouseClick(child<QLabel>(qPrintable(QStringLiteral("Picture1_%1").arg(tool - 1))),
                          Qt::LeftButton);
        QCOMPARE(controlNumber(), tool);
    }

    // The label colours, tool by tool, as "1:black 2:red ..." for readable failures.
    QString highlight() {
        // Joins all five label colours into one text, so a failure shows at once which label is
        // lit wrongly or that two are lit. A colour that is neither red nor black appears as its
        // numbers.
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
    // The text highlight() must give when just this tool is lit. Both must be kept in the same
    // format: tool 3 gives "1:black 2:black 3:red 4:black 5:black".
    static QString redOnly(int tool) {
        QStringList parts;
        for (int t = 1; t <= 5; ++t)
            parts << QStringLiteral("%1:%2").arg(t).arg(t == tool ? "red" : "black");
        return parts.join(QLatin1Char(' '));
    }
    // Works on a copy, so the window's drawing stays as it is until the result is handed to
    // changeDocument(). Column and row count from 0, unlike the readout, which counts from 1.
    Document withCell(int column, int row, CellKind kind) {
        Document d = form->document();
        d.setCell(column, row, kind);
        return d;
    }

    // A new main window, started in the process's current folder.
    void restart() {
        // Other windows go first and the old main window next, so a dialog or message left from
        // before can't be taken for one of the new window's. The scratch settings are kept, as
        // they would be between two runs of the program. Tests that need a folder of their own
        // must enter it before calling this.
        curedit::testing::deleteWindowsBut(form.get());
        form.reset();
        form = std::make_unique<MainWindow>(builtinBitmaps());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

  private slots:
    // The settings must be in place before the window is built, since the window may read them
    // while it starts. Waiting until it is exposed and active matters as well: grabs need a
    // laid-out window, and Qt matches shortcuts in the active one.
    void init() {
        settings = std::make_unique<curedit::testing::ScratchSettings>();
        form = std::make_unique<MainWindow>(builtinBitmaps());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Takes things down in the reverse order of init(): first the windows around the main one,
    // then the main window, then the settings they may still use while closing. It also runs after
    // a failed test and after one that has already reset the window.
    void cleanup() {
        curedit::testing::deleteWindowsBut(form.get());
        form.reset();
        settings.reset();
    }

    void windowFrame() {
        // Under QT_SCALE_FACTOR the run must really be scaled, or it proves nothing.
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(dpr(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        QCOMPARE(form->windowTitle(), QStringLiteral("Редактор курсоров(ч/б)"));
        // Its size is windowfit's (tst_windowfit); the client area lies under the menu bar,
        // right of the drawing tools.
        auto* tools = child<QWidget>("toolBar");
        // A native menu bar lies outside the window and takes no height from it, so the client
        // area then begins at the top.
        const int menuHeight = form->menuBar()->isNativeMenuBar() ? 0 : form->menuBar()->height();
        QCOMPARE(tools->geometry().topLeft(), QPoint(0, menuHeight));
        // The client's place is worked out from the toolbar's width and the menu's height, not
        // from fixed numbers, because both depend on the font and style in use.
        QCOMPARE(client()->mapTo(form.get(), QPoint(0, 0)), QPoint(tools->width(), menuHeight));
        // It may be resized, down to the size where every control is still whole.
        const QSize first = client()->size();
        // Compares against the size at first show, so the window must have room to grow and to
        // shrink in both directions.
        QVERIFY(form->maximumSize().width() > first.width() &&
                form->maximumSize().height() > first.height());
        QVERIFY(client()->minimumSize().width() < first.width() &&
                client()->minimumSize().height() < first.height());
        QVERIFY(!form->windowIcon().isNull());
        QVERIFY(!form->windowIcon().pixmap(32, 32).isNull());
        // Centred on the screen when first shown, the title bar on the screen.
        const QRect available = form->screen()->availableGeometry();
        // The centre can be off by a pixel on each axis when the spare space is odd, hence the
        // tolerance of 2 for both together. The check applies only if the frame fits the screen;
        // on a smaller one, the two checks after it still require the top and left edges to be in
        // reach.
        const QPoint offCentre = form->frameGeometry().center() - available.center();
        if (form->frameGeometry().height() <= available.height() &&
            form->frameGeometry().width() <= available.width()) {
            QVERIFY2(
                offCentre.manhattanLength() <= 2,
                qPrintable(
                    QStringLiteral("%1, %2 off centre").arg(offCentre.x()).arg(offCentre.y())));
        }
        QVERIFY(form->frameGeometry().top() >= available.top());
        QVERIFY(form->frameGeometry().left() >= available.left());
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
    }

    void everyControlHasATooltip() {
        // The control's name is the failure message, so the one without a tooltip is known at
        // once.
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Picture1_0",
                                 "Picture1_1", "Picture1_2", "Picture1_3", "Picture1_4", "HScroll1",
                                 "Text1", "Command1", "Command2", "Command3", "Label6"})
            QVERIFY2(!child<QWidget>(name)->toolTip().isEmpty(), name);
    }

    // A screen reader finds every palette box and caption, the drawing, the readout and the
    // cell size by name, and what each is for.
    void controlsHaveAccessibleNamesAndDescriptions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spoken");
        // Each tool gives two rows, one for its caption label and one for its picture box, and
        // both must be spoken with the same caption. The number in the object name comes from the
        // palette, so the rows follow the tool table if it is reordered.
        for (const ToolInfo& tool : kTools) {
            const QString caption = QString::fromUtf8(tool.caption);
            const int number = Palette::controlNumber(tool.tool);
            QTest::addRow("Label%d", number) << QStringLiteral("Label%1").arg(number) << caption;
            QTest::addRow("Picture1_%d", number - 1)
                << QStringLiteral("Picture1_%1").arg(number - 1) << caption;
        }
        QTest::newRow("canvas") << "client"
                                << "Рисунок";
        QTest::newRow("readout") << "Label6"
                                 << "Клетка под указателем";
        QTest::newRow("cell size bar") << "HScroll1"
                                       << "Размер клетки";
        QTest::newRow("cell size text") << "Text1"
                                        << "Размер клетки";
    }
    void controlsHaveAccessibleNamesAndDescriptions() {
        QFETCH(QString, name);
        QFETCH(QString, spoken);
        QWidget* widget = form->findChild<QWidget*>(name);
        QVERIFY(widget);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), spoken);
        // The description is checked only for being there, as its wording differs from control to
        // control and changes with the readout.
        QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
        // Reached from the window, as a screen reader walks it.
        QAccessibleInterface* walked = QAccessible::queryAccessibleInterface(form.get());
        QVERIFY(walked);
        // A breadth-first walk from the window: take the first in the queue, compare it, append
        // its children. It shows that the control hangs in the accessibility tree, which asking
        // for its interface directly doesn't prove. Children that come back as null are left out.
        QList<QAccessibleInterface*> pending{walked};
        bool found = false;
        while (!pending.isEmpty() && !found) {
            QAccessibleInterface* next = pending.takeFirst();
            found = next->object() == widget;
            for (int i = 0; i < next->childCount(); ++i)
                if (QAccessibleInterface* child = next->child(i)) pending.append(child);
        }
        QVERIFY(found);
    }
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pointSize");
        // Caption and point size are optional: an empty caption skips the text check for a label,
        // and a size of 0 skips the font check. Rectangles are x, y, width and height in logical
        // pixels within the client area.
        auto row = [](const char* name, QRect g, const char* caption, int points) {
            QTest::newRow(name) << QString::fromUtf8(name) << g << QString::fromUtf8(caption)
                                << points;
        };
        row("Label1", {760, 40, 161, 33}, "Чёрный", 18);
        // Label3 stands above Label2: from top to bottom the palette goes black, white,
        // transparent, inverse, hotspot, while the tool numbers go 1, 3, 2, 4, 5. The picture
        // boxes below follow the same order.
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
        // mapTo() needs the client to be an ancestor of the control, so this is checked first.
        // Mapping also makes the rectangle right for controls that sit inside another container.
        QVERIFY(client()->isAncestorOf(w));
        QCOMPARE(QRect(w->mapTo(client(), QPoint(0, 0)), w->size()), geometry);
        // The caption means the text of whichever kind of control this is. The three casts exclude
        // one another, and a control that is none of them, such as the scroll bar, is checked for
        // its place alone.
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

    // Every caption is whole: each word fits its label by the metrics the label lays it out
    // with, and no ink lies in the label's first or last device column, where it would be cut.
    void captionsAreWhole_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void captionsAreWhole() {
        QFETCH(QString, name);
        auto* label = child<QLabel>(qPrintable(name));
        // A label can wrap between words but not within one, so it is the widest single word that
        // must fit. The 2 pixels held back leave one free at each side.
        for (const QString& word : label->text().split(QLatin1Char(' ')))
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(word) <=
                         label->contentsRect().width() - 2,
                     qPrintable(word + " is wider than its label"));
        const QImage window = windowPixels();
        // The label's rectangle is scaled as a whole and then rounded, so that its first and last
        // device columns are those the grab really shows, at fractional ratios too.
        const QRect device = QRectF(QPointF(label->mapTo(form.get(), QPoint(0, 0))) * dpr(),
                                    QSizeF(label->size()) * dpr())
                                 .toRect();
        // Tells whether a device column holds any ink: a pixel whose three channels together
        // differ from the background by more than 60. A faint smoothed edge off by 20 in each
        // channel adds up to just 60 and doesn't count, while solid black differs by 674.
        auto inkIn = [&](int x) {
            for (int y = device.top(); y <= device.bottom(); ++y) {
                const QColor c = window.pixelColor(x, y);
                if (std::abs(c.red() - kBackground.red()) +
                        std::abs(c.green() - kBackground.green()) +
                        std::abs(c.blue() - kBackground.blue()) >
                    60)
                    return true;
            }
            return false;
        };
        // Checked before the edges, since a caption that isn't drawn at all would leave both edge
        // columns free and pass. More than a quarter of the columns must hold ink: for a label 161
        // wide at ratio 1, at least 41.
        int inked = 0;
        for (int x = device.left(); x <= device.right(); ++x) inked += inkIn(x) ? 1 : 0;
        QVERIFY2(inked > device.width() / 4, "the caption is not drawn");
        QVERIFY2(!inkIn(device.left()), "cut at its left edge");
        QVERIFY2(!inkIn(device.right()), "cut at its right edge");
    }

    // The drawing tools' buttons are as large as the palette's captions are tall, whole and
    // apart, and their pictures are drawn for the device pixels they are shown on: upright
    // strokes without half-tones, each shown pixel for pixel.
    void toolButtonsAreLegibleAndSharp() {
        auto* bar = child<QWidget>("toolBar");
        const QRect window = form->rect();
        // Collects the area of the buttons seen so far. Each new button must not touch it before
        // it is added, so all pairs are compared in a single pass.
        QRegion taken;
        for (const DrawingToolInfo& row : kDrawingTools) {
            auto* button = child<QToolButton>(row.objectName);
            QVERIFY2(button->isVisible(), row.objectName);
            QCOMPARE(button->iconSize(), QSize(24, 24));
            QVERIFY2(button->width() >= 28 && button->height() >= 28, row.objectName);
            const QRect at(button->mapTo(form.get(), QPoint(0, 0)), button->size());
            QVERIFY2(window.contains(at) && !taken.intersects(at), row.objectName);
            taken += at;
            // Asks for the picture at this window's own ratio. At ratio 2 it must come as 48 x 48
            // pixels marked with ratio 2, as a 24 x 24 one would be stretched and blurred on
            // screen.
            const QPixmap picture = button->icon().pixmap(button->iconSize(), dpr());
            QCOMPARE(picture.size(), QSize(std::lround(24 * dpr()), std::lround(24 * dpr())));
            QCOMPARE(picture.devicePixelRatio(), dpr());
        }
        QVERIFY(bar->isAncestorOf(child<QToolButton>("penTool")));
        const QImage shown = windowPixels();
        // These pictures consist of horizontal and vertical strokes, which can lie exactly on
        // device pixels. The other tools may have slanted or round strokes that need half-tones,
        // so they are not held to this.
        for (const char* upright : {"rectangleTool", "filledRectangleTool", "selectionTool"}) {
            auto* button = child<QToolButton>(upright);
            const QImage picture = button->icon()
                                       .pixmap(button->iconSize(), dpr())
                                       .toImage()
                                       .convertToFormat(QImage::Format_ARGB32);
            int ink = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const int alpha = qAlpha(picture.pixel(x, y));
                    // A half-transparent pixel means that a stroke falls between two device pixels
                    // and was smoothed.
                    QVERIFY2(alpha == 0 || alpha == 255,
                             qPrintable(QStringLiteral("%1 at %2, %3").arg(upright).arg(x).arg(y)));
                    ink += alpha == 255 ? 1 : 0;
                }
            // Guards against an empty picture, for which the comparison of counts below would be 0
            // against 0. At ratio 1 more than 24 opaque pixels are needed.
            QVERIFY2(ink > picture.width(), upright);
            const QRect device = QRectF(QPointF(button->mapTo(form.get(), QPoint(0, 0))) * dpr(),
                                        QSizeF(button->size()) * dpr())
                                     .toRect();
            int black = 0;
            for (int y = device.top(); y <= device.bottom(); ++y)
                for (int x = device.left(); x <= device.right(); ++x)
                    black += shown.pixelColor(x, y) == kBlack ? 1 : 0;
            // Every opaque pixel of the picture must appear as one pure black pixel within the
            // button on screen. Scaling or smoothing on the way would change the count, and so
            // would anything else drawn in pure black on the button.
            QCOMPARE(black, ink);
        }
    }

    void paletteSwatches() {
        // The box index is the tool number less one, so box 1 is the transparent tool's red and
        // box 2 the white one. Box 4 has a picture and no plain colour, and startUpState() checks
        // it.
        const struct {
            const char* name;
            QColor colour;
        } swatches[] = {{"Picture1_0", kBlack},
                        {"Picture1_2", QColor(255, 255, 255)},
                        {"Picture1_1", kRed},
                        {"Picture1_3", QColor(0, 255, 0)}};
        const QImage window = windowPixels();
        for (const auto& s : swatches) {
            auto* box = child<QLabel>(s.name);
            // The middle of the box is sampled, well away from any frame, and converted to device
            // pixels because the grab is in those.
            const QPoint centre =
                (QPointF(box->mapTo(form.get(), box->rect().center())) * dpr()).toPoint();
            QVERIFY2(window.pixelColor(centre) == s.colour,
                     qPrintable(QString::fromLatin1(s.name) + " shows " +
                                colourName(window.pixelColor(centre))));
        }
    }

    void startUpState() {
        // Drawn and highlighted from the start, with nothing waiting for a timer.
        QCOMPARE(highlight(), redOnly(3));
        // The largest size is the starting one: 32 cells of 22 pixels fill the square's 704
        // exactly, so the scroll bar begins at its maximum.
        QCOMPARE(child<QLineEdit>("Text1")->text(), QStringLiteral("22"));
        QVERIFY(child<QLineEdit>("Text1")->isReadOnly());
        auto* scroll = child<QScrollBar>("HScroll1");
        QCOMPARE(scroll->minimum(), 1);
        QCOMPARE(scroll->maximum(), 22);
        QCOMPARE(scroll->value(), 22);
        QCOMPARE(scroll->singleStep(), 1);
        QCOMPARE(scroll->pageStep(), 1);
        QVERIFY(child<QAction>("onn")->isChecked());
        QVERIFY(!child<QAction>("off")->isChecked());
        // A timer owned by the window could mean that something is still to be drawn later. The
        // grab that follows must already show the finished state.
        QVERIFY(form->findChildren<QTimer*>().isEmpty());

        // Every cell transparent (red) with the grid, the marker on cell (16, 16).
        const QImage window = windowPixels();
        // Pixel (0, 0) lies on the grid's line at the cell's top and left, so the cell's own
        // colour is read at (1, 1). The second point is canvas pixel 703, the last one of cell
        // (32, 32). For the marker, 22 * 15 + 1 = 331 is pixel (1, 1) of the sixteenth cell.
        QCOMPARE(shown(window, 1, 1), kRed);
        QCOMPARE(shown(window, 21 + 22 * 31, 21 + 22 * 31), kRed);
        QCOMPARE(shown(window, 0, 0), kYellow);
        QCOMPARE(shown(window, 22 * 15 + 1, 22 * 15 + 1), kBlue);

        // Box 4 holds bitmap 102 and shows it.
        auto* box = child<QLabel>("Picture1_4");
        // The box is compared with the bitmap the canvas itself holds, pixel for pixel, after both
        // are brought to the same image format.
        const QImage expected = toImage(form->canvas().bitmaps().toolPicture);
        QCOMPARE(box->pixmap().toImage().convertToFormat(QImage::Format_RGB32), expected);
    }

    void paletteClick_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tool");
        QTest::newRow("Picture1(0) black") << "Picture1_0" << 1;
        QTest::newRow("Picture1(1) transparent") << "Picture1_1" << 2;
        QTest::newRow("Picture1(2) white") << "Picture1_2" << 3;
        QTest::newRow("Picture1(3) inverse") << "Picture1_3" << 4;
        QTest::newRow("Picture1(4) hotspot") << "Picture1_4" << 5;
        QTest::newRow("name black") << "Label1" << 1;
        QTest::newRow("name transparent") << "Label2" << 2;
        QTest::newRow("name white") << "Label3" << 3;
        QTest::newRow("name inverse") << "Label4" << 4;
        QTest::newRow("name hotspot") << "Label5" << 5;
    }
    void paletteClick() {
        QFETCH(QString, name);
        QFETCH(int, tool);
        // Tool 3 is active at the start, so a click on it would prove nothing. Another tool is set
        // first: 4 when the row is for tool 2, and 2 for all the others.
        form->setTool(toolNumbered(tool == 2 ? 4 : 2));  // any other tool
        QTest::mouseClick(child<QWidget>(qPrintable(name)), Qt::LeftButton);
        QCOMPARE(controlNumber(), tool);
        QCOMPARE(highlight(), redOnly(tool));
    }

    void paletteIgnoresClickDraggedOff() {
        auto* box = child<QLabel>("Picture1_0");
        // Box 0 is 73 pixels wide, so the release at x = 200 is outside it. A click counts only if
        // it also ends on the box, and tool 3 from the start stays chosen.
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 30));
        QCOMPARE(controlNumber(), 3);
    }

    void keysPickThePaletteTopToBottom() {
        // Keys go by place on the palette and not by tool number. The second box from the top is
        // white, tool 3, and the third transparent, tool 2, so keys 2 and 3 give 3 and 2.
        const int expected[] = {1, 3, 2, 4, 5};
        for (int key = 0; key < 5; ++key) {
            QTest::keyClick(form.get(), static_cast<Qt::Key>(Qt::Key_1 + key));
            QCOMPARE(controlNumber(), expected[key]);
            QCOMPARE(highlight(), redOnly(expected[key]));
        }
    }

    void cellSize_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("yellow");
        // With the grid each cell gains a yellow top and left line: 2s - 1 pixels per cell.
        // The marker's 20 yellow pixels lie beyond its top-left 8 x 8; at 7 and below the
        // cell shows the marker's middle, with 20 of them at 7 and 1 at 1.
        QTest::newRow("22, grid") << 22 << (2 * 22 - 1) * 1024 + 20;
        QTest::newRow("8, grid") << 8 << (2 * 8 - 1) * 1024;
        QTest::newRow("7, no grid") << 7 << 20;
        QTest::newRow("1, no grid") << 1 << 1;
    }
    void cellSize() {
        QFETCH(int, size);
        QFETCH(int, yellow);
        auto* scroll = child<QScrollBar>("HScroll1");
        // Arrow steps of 1 from 22 down; each step redraws at once.
        while (scroll->value() > size) scroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(form->view().cellSize, size);
        QCOMPARE(child<QLineEdit>("Text1")->text(), QString::number(size));
        const QImage window = windowPixels();
        // The whole count must match, so a missing grid line, a doubled one or the remains of a
        // larger size all show up.
        QCOMPARE(canvasCount(window, kYellow), yellow);
        // The cells cover the top-left 32s x 32s, the background shows beyond.
        QCOMPARE(shown(window, 32 * size - 1, 32 * size - 1), kRed);
        // At 22 the cells fill the square and pixel 32 * 22 = 704 is already outside it, so these
        // checks are for smaller sizes. At 8 the background begins at pixel 256.
        if (size < 22) {
            QCOMPARE(shown(window, 32 * size, 0), kBackground);
            QCOMPARE(shown(window, 703, 703), kBackground);
        }
    }

    void cellSizeWhileDragging() {
        auto* scroll = child<QScrollBar>("HScroll1");
        // With the slider held down, moving it must change the drawing at once and not wait until
        // it is let go. Letting go at the end must leave the size as it was.
        scroll->setSliderDown(true);
        scroll->setSliderPosition(8);
        QCOMPARE(form->view().cellSize, 8);
        QCOMPARE(child<QLineEdit>("Text1")->text(), QStringLiteral("8"));
        // Size 8 still has the grid and gives 15360 yellow pixels. One step further, at 7, the
        // grid goes and the marker's 20 are left.
        QCOMPARE(canvasCount(windowPixels(), kYellow), 15 * 1024);
        scroll->setSliderPosition(7);
        QCOMPARE(canvasCount(windowPixels(), kYellow), 20);  // the marker's middle alone
        scroll->setSliderDown(false);
        QCOMPARE(form->view().cellSize, 7);
    }

    void gridMenu() {
        auto* onn = child<QAction>("onn");
        auto* off = child<QAction>("off");
        // The full count with the grid at size 22: 43 * 1024 + 20 = 44052. Without the grid just
        // the marker's 20 remain.
        const int lines = (2 * 22 - 1) * 1024 + 20;  // and the marker's yellow

        off->trigger();
        QVERIFY(off->isChecked());
        QVERIFY(!onn->isChecked());
        QCOMPARE(canvasCount(windowPixels(), kYellow), 20);
        // The two entries act as a pair of which exactly one is checked. Choosing the active one
        // again must not toggle it off, which a plain checkable action would do.
        off->trigger();  // again: stays off
        QVERIFY(off->isChecked());
        QVERIFY(!onn->isChecked());

        onn->trigger();
        QVERIFY(onn->isChecked());
        QVERIFY(!off->isChecked());
        QCOMPARE(canvasCount(windowPixels(), kYellow), lines);
        onn->trigger();
        QVERIFY(onn->isChecked());
        // View settings are no step of the history.
        QVERIFY(!form->history().canUndo());
    }

    // A press paints exactly the cell under the pointer, at every size, and the readout
    // shows that cell.
    void pointerPositions_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QPointF>("pixel");  // canvas pixel
        QTest::addColumn<int>("column");     // 1-based; 0 off the drawing
        QTest::addColumn<int>("row");
        for (int s : {1, 7, 8, 10, 22}) {
            // The last canvas pixel that belongs to a cell. At size 10 it is 319, so 319 must give
            // cell 32 and 320 none, and cell 32 begins at 310.
            const double last = 32.0 * s - 1;
            auto row = [&](const char* what, QPointF p, int c, int r) {
                QTest::addRow("size %d %s", s, what) << s << p << c << r;
            };
            row("first pixel of cell 1", {0, 0}, 1, 1);
            row("last pixel of cell 1", {s - 1.0, s - 1.0}, 1, 1);
            row("first pixel of cell 32", {31.0 * s, 31.0 * s}, 32, 32);
            row("last pixel of cell 32", {last, last}, 32, 32);
            row("last column, first row", {last, 0}, 32, 1);
            row("before the origin", {-1, 5}, 0, 0);
            row("above the origin", {5, -1}, 0, 0);
            row("past the last column", {last + 1, 5}, 0, 0);
        }
    }
    void pointerPositions() {
        QFETCH(int, size);
        QFETCH(QPointF, pixel);
        QFETCH(int, column);
        QFETCH(int, row);
        form->setCellSize(size);
        selectTool(1);
        moveFree(QPointF(900, 700));  // a move elsewhere first: one to the same place is dropped
        moveFree(at(pixel.x(), pixel.y()));
        // Off the drawing the column is 0 and the expected readout is the empty text. On it the
        // text is column, colon, row, both counted from 1.
        const QString readout = column ? QStringLiteral("%1:%2").arg(column).arg(row) : QString();
        QCOMPARE(child<QLabel>("Label6")->text(), readout);
        click(at(pixel.x(), pixel.y()));
        // Stays an empty drawing when the position is off the canvas, so the same comparison
        // proves both that the right cell was painted and that a press outside paints nothing. The
        // table counts cells from 1 and the document from 0, hence the two subtractions.
        Document expected;
        if (column) expected.setCell(column - 1, row - 1, CellKind::Black);
        QVERIFY(form->document() == expected);
        QCOMPARE(child<QLabel>("Label6")->text(), readout);
    }

    void aStrokeHasNoGapsAndIsOneStep() {
        selectTool(1);
        press(at(5, 5));                       // cell (0, 0)
        moveHeld(at(22 * 9 + 5, 22 * 3 + 5));  // cell (9, 3), far in one move
        release(at(22 * 9 + 5, 22 * 3 + 5));
        // The whole drawing is counted, so cells painted beside the line are noticed too. Each
        // comparison adds 1 or 0.
        int painted = 0;
        for (int c = 0; c < 32; ++c)
            for (int r = 0; r < 32; ++r) painted += form->document().cell(c, r) == CellKind::Black;
        QCOMPARE(painted, 10);  // one a column along the longer axis, both ends
        QCOMPARE(form->document().cell(4, 1), CellKind::Black);  // y = 4 / 3 rounds to 1
        QCOMPARE(form->document().cell(5, 2), CellKind::Black);  // y = 5 / 3 rounds to 2
        const QImage window = windowPixels();
        QCOMPARE(shown(window, 22 * 4 + 5, 22 * 1 + 5), kBlack);
        // A single undo must bring back the empty drawing and leave nothing more to undo. Had each
        // cell or each move been a step of its own, something would remain.
        form->undo();
        QVERIFY(form->document() == Document());
        QVERIFY(!form->history().canUndo());
    }

    void everyToolPaintsItsKind_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("black") << 1 << kBlack;
        QTest::newRow("transparent") << 2 << kRed;
        QTest::newRow("white") << 3 << kWhite;
        QTest::newRow("inverse") << 4 << kGreen;
    }
    void everyToolPaintsItsKind() {
        QFETCH(int, tool);
        QFETCH(QColor, colour);
        // The cell first gets a different kind, so that the tool under test has something to
        // change. This matters most for the transparent tool, since an untouched cell is
        // transparent already; that row begins with black.
        selectTool(tool == 2 ? 1 : 2);
        click(at(90, 90));  // cell (4, 4)
        selectTool(tool);
        click(at(90, 90));
        // Canvas pixel 90 is the third of cell 4, which begins at 4 * 22 = 88, so the sample is
        // past the grid line and shows the cell's own colour.
        QCOMPARE(shown(windowPixels(), 90, 90), colour);
    }

    void buttonsDecideTheStroke() {
        selectTool(1);
        click(at(90, 90));
        // The cell is already black from the click before. Had the middle button erased, the check
        // that follows would see it, but painting black over black would not show.
        click(at(90, 90), Qt::MiddleButton);  // nothing
        QCOMPARE(form->document().cell(4, 4), CellKind::Black);
        click(at(90, 90), Qt::RightButton);  // an eraser
        QCOMPARE(form->document().cell(4, 4), CellKind::Transparent);
        selectTool(5);
        click(at(90, 90), Qt::RightButton);  // nothing with the hotspot tool
        // The default hotspot is {15, 15}, counted from 0, so a right click at cell (4, 4) must
        // have moved nothing.
        QCOMPARE(form->document().hotspot(), (Hotspot{15, 15}));
    }

    void hotspotTool() {
        selectTool(5);
        // 330 / 22 = 15 and 110 / 22 = 5: both are the very first pixel of a cell, so the hotspot
        // goes to column 15, row 5.
        click(at(330, 110));
        QCOMPARE(form->document().hotspot(), (Hotspot{15, 5}));
        const QImage window = windowPixels();
        // Marker pixel (1, 1) is blue; the old place, cell (16, 16), is a plain cell again.
        QCOMPARE(shown(window, 22 * 15 + 1, 22 * 5 + 1), kBlue);
        QCOMPARE(shown(window, 22 * 15 + 1, 22 * 15 + 1), kRed);
        // Moving the hotspot is a step of the history like painting, and undo puts it back.
        form->undo();
        QCOMPARE(form->document().hotspot(), (Hotspot{15, 15}));
    }

    void readoutIsEmptyOffTheDrawing() {
        auto* readout = child<QLabel>("Label6");
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(readout);
        QVERIFY(spoken);
        // 500 / 22 is 22 and a rest, 300 / 22 is 13 and a rest. Counted from 1, that is the cell
        // 23:14.
        moveFree(at(500, 300));
        QCOMPARE(readout->text(), QStringLiteral("23:14"));
        // A screen reader hears the cell too, and off the drawing what the readout is for.
        QCOMPARE(spoken->text(QAccessible::Description), QStringLiteral("23:14"));
        moveFree(at(-3, 300));
        QCOMPARE(readout->text(), QString());
        QCOMPARE(spoken->text(QAccessible::Description), readout->toolTip());
        // The pointer comes back onto the very first pixel, so the readout must fill again after
        // it was emptied, and the edge itself must count as part of the drawing.
        moveFree(at(0, 0));
        QCOMPARE(readout->text(), QStringLiteral("1:1"));
        moveFree(at(900, 10));  // over the palette side
        QCOMPARE(readout->text(), QString());
        QVERIFY(form->document() == Document());  // no button: nothing painted
    }

    // Out past the right edge, down outside the window, back in: only where the pointer's
    // line crosses the drawing is painted, nothing along the edge.
    void dragOutsideIsClipped_data() {
        QTest::addColumn<int>("size");
        for (int s : {1, 7, 8, 10, 22}) QTest::addRow("size %d", s) << s;
    }
    void dragOutsideIsClipped() {
        QFETCH(int, size);
        form->setCellSize(size);
        selectTool(1);
        // The position of a cell's middle, counted from 0. At size 1 the half is floored away in
        // at() and the cell's single pixel is hit.
        auto cell = [&](double c, double r) { return at((c + 0.5) * size, (r + 0.5) * size); };
        press(cell(20, 3));
        // 1200 logical pixels are added to the client position, more than the square's whole width
        // of 704, so the pointer is outside at each cell size in the table.
        moveHeld(cell(20, 3) + QPointF(1200, 0));  // past the right edge and the window's
        QCOMPARE(child<QLabel>("Label6")->text(), QString());
        moveHeld(cell(20, 8) + QPointF(1200, 0));  // down, outside
        moveHeld(cell(28, 8));                     // back in at row 8
        release(cell(28, 8));
        // The line out along row 3 leaves columns 20 to 31 painted, 12 cells, and the way back in
        // along row 8 leaves 28 to 31, 4 cells. The part between lies wholly outside and adds
        // nothing.
        Document expected;
        for (int c = 20; c < 32; ++c) expected.setCell(c, 3, CellKind::Black);
        for (int c = 28; c < 32; ++c) expected.setCell(c, 8, CellKind::Black);
        // Checked on its own before the whole drawing is compared. Clamping an outside position to
        // the nearest cell would paint column 31 from row 3 to row 8, and this names the cell
        // where that happens.
        for (int r = 4; r < 8; ++r)
            QVERIFY2(form->document().cell(31, r) == CellKind::Transparent,
                     qPrintable(QStringLiteral("the edge cell (32, %1) was painted").arg(r + 1)));
        QVERIFY(form->document() == expected);
        QCOMPARE(form->history().canUndo(), true);  // still one step
        form->undo();
        QVERIFY(form->document() == Document());
    }

    void pressOverThePaletteDoesNotPaint() {
        selectTool(1);
        auto* caption = child<QLabel>("Label2");
        // The label's middle is turned into a client position, as press() takes those. The event
        // thus enters through the window at the place where the label lies, beside the canvas.
        const QPointF label = QPointF(caption->mapTo(client(), caption->rect().center()));
        press(label);
        release(label);
        QVERIFY(form->document() == Document());
    }

    void disabledWindowIgnoresPointerButRefreshes() {
        // The window is disabled like this while one of its dialogs is open. Neither the palette
        // nor the canvas may react, so the tool stays 3 and the stroke paints nothing.
        form->setEnabled(false);
        QTest::mouseClick(child<QLabel>("Picture1_0"), Qt::LeftButton);
        QCOMPARE(controlNumber(), 3);
        press(at(100, 100));
        moveHeld(at(150, 100));
        release(at(150, 100));
        QVERIFY(form->document() == Document());

        // The canvas follows changes made while disabled.
        form->changeDocument(withCell(4, 4, CellKind::Black));
        // Canvas pixel 100 is inside cell 4, which covers 88 to 109.
        QCOMPARE(shown(windowPixels(), 100, 100), kBlack);

        // Shows that the click failed before because the window was disabled, and that enabling it
        // is enough to bring the palette back.
        form->setEnabled(true);
        QTest::mouseClick(child<QLabel>("Picture1_0"), Qt::LeftButton);
        QCOMPARE(controlNumber(), 1);
    }

    void aCellChangeRepaintsOnlyItsSquare() {
        if (dpr() != 1) QSKIP("the rectangle is checked in logical pixels at ratio 1");
        // Lets the paints left over from showing the window pass first, so the log holds just what
        // the change causes.
        QTest::qWait(50);
        PaintLog log(client());
        form->changeDocument(withCell(3, 5, CellKind::White));
        QTRY_VERIFY(!log.rects.isEmpty());
        // Cell (3, 5) lies at 10 + 66 = 76 and 10 + 110 = 120, 22 pixels each way. A list with
        // exactly this one rectangle rules out a second paint and a larger area. The log is read
        // before the grab on the next line, since grabbing paints the widgets as well.
        QCOMPARE(log.rects, (QList<QRect>{QRect(10 + 22 * 3, 10 + 22 * 5, 22, 22)}));
        QCOMPARE(shown(windowPixels(), 22 * 3 + 5, 22 * 5 + 5), kWhite);
    }

    void uncoveredWindowRepaints() {
        form->changeDocument(withCell(4, 4, CellKind::Black));
        // Hiding and showing makes the system ask for the whole window again, while the document
        // gives no reason to draw anything anew.
        form->hide();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The picture comes back from backbuf alone.
        QCOMPARE(shown(windowPixels(), 100, 100), kBlack);
        QCOMPARE(shown(windowPixels(), 1, 1), kRed);
    }

    void shortcuts() {
        // One black cell in the corner is followed through each transformation: (0, 0) goes to
        // (31, 0), (31, 31), (0, 31) round the edge, and (0, 30). Its place tells which command
        // ran, and in which direction.
        form->changeDocument(withCell(0, 0, CellKind::Black));
        QTest::keyClick(form.get(), Qt::Key_H, Qt::ControlModifier);  // mirror left-right
        QCOMPARE(form->document().cell(31, 0), CellKind::Black);
        QTest::keyClick(form.get(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->document().cell(31, 31), CellKind::Black);
        QTest::keyClick(form.get(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->document().cell(0, 31), CellKind::Black);  // wrapped round
        QTest::keyClick(form.get(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->document().cell(0, 30), CellKind::Black);
        QCOMPARE(shown(windowPixels(), 5, 22 * 30 + 5), kBlack);
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->document().cell(0, 31), CellKind::Black);
        QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(form->document().cell(0, 30), CellKind::Black);
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z must redo just as Ctrl+Y does, so the undo on the line before is taken back
        // and the cell is at row 30 again.
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->document().cell(0, 30), CellKind::Black);
        // Five undos for the five steps still standing: the first change, two mirrorings and two
        // shifts. The redos have put back steps and not added new ones, or the drawing would not
        // be empty here.
        for (int i = 0; i < 5; ++i) QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(form->document() == Document());
        QVERIFY(!child<QAction>("undoAction")->isEnabled());
    }

    void transformationsAreStepsAndKeepTheHotspotOnTheDrawing() {
        form->changeDocument(withCell(2, 0, CellKind::White));
        // In a 32 x 32 drawing a clockwise turn takes (c, r) to (31 - r, c). Cell (2, 0) goes to
        // (31, 2), and the hotspot from (15, 15) to (16, 15).
        child<QAction>("rotateClockwiseAction")->trigger();
        QCOMPARE(form->document().cell(31, 2), CellKind::White);
        QCOMPARE(form->document().hotspot(), (Hotspot{16, 15}));
        child<QAction>("swapBlackAndWhiteAction")->trigger();
        QCOMPARE(form->document().cell(31, 2), CellKind::Black);
        child<QAction>("clearAction")->trigger();
        // Clearing empties the cells but leaves the hotspot where the rotation put it, so the
        // expected drawing is not simply a new one.
        Document cleared;
        cleared.setHotspot({16, 15});
        QVERIFY(form->document() == cleared);
        // Two undos take back the clearing and the swap. The rotation remains, so the cell is
        // white again and still at (31, 2).
        form->undo();
        form->undo();
        QCOMPARE(form->document().cell(31, 2), CellKind::White);
    }

    // Finds the preview among all top-level windows and returns null both for none and for more
    // than one, so a doubled preview fails the tests that use this. It stands among the slots but
    // isn't run as a test, as Qt Test takes only slots that return void and have no parameters.
    PreviewWindow* previewWindow() {
        PreviewWindow* found = nullptr;
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(w)) found = p, ++count;
        return count == 1 ? found : nullptr;
    }

    void previewFollowsEveryChange() {
        QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
        PreviewWindow* preview = previewWindow();
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QVERIFY(form->isEnabled());                                   // not modal
        // The same pointer after a second Ctrl+P shows that the first window was used again.
        QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);  // raised, not doubled
        QCOMPARE(previewWindow(), preview);
        auto* table = preview->findChild<PreviewTable*>(QStringLiteral("previewTable"));
        QVERIFY(table);
        // The 1x picture over white: transparent shows white, black shows black.
        QCOMPARE(table->picture(1, 0).at(0, 0), 0xFFFFFFFFu);
        // The press alone, with no release yet, must reach the preview already. The undo further
        // down must reach it as well, so the preview has to follow the drawing and not finished
        // strokes.
        selectTool(1);
        press(at(5, 5));  // mid-stroke already
        QCOMPARE(table->picture(1, 0).at(0, 0), 0xFF000000u);
        release(at(5, 5));
        form->undo();
        QCOMPARE(table->picture(1, 0).at(0, 0), 0xFFFFFFFFu);
        // Opened drawings and hotspot moves show too; the hotspot itself is never drawn.
        form->changeDocument(withCell(31, 31, CellKind::Inverse));
        QCOMPARE(table->picture(1, 1).at(31, 31), 0xFFFFFFFFu);  // inverse over black
    }

    void f10OpensTheFirstMenu() {
        QTest::keyClick(form.get(), Qt::Key_F10);
        // The menu may open only after some turns of the event loop, so the check is repeated
        // until it holds or time runs out.
        QTRY_COMPARE(form->menuBar()->activeAction(), form->menuBar()->actions().first());
    }

    void noShortcutWhileADialogIsOpen() {
        form->changeDocument(withCell(0, 0, CellKind::Black));
        // The dialog disables the main window while it is open. The shortcuts are then tried on
        // both windows, since a key pressed in the dialog must not reach the main window's undo
        // either.
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        auto* dialog = curedit::testing::openWindow<SaveDialog>();
        QVERIFY(dialog);
        QVERIFY(!form->isEnabled());
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(dialog, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(form.get(), Qt::Key_1);
        // Had one of the undos worked, the cell would be transparent; had key 1 worked, the tool
        // would be 1.
        QCOMPARE(form->document().cell(0, 0), CellKind::Black);
        QCOMPARE(controlNumber(), 3);
    }

    void openedFileIsShownAtOnceAndCanBeTakenBack() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Document drawing;
        drawing.setCell(0, 0, CellKind::Black);
        drawing.setHotspot({0, 0});
        const QString path = dir.filePath(QStringLiteral("a.cur"));
        QVERIFY(writeCursorFile(path.toStdString(), drawing).ok());
        // Gives the window something to lose before the open, so that the undo below has a drawing
        // to bring back.
        form->changeDocument(withCell(5, 5, CellKind::Inverse));
        const Document before = form->document();

        QVERIFY(form->openFile(path));
        QCOMPARE(form->errorBox(), nullptr);
        QVERIFY(form->document() == drawing);
        const QImage window = windowPixels();
        QCOMPARE(shown(window, 22 + 5, 5), kRed);
        // Cell (1, 1) holds the marker over black: its pixel (1, 1) is blue.
        QCOMPARE(shown(window, 1, 1), kBlue);

        // Opening is one step of the history: a single undo returns the drawing from before it,
        // cells and hotspot together.
        form->undo();
        QVERIFY(form->document() == before);
        QCOMPARE(shown(windowPixels(), 22 * 5 + 5, 22 * 5 + 5), kGreen);
    }

    // Ctrl+N and an open that replace unsaved work say in the status line that «Отменить»
    // brings it back; one that replaces nothing unsaved says nothing.
    void newAndOpenOverUnsavedWorkSayThatUndoBringsItBack() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("a.cur"));
        QVERIFY(writeCursorFile(path.toStdString(), withCell(0, 0, CellKind::Black)).ok());
        auto* status = form->findChild<QStatusBar*>(QStringLiteral("statusLine"));
        QVERIFY(status);
        const QString said =
            QStringLiteral("Несохранённые изменения заменены; «Отменить» (Ctrl+Z) вернёт их");

        // Opening over an untouched empty drawing loses nothing, so no message may appear although
        // the document does change.
        QVERIFY(form->openFile(path));  // the empty start had nothing unsaved
        QCOMPARE(status->currentMessage(), QString());
        form->changeDocument(withCell(5, 5, CellKind::Inverse));
        const Document edited = form->document();
        // Besides emptying the drawing, Ctrl+N drops the file name and the unsaved mark. The undo
        // that follows must bring back all three, cells, name and mark, in one step, and take the
        // message away.
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(form->document() == Document());
        QVERIFY(form->filePath().isEmpty());
        QVERIFY(!form->isModified());
        QCOMPARE(status->currentMessage(), said);
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);  // one step
        QVERIFY(form->document() == edited);
        QCOMPARE(form->filePath(), path);
        QVERIFY(form->isModified());
        QCOMPARE(status->currentMessage(), QString());

        // The message depends on unsaved changes and not on the file being a different one, so
        // opening the same path again over changes shows it too.
        QVERIFY(form->openFile(path));  // the same file again, over the changes
        QCOMPARE(status->currentMessage(), said);
        // Cleared by hand, so that a message seen after the next Ctrl+N could not be a leftover
        // from the open.
        status->clearMessage();
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);  // nothing was unsaved
        QVERIFY(form->document() == Document());
        QCOMPARE(status->currentMessage(), QString());
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);  // already new: no step
        // If the second Ctrl+N had made a step, this one undo would take back just that and the
        // path would still be empty.
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->filePath(), path);
    }

    void convertedOpenIsMarkedAndNeverProposedOverItsOriginal() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A foreign image: a grey-and-black PNG, through the conversion rule.
        QImage image(64, 64, QImage::Format_ARGB32);
        // A dark grey that is none of the palette's colours, so the picture has to be converted.
        // It comes out as black cells.
        image.fill(QColor(40, 40, 40));
        const QString path = dir.filePath(QStringLiteral("arrow.png"));
        QVERIFY(image.save(path));
        QVERIFY(form->importImageFile(path));
        QCOMPARE(form->document().cell(5, 5), CellKind::Black);
        QVERIFY(form->isWindowModified());
        QCOMPARE(form->windowTitle(), QStringLiteral("arrow.png[*] — Редактор курсоров(ч/б)"));
        // The added ending keeps a save from being proposed under the picture's own name. After
        // the save below the name must stay as it is and not gain the ending a second time.
        QCOMPARE(form->proposedName(), QStringLiteral("arrow-чб"));
        // The notice is looked for first as a child of the window and then among the top-level
        // windows, so the test doesn't depend on whether it has a parent.
        QMessageBox* notice = form->findChild<QMessageBox*>(QStringLiteral("noticeBox"));
        if (!notice)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("noticeBox") && w->isVisible())
                    notice = qobject_cast<QMessageBox*>(w);
        QVERIFY(notice);
        QVERIFY(!notice->text().isEmpty());
        // Saved under the proposed name, it is a cursor of its own, unmarked.
        QVERIFY(form->saveFile(dir.filePath(form->proposedName() + ".cur")).ok());
        QVERIFY(!form->isWindowModified());
        QCOMPARE(form->proposedName(), QStringLiteral("arrow-чб"));
        // The picture that was imported must still be there after the cursor was saved beside it.
        QVERIFY(QFile::exists(path));
    }

    void undoAndRedoAreDisabledWithNothingToDo() {
        QAction* undoAction = child<QAction>("undoAction");
        QAction* redoAction = child<QAction>("redoAction");
        // The two actions are followed through all the states of one step: nothing to do at first,
        // undo alone after the click, redo alone after the undo.
        QVERIFY(!undoAction->isEnabled());
        QVERIFY(!redoAction->isEnabled());
        selectTool(1);
        click(at(5, 5));
        QVERIFY(undoAction->isEnabled());
        QVERIFY(!redoAction->isEnabled());
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!undoAction->isEnabled());
        QVERIFY(redoAction->isEnabled());
    }

    // A picture opened by any way in is a converted open, whether it maps back exactly (the
    // palette's colours and a hotspot entry) or goes through the conversion rule.
    void picturesOpenAsConvertedOpens_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("exactPicture");
        // Each of the three ways in is run with both kinds of picture, six rows in all, since each
        // way must lead to the same conversion and the same marks.
        for (const char* way : {"open", "drop", "import"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, palette picture").arg(way)))
                << QString::fromLatin1(way) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, converted picture").arg(way)))
                << QString::fromLatin1(way) << false;
        }
    }
    void picturesOpenAsConvertedOpens() {
        QFETCH(QString, way);
        QFETCH(bool, exactPicture);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // 256 x 256: 32 cells of 8 x 8 pixels, transparent or grey, with one black cell.
        QImage image(256, 256, QImage::Format_ARGB32);
        image.fill(exactPicture ? QColor(Qt::transparent) : QColor(90, 90, 90));
        // Pixels 16 to 23 across and 8 to 15 down are one block of 8 x 8, which is cell (2, 1)
        // counted from 0.
        for (int y = 8; y < 16; ++y)
            for (int x = 16; x < 24; ++x) image.setPixelColor(x, y, kBlack);
        // The hotspot travels in the file as a text entry, column then row. The row's other
        // picture has none, so its hotspot is not checked.
        if (exactPicture) image.setText(QStringLiteral("hotspot"), QStringLiteral("2,1"));
        const QString path = dir.filePath(QStringLiteral("big8.png"));
        QVERIFY(image.save(path));

        if (way == QLatin1String("open")) {
            QVERIFY(form->openFile(path));
        } else if (way == QLatin1String("import")) {
            QVERIFY(form->importImageFile(path));
        } else {
            // Enter and drop are sent directly to the window, in the order in which a real drag
            // delivers them. The data lives on the stack, which is enough because sendEvent()
            // returns only after the event has been handled.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            const QPoint point(300, 300);
            QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form.get(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form.get(), &drop);
        }
        QCOMPARE(curedit::testing::visibleErrorBoxes(), 0);
        QCOMPARE(form->document().cell(2, 1), CellKind::Black);
        if (exactPicture) {
            QCOMPARE(form->document().cell(0, 0), CellKind::Transparent);
            QCOMPARE(form->document().hotspot(), (Hotspot{2, 1}));
        }
        QCOMPARE(form->windowTitle(), QStringLiteral("big8.png[*] — Редактор курсоров(ч/б)"));
        // The picture itself is not a saved cursor, so the drawing counts as unsaved from the
        // moment it is opened.
        QVERIFY(form->isWindowModified());
        QCOMPARE(form->proposedName(), QStringLiteral("big8-чб"));

        // The Xcursor export proposes the name without the picture's extension.
        child<QAction>("exportXcursorAction")->trigger();
        QFileDialog* dialog = form->findChild<QFileDialog*>(QStringLiteral("fileDialog"));
        QVERIFY(dialog);
        // The export has a name of its own: the picture's without its extension and without the
        // ending that a save proposes.
        QCOMPARE(dialog->selectedFiles().value(0), dir.filePath(QStringLiteral("big8")));
        QCOMPARE(dialog->iconProvider(), curedit::translatedFileTypes());
        // Rejected, so that nothing is exported and no dialog is left over while the undo is
        // checked.
        dialog->reject();

        // Undone, the open takes the mark with it.
        form->undo();
        QVERIFY(!form->isWindowModified());
        QCOMPARE(form->windowTitle(), QStringLiteral("Редактор курсоров(ч/б)"));
    }

    // Sizes, types and dates in the file dialog's detail view are whole, however long.
    void fileDialogShowsItsDetailsWhole() {
        QTemporaryDir dir;
        // Names and sizes are chosen to stretch the columns: 1 byte, 326 bytes and over 12
        // million, a long name, and a folder. The dialog merely lists the files, so their content
        // doesn't have to be a picture.
        QVERIFY(curedit::testing::writeBytes(dir.filePath(QStringLiteral("a.png")), "x"));
        QVERIFY(curedit::testing::writeBytes(
            dir.filePath(QStringLiteral("a rather long name of a picture.png")),
            QByteArray(326, 'x')));
        QVERIFY(curedit::testing::writeBytes(dir.filePath(QStringLiteral("big.png")),
                                             QByteArray(12345678, 'x')));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("папка")));
        child<QAction>("importPngAction")->trigger();
        auto* dialog = form->findChild<QFileDialog*>(QStringLiteral("fileDialog"));
        QVERIFY(dialog && dialog->isVisible());
        // The 4 matches the entries made above, three files and one folder. The result is empty if
        // nothing is cut off, and otherwise it serves as the failure message.
        const QString cut = curedit::testing::cutDetail(dialog, dir.path(), 4);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        dialog->reject();
    }

    void aFolderThatCannotBeWrittenProposesHome() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("gone")));
        const QString path = dir.filePath(QStringLiteral("gone/left_ptr.cur"));
        QVERIFY(writeCursorFile(QFile::encodeName(path).toStdString(), Document()).ok());
        QVERIFY(form->openFile(path));
        // While the folder is there, it is the one proposed. This fixes the starting point, so
        // that the change to the home folder below is due to the removal alone.
        QCOMPARE(form->proposedFolder(), dir.filePath(QStringLiteral("gone")));
        // A folder that is gone cannot be written by anyone, root included.
        QVERIFY(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        SaveDialog* save = curedit::testing::openWindow<SaveDialog>();
        QVERIFY(save);
        QCOMPARE(save->folder(), QDir::homePath());
        // Only the folder falls back to home. The name of the opened file is still proposed.
        QCOMPARE(save->name(), QStringLiteral("left_ptr"));
        save->close();

        // Permission bits stop everyone but root.
        if (::geteuid() == 0) QSKIP("root writes whatever the permission bits say");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString locked = dir.filePath(QStringLiteral("locked/left_ptr.cur"));
        QVERIFY(writeCursorFile(QFile::encodeName(locked).toStdString(), Document()).ok());
        QVERIFY(form->openFile(locked));
        // The file is written and opened first, because after this nothing new can be created in
        // the folder. Mode 0555 still lets it be read and entered, so what is tested is writing
        // alone. The mode is set back at the end so that the temporary folder can be removed.
        QVERIFY(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("locked"))).constData(),
                        0555) == 0);
        QCOMPARE(form->proposedFolder(), QDir::homePath());
        ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("locked"))).constData(), 0755);
    }

    void xcursorExportTellsAboutInverseCells() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A drawing without inverse cells is exported first and must raise no notice, so the one
        // counted later belongs to the second export.
        QVERIFY(form->exportXcursorFile(dir.filePath(QStringLiteral("plain"))).ok());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(w->objectName() == QStringLiteral("noticeBox") && w->isVisible()));
        form->changeDocument(withCell(3, 3, CellKind::Inverse));
        QVERIFY(form->exportXcursorFile(dir.filePath(QStringLiteral("inverse"))).ok());
        int notices = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            notices += w->objectName() == QStringLiteral("noticeBox") && w->isVisible();
        QCOMPARE(notices, 1);
        // The notice is information and not a refusal: the file is written all the same.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("inverse"))).size() > 0);
    }

    void titleFollowsOpenPaintUndoAndSave() {
        const QString plain = QStringLiteral("Редактор курсоров(ч/б)");
        QCOMPARE(form->windowTitle(), plain);
        QVERIFY(!form->isWindowModified());
        form->changeDocument(withCell(1, 1, CellKind::Black));
        // Qt keeps the "[*]" in the title text and shows a mark in its place while the window is
        // modified. The tests therefore compare the title with the placeholder and ask for the
        // mark separately.
        QCOMPARE(form->windowTitle(), QStringLiteral("Без имени[*] — ") + plain);
        QVERIFY(form->isWindowModified());
        // Undoing back to the untouched drawing also takes the name «Без имени» out of the title,
        // so both follow the state and not the number of changes made.
        form->undo();
        QCOMPARE(form->windowTitle(), plain);
        QVERIFY(!form->isWindowModified());

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("стрелка.cur"));
        QVERIFY(writeCursorFile(QFile::encodeName(path).toStdString(), Document()).ok());
        QVERIFY(form->openFile(path));
        QCOMPARE(form->windowTitle(), QStringLiteral("стрелка.cur[*] — ") + plain);
        QVERIFY(!form->isWindowModified());
        form->changeDocument(withCell(2, 2, CellKind::White));
        QVERIFY(form->isWindowModified());
        form->undo();  // back to what was opened: unmarked again
        QVERIFY(!form->isWindowModified());
        // Makes the drawing differ from the opened file again, so the save has a change to write
        // and a mark to clear.
        form->redo();
        QVERIFY(form->saveFile(dir.filePath(QStringLiteral("другая.cur"))).ok());
        QCOMPARE(form->windowTitle(), QStringLiteral("другая.cur[*] — ") + plain);
        QVERIFY(!form->isWindowModified());
        // Undoing the open of «стрелка.cur» brings back the name the drawing before it had.
        form->undo();
        form->undo();
        QCOMPARE(form->filePath(), QString());
        QCOMPARE(form->proposedName(), QStringLiteral("Имя файла"));
    }

    void dropsOpenOneLocalFileAndNothingElse() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Document drawing;
        drawing.setCell(7, 7, CellKind::Inverse);
        const QString cursor = dir.filePath(QStringLiteral("d.cur"));
        QVERIFY(writeCursorFile(QFile::encodeName(cursor).toStdString(), drawing).ok());
        // A folder with a cursor's extension: it must be refused for what it is, as its name would
        // pass.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.cur")));
        // A pipe that nobody writes to would block a plain open for reading, and the window would
        // hang. The test expects a message instead.
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.cur"))).constData(),
                         0600) == 0);
        const QByteArray text("just text");
        QFile textFile(dir.filePath(QStringLiteral("text.cur")));
        QVERIFY(textFile.open(QIODevice::WriteOnly) && textFile.write(text) == text.size());
        textFile.close();

        // Sends the drop even when the drag was refused, so a refusal must hold at the drop as
        // well. Returns whether the drag was accepted.
        auto drop = [this](const QList<QUrl>& urls) {
            QMimeData data;
            data.setUrls(urls);
            const QPoint at(300, 300);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form.get(), &enter);
            QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form.get(), &event);
            return enter.isAccepted();
        };
        auto file = [&](const char* name) { return QUrl::fromLocalFile(dir.filePath(name)); };
        // Refused outright, nothing shown: several files, a folder, a remote address.
        QVERIFY(!drop({file("d.cur"), file("d.cur")}));
        QVERIFY(!drop({file("folder.cur")}));
        QVERIFY(!drop({QUrl(QStringLiteral("https://example.org/a.cur"))}));
        QVERIFY(form->document() == Document());
        QCOMPARE(curedit::testing::visibleErrorBoxes(), 0);
        // Taken, and refused by the reader with its message, the drawing unchanged.
        for (const char* name : {"fifo.cur", "text.cur", "missing.cur"}) {
            drop({file(name)});
            QCOMPARE(curedit::testing::visibleErrorBoxes(), 1);
            // Each message must name its own file, which also shows that it isn't the box of the
            // pass before.
            QVERIFY2(form->errorBox()->text().contains(dir.filePath(name)),
                     qPrintable(form->errorBox()->text()));
            form->errorBox()->close();
            // The box may go only once the event loop has run. Waiting for it lets the next pass
            // start from none, as it expects to count exactly one.
            QTRY_COMPARE(form->errorBox(), nullptr);
            QVERIFY(form->document() == Document());
        }
        QVERIFY(drop({file("d.cur")}));
        QVERIFY(form->document() == drawing);
        QCOMPARE(form->filePath(), cursor);
    }

    void exitKeepsAnUnsavedDrawingAndTheNextStartBringsItBack() {
        // Gives the test a state folder of its own, so kept drawings are neither read from nor
        // written to the user's.
        const curedit::testing::ScratchState scratch;
        QVERIFY(scratch.isValid());
        QDir state(scratch.stateHome());
        const QString kept = state.filePath(QStringLiteral("curedit/unsaved-1.cur"));
        // Nothing to keep: nothing is written.
        form->quit();
        QVERIFY(!QFile::exists(kept));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("k.cur"));
        // Saved first, so the drawing has a file of its own and the restored one must come back
        // with that path as well as with its cells.
        QVERIFY(form->saveFile(path).ok());
        const Document drawing = withCell(4, 9, CellKind::Black);
        form->changeDocument(drawing);
        // quit() is called with no event loop running, so the test goes on after it and can look
        // at what was left on disk.
        form->quit();
        QVERIFY(QFile::exists(kept));
        QCOMPARE(QFileInfo(kept).size(), 326);

        // The kept drawing is brought back by a new window, as at the next start of the program.
        // The restored drawing counts as unsaved, for its file still holds the older state.
        restart();
        form->restoreKept();
        QVERIFY(form->document() == drawing);
        QCOMPARE(form->filePath(), path);
        QVERIFY(form->isWindowModified());
        QCOMPARE(form->windowTitle(), QStringLiteral("k.cur[*] — Редактор курсоров(ч/б)"));
        bool told = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                told = told || box->text() == QStringLiteral("Восстановлен несохранённый рисунок");
        QVERIFY(told);
        // Saved, the kept drawing goes.
        QVERIFY(form->saveFile(path).ok());
        QVERIFY(!QFile::exists(kept));

        // A damaged kept drawing is set aside with a notice; the editor starts empty.
        QVERIFY(QDir().mkpath(state.filePath(QStringLiteral("curedit"))));
        QFile damaged(state.filePath(QStringLiteral("curedit/unsaved-7.cur")));
        // Six bytes that are no cursor file. The number 7 differs from the 1 used above, so the
        // restore has to find kept files whatever their number is.
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("broken") == 6);
        damaged.close();
        QFile name(state.filePath(QStringLiteral("curedit/unsaved-7.path")));
        QVERIFY(name.open(QIODevice::WriteOnly));
        name.close();
        restart();
        form->restoreKept();
        QVERIFY(form->document() == Document());
        // The damaged file is renamed and not deleted, so its bytes stay available while the next
        // start no longer takes it for a kept drawing.
        QVERIFY(QFile::exists(state.filePath(QStringLiteral("curedit/unsaved-7.cur.damaged"))));
    }

    // Hundreds of damaged kept drawings are told in one notice, not one window each.
    void manyDamagedKeptDrawingsGiveOneNotice() {
        const curedit::testing::ScratchState scratch;
        QVERIFY(scratch.isValid());
        QDir state(scratch.stateHome());
        QVERIFY(QDir().mkpath(state.filePath(QStringLiteral("curedit"))));
        for (int number = 1; number <= 500; ++number) {
            // Each QFile is closed by its destructor at the end of the pass, so the bytes are
            // written out before the new window looks for them.
            QFile damaged(state.filePath(QStringLiteral("curedit/unsaved-%1.cur").arg(number)));
            QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("broken") == 6);
        }
        restart();
        form->restoreKept();
        // Gathers the text of each visible message box, whatever its name, so a second window of
        // another kind would be counted too.
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                shown << box->text();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(
            shown[0].startsWith(QStringLiteral("Повреждено сохранённых при выходе рисунков: 500")),
            qPrintable(shown[0]));
        QVERIFY(form->document() == Document());
    }

    void failedOpenIsReportedOnce() {
        QVERIFY(!form->openFile(QStringLiteral("/nonexistent-folder/missing.cur")));
        QMessageBox* box = form->errorBox();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->objectName(), QStringLiteral("errorBox"));
        QCOMPARE(
            box->text(),
            QStringLiteral(
                "Не удалось открыть файл «/nonexistent-folder/missing.cur»: нет такого файла"));
        QVERIFY(!box->parentWidget());  // usable while the main window is disabled
        QCOMPARE(curedit::testing::visibleErrorBoxes(), 1);
        QVERIFY(form->document() == Document());
        // A failed open adds no step: there must be nothing to undo, as well as no change to the
        // drawing.
        QVERIFY(!form->history().canUndo());
        box->close();
        QTRY_COMPARE(form->errorBox(), nullptr);
    }

    void failedSaveIsReportedOnce() {
        const Status saved = form->saveFile(QStringLiteral("/nonexistent-folder/x.cur"));
        QVERIFY(!saved.ok());
        QVERIFY(form->errorBox());
        QCOMPARE(curedit::testing::visibleErrorBoxes(), 1);
        // The box shows the returned status word for word, so the caller and the user get the same
        // reason.
        QCOMPARE(form->errorBox()->text(), QString::fromStdString(saved.message()));
    }

    void saveButtonShowsTheSaveDialog() {
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        SaveDialog* dialog = curedit::testing::openWindow<SaveDialog>();
        QVERIFY(dialog);
        QVERIFY(!form->isEnabled());
        QVERIFY(dialog->isEnabled());
        // The dialog has no parent, so disabling the main window doesn't disable it along with the
        // rest.
        QVERIFY(!dialog->parentWidget());
    }

    // The window's dialogs go with it at once, before its own parts do: a dialog closing later
    // would tell a window half destroyed that it went.
    void dialogsGoWithTheWindowAtOnce() {
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        // QPointer turns null when the dialog is destroyed, so it can be asked about afterwards
        // without touching freed memory.
        const QPointer<SaveDialog> dialog = curedit::testing::openWindow<SaveDialog>();
        QVERIFY(dialog);
        // No event loop runs between this and the check, so a dialog that was merely scheduled for
        // deletion would still be there and fail the test.
        form.reset();
        QVERIFY(dialog.isNull());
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
        // Entered before restart(), because the window takes its starting folder from the
        // process's current one when it is built.
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        restart();
        Document drawing;
        drawing.setCell(0, 0, CellKind::Black);
        drawing.setHotspot({3, 15});
        form->changeDocument(drawing);
        // Encoded directly from the drawing, so the comparison below shows that the way through
        // the dialog writes exactly what the encoder gives.
        const CursorBytes expected = encodeCursor(drawing);
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        QPointer<SaveDialog> dialog = openWindow<SaveDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->folder(), folder.path());
        QCOMPARE(dialog->name(), QStringLiteral("Имя файла"));
        QVERIFY(clickButton(dialog, "Command1"));  // «Принять»
        QCOMPARE(fileBytes(folder.filePath("Имя файла.cur")),
                 QByteArray(reinterpret_cast<const char*>(expected.data()), expected.size()));
        QCOMPARE(form->errorBox(), nullptr);
        // After a successful save the dialog may be hidden and still waiting to be deleted, or be
        // gone already, so both count as closed.
        QVERIFY(!dialog || !dialog->isVisible());
        QVERIFY(form->isEnabled());
        // Saved: the title names the file, unmarked, and the next save proposes it again.
        QCOMPARE(form->windowTitle(), QStringLiteral("Имя файла.cur[*] — Редактор курсоров(ч/б)"));
        QVERIFY(!form->isWindowModified());
        QCOMPARE(form->proposedName(), QStringLiteral("Имя файла"));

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
        // Waits until the cancelled dialog is deleted, so that the next openWindow() can't return
        // the old one.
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
        // Choosing a folder changes what the dialogs propose and not the current folder of the
        // process.
        QCOMPARE(QDir::currentPath(), folder.path());
    }

    void failedSaveKeepsTheDialogOpenWithTheName() {
        using namespace curedit::testing;
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        restart();
        // A folder under the name the save will use, which makes writing the file fail for any
        // user, root included.
        QVERIFY(QDir(folder.path()).mkdir("taken.cur"));
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        QPointer<SaveDialog> dialog = openWindow<SaveDialog>();
        QVERIFY(dialog);
        typeText(control<QLineEdit>(dialog, "Text1"), "taken");
        QVERIFY(clickButton(dialog, "Command1"));
        QCOMPARE(visibleErrorBoxes(), 1);
        QVERIFY(form->errorBox()->text().contains(folder.filePath("taken.cur")));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->name(), QStringLiteral("taken"));
        QVERIFY(!form->isEnabled());

        form->errorBox()->close();
        // Selecting all makes the typed text replace the old name. Otherwise "free" would be added
        // to "taken".
        control<QLineEdit>(dialog, "Text1")->selectAll();
        typeText(control<QLineEdit>(dialog, "Text1"), "free");
        // The same dialog is used for the second try, without reopening it. It closes, and the
        // main window is enabled again, only now that the save has worked.
        QVERIFY(clickButton(dialog, "Command1"));
        QCOMPARE(fileBytes(folder.filePath("free.cur")).size(), 326);
        // The message named the folder as well as the file.
        QVERIFY(!form->isWindowModified());
        QVERIFY(!dialog || !dialog->isVisible());
        QVERIFY(form->isEnabled());
    }

    void openThroughTheDialogLoadsAndShowsTheDrawing() {
        using namespace curedit::testing;
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        restart();
        QVERIFY(QDir(folder.path()).mkdir("x"));
        Document drawing;
        drawing.setCell(0, 0, CellKind::Black);
        drawing.setHotspot({0, 0});
        // Put in a subfolder, so the dialog has to change folders and the later save must propose
        // the file's folder and not the one the program started in.
        QVERIFY(writeCursorFile(folder.filePath("x/inx.cur").toStdString(), drawing).ok());
        QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        QPointer<OpenDialog> dialog = openWindow<OpenDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->folder(), folder.path());
        dialog->showFolder(folder.filePath("x"));
        auto* file1 = control<QListWidget>(dialog, "File1");
        const QList<QListWidgetItem*> items = file1->findItems("inx.cur", Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        file1->setCurrentItem(items.first());
        // Return in the file list opens the current file, without a click on the dialog's button.
        QTest::keyClick(file1, Qt::Key_Return);
        QVERIFY(!dialog || !dialog->isVisible());
        QVERIFY(form->isEnabled());
        QCOMPARE(form->errorBox(), nullptr);
        QVERIFY(form->document() == drawing);
        // Shown at once: cell (1, 1) holds the marker over black, its pixel (1, 1) is blue.
        QCOMPARE(shown(windowPixels(), 1, 1), kBlue);
        // The title names the file; the save dialog proposes its folder and name.
        QCOMPARE(form->windowTitle(), QStringLiteral("inx.cur[*] — Редактор курсоров(ч/б)"));
        QVERIFY(!form->isWindowModified());
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        SaveDialog* save = openWindow<SaveDialog>();
        QVERIFY(save);
        QCOMPARE(save->folder(), folder.filePath("x"));
        QCOMPARE(save->name(), QStringLiteral("inx"));
    }

    void savedDrawingOpensUnchanged() {
        using namespace curedit::testing;
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        restart();
        // Saves through the dialog, confirming with Return in the name field. A failed check
        // inside leaves just the lambda, so the test itself goes on.
        const auto saveAs = [this](const QString& name) {
            QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
            SaveDialog* dialog = openWindow<SaveDialog>();
            QVERIFY(dialog);
            typeText(control<QLineEdit>(dialog, "Text1"), name);
            QTest::keyClick(control<QLineEdit>(dialog, "Text1"), Qt::Key_Return);
        };
        // Two opposite corners, a cell in the middle and a hotspot that is not symmetrical, with
        // one cell of each of the three painted kinds. Mirrored, turned or swapped cells would
        // show when the file is read back.
        Document painted;
        painted.setCell(0, 31, CellKind::White);
        painted.setCell(31, 0, CellKind::Black);
        painted.setCell(4, 6, CellKind::Inverse);
        painted.setHotspot({3, 20});
        form->changeDocument(painted);
        saveAs("painted");
        const QByteArray saved = fileBytes(folder.filePath("painted.cur"));
        QCOMPARE(saved.size(), 326);

        // Painted over, then opened again.
        form->changeDocument(Document());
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
        QVERIFY(form->document() == painted);

        // Saving it again gives the same bytes.
        saveAs("again");
        // Equal bytes show more than equal drawings do: neither the earlier file nor the new name
        // leaves a trace in what is written.
        QCOMPARE(fileBytes(folder.filePath("again.cur")), saved);
    }

    void refusedOpenThroughTheDialogKeepsTheDrawing() {
        using namespace curedit::testing;
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        restart();
        form->changeDocument(withCell(0, 0, CellKind::Black));
        const Document before = form->document();
        // Ten bytes of value 1 under a cursor's name: the list shows the file, and it is the
        // reader that refuses it.
        QVERIFY(writeBytes(folder.filePath("x.cur"), QByteArray(10, '\1')));
        QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        OpenDialog* dialog = openWindow<OpenDialog>();
        QVERIFY(dialog);
        auto* file1 = control<QListWidget>(dialog, "File1");
        // The folder holds this one file, so the first row is the right one.
        file1->setCurrentRow(0);
        QVERIFY(clickButton(dialog, "Command1"));
        QCOMPARE(visibleErrorBoxes(), 1);
        QVERIFY(form->errorBox()->text().contains(folder.filePath("x.cur")));
        QVERIFY(form->document() == before);
    }

    void exitButtonEndsTheProgram() {
        // The click is queued and runs once exec() has started, since ending the event loop before
        // it runs would have no effect on it.
        QTimer::singleShot(
            0, this, [this] { QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton); });
        // Turns a button that doesn't end the program into a failure after 5 seconds instead of a
        // hang: the loop then returns 1 and not 0.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void closeButtonEndsTheProgram() {
        // Closing the window must end the event loop with 0, as the exit button does, with the
        // same time limit as a guard.
        QTimer::singleShot(0, this, [this] { form->close(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

// Supplies main(), with the QApplication that the widgets need, and runs the slots above. The
// generated file included after it is needed because a class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
