// The preview window against real pointer events through the window system layer. Positions
// and pictures are in device pixels, so the same tests hold at any scale factor (CTest runs
// them at 1, 2 and 1.5).

#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "ui/previewwindow.h"
#include "ui/qttranslations.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;

namespace {

// Puts a preview window, child of a plain main window, through real pointer events and compares
// what it paints, device pixel by device pixel, with the bitmaps it composed. A typical test sets
// a document, sends moves or clicks through pointer(), grabs the widget with pixels() and checks
// the result with areaDifferences(). The repaint tests let earlier paints finish, attach a
// PaintRecorder, make one change and then check that nothing beyond the expected region was
// painted. Window placement is checked apart from this, from a table of rectangles. init() builds
// a new pair of windows for each test and cleanup() deletes them, so no document or pointer state
// in a window carries over.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kMarkRed = 0xFFFF0000u;

// Collects the regions a widget is asked to paint.
class PaintRecorder : public QObject {
  public:
    // Recording starts here, so paints still pending must be flushed first or they count as well.
    // Qt drops the filter when the recorder is destroyed.
    explicit PaintRecorder(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) {
            // The region is in the widget's logical coordinates, which is why expected device
            // rectangles go through logical() before they are compared. Several paints add up to
            // one region.
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        // False passes the event on; true would swallow it and the widget would never paint.
        return false;
    }

  private:
    QWidget* widget_;
};

// A drawing with one black cell, at its hotspot, and the rest transparent.
Document hotspotOnly(Hotspot hotspot) {
    // The hotspot's cell lands on the pointer's own pixel, so over the area this drawing is
    // expected as one black pixel exactly where the pointer is, whichever hotspot is chosen.
    Document d;
    d.setHotspot(hotspot);
    d.setCell(hotspot.x, hotspot.y, CellKind::Black);
    return d;
}

QString rectText(QRect r) {
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class TestPreview : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QWidget> mainWindow;
    // Deleted together with mainWindow, so it dangles from cleanup() until the next init().
    PreviewWindow* preview = nullptr;  // a child of mainWindow

    PreviewTable* table() {
        return curedit::testing::control<PreviewTable>(preview, "previewTable");
    }
    TryOnWidget* tryOn() { return curedit::testing::control<TryOnWidget>(preview, "tryOn"); }
    qreal dpr() { return preview->devicePixelRatioF(); }

    // A widget's pixels as painted, in device pixels.
    static QImage pixels(QWidget* widget) {
        // grab() renders at the widget's device pixel ratio, so image coordinates are device
        // pixels. RGB32 makes every pixel read back with alpha 0xFF, as in kBlack and kMarkRed.
        // Grabbing also sends the widget a full paint event, so a PaintRecorder has to be
        // evaluated before this is called.
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A pointer event as the window system delivers it, at the middle of a device pixel of
    // widget (a part of the preview window).
    void pointer(QEvent::Type type, QWidget* widget, QPoint device, Qt::MouseButtons buttons,
                 Qt::MouseButton button = Qt::NoButton) {
        static ulong timestamp = 0;
        timestamp += 10000;  // far apart, so no press is taken for a double click
        // The half keeps the division from rounding into a neighbouring pixel: at ratio 2, device
        // pixel 41 becomes 41.5 / 2 = 20.75, which scales back to 41.5, still inside pixel 41. The
        // offset of the widget is added because the event goes to the window, not to the widget.
        const QPointF local = QPointF(widget->mapTo(preview, QPoint(0, 0))) +
                              (QPointF(device) + QPointF(0.5, 0.5)) / dpr();
        const QPointF global = QPointF(preview->mapToGlobal(QPoint(0, 0))) + local;
        // Entering the event below QWidget leaves it to Qt to find the receiving widget, to send
        // enter and leave events and to keep the mouse grab, all of which the tests rely on.
        qt_handleMouseEvent(preview->windowHandle(), local, global, buttons, button, type,
                            Qt::NoModifier, timestamp);
        // The event may be queued; handling it here means callers see its effects on return.
        // Paints it causes may run here too, so a recorder has to exist before the move it
        // observes.
        QCoreApplication::processEvents();
    }
    // The position is a plain offset from the widget's corner and may lie outside it, even at
    // negative coordinates.
    void moveTo(QWidget* widget, QPoint device, Qt::MouseButtons held = Qt::NoButton) {
        pointer(QEvent::MouseMove, widget, device, held);
    }
    // The buttons argument is the state after the event: left is down after a press and nothing is
    // down after a release, while the button that changed is the left one in both.
    void press(QPoint device) {
        pointer(QEvent::MouseButtonPress, tryOn(), device, Qt::LeftButton, Qt::LeftButton);
    }
    void release(QPoint device) {
        pointer(QEvent::MouseButtonRelease, tryOn(), device, Qt::NoButton, Qt::LeftButton);
    }

    // The attribute is checked first because cursor() on a widget without a cursor of its own
    // answers with the one inherited from its parent.
    bool systemPointerHidden() {
        return tryOn()->testAttribute(Qt::WA_SetCursor) &&
               tryOn()->cursor().shape() == Qt::BlankCursor;
    }

    // The try-on area shows its background everywhere but at the listed pixels, which have
    // the listed colours.
    static QString areaDifferences(const QImage& shown, const Bitmap& background,
                                   const QList<QPair<QPoint, QRgb>>& expected) {
        // Stops at the first wrong pixel, row by row, and returns an empty string when there is
        // none. The loops run over the background's size, so the grabbed picture must be at least
        // that large.
        for (int y = 0; y < background.height; ++y)
            for (int x = 0; x < background.width; ++x) {
                QRgb want = background.at(x, y);
                // Where a pixel is listed twice, the later colour counts.
                for (const auto& [at, colour] : expected)
                    if (at == QPoint(x, y)) want = colour;
                if (shown.pixel(x, y) != want)
                    return QStringLiteral("(%1, %2) is %3, want %4")
                        .arg(x)
                        .arg(y)
                        .arg(shown.pixel(x, y), 8, 16)
                        .arg(want, 8, 16);
            }
        return {};
    }

    // The logical rectangle covering those device pixels of a widget.
    QRect logical(QRect device) {
        // Rounds outwards, since a widget is updated in whole logical pixels. At ratio 1.5, device
        // pixel 52 spans 34.67 to 35.33 and so becomes the two logical pixels 34 and 35.
        return QRectF(device.x() / dpr(), device.y() / dpr(), device.width() / dpr(),
                      device.height() / dpr())
            .toAlignedRect();
    }

    // Waits until the widget has painted what was asked of it.
    static void painted(const PaintRecorder& recorder) { QTRY_VERIFY(recorder.paints > 0); }

  private slots:
    // Qt Test calls this before each test and each data row, and skips the test if it fails. The
    // main window has to be on screen first, because the preview takes its own place from the main
    // window's frame.
    void init() {
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setGeometry(40, 40, 300, 200);
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
        preview = new PreviewWindow(mainWindow.get());
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
    }
    void cleanup() {
        // Deletes the preview too, as a child of the main window.
        mainWindow.reset();
        curedit::testing::deleteWindowsBut(nullptr);
    }

    void placement_data() {
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QSize>("previewFrame");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        // The edges in the rows are x + width, one past QRect::right(): a main window at 100 with
        // width 400 leaves 500 as the first free column.
        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("right of the main window")
            << QRect(100, 100, 400, 300) << QSize(300, 200) << screen << QPoint(500, 100);
        // 100 + 880 = 980, and 980 + 300 = 1280 is just the screen's width: an exact fit still
        // counts as room.
        QTest::newRow("right, touching the screen's edge")
            << QRect(100, 100, 880, 300) << QSize(300, 200) << screen << QPoint(980, 100);
        // On the right it would end at 1200 + 300 = 1500, past 1280, so it goes to 800 - 300 =
        // 500.
        QTest::newRow("left when the right has no room")
            << QRect(800, 100, 400, 300) << QSize(300, 200) << screen << QPoint(500, 100);
        QTest::newRow("left, touching the screen's edge")
            << QRect(300, 100, 900, 300) << QSize(300, 200) << screen << QPoint(0, 100);
        // Right would end at 1500 and left would start at -200. The preview then covers the main
        // window with the right edges aligned: 1100 - 400 = 700.
        QTest::newRow("over the right edge when neither side has room")
            << QRect(200, 50, 900, 600) << QSize(400, 300) << screen << QPoint(700, 50);
        // Aligned right edges would give 1400 - 400 = 1000, which still sticks out, so it is held
        // at 1280 - 400 = 880.
        QTest::newRow("over the right edge, kept on the screen")
            << QRect(-100, 0, 1500, 600) << QSize(400, 300) << screen << QPoint(880, 0);
        // The main window ends at -100, so the place to its right would begin off the screen.
        // Aligning gives -500, which is held at 0.
        QTest::newRow("over, the main window's right beyond the screen's left")
            << QRect(-1500, 0, 1400, 600) << QSize(400, 300) << screen << QPoint(0, 0);
        // The top follows the main window's until the bottom would leave the screen: 900 + 200
        // exceeds 1024, so the top becomes 824.
        QTest::newRow("main window low: moved up onto the screen")
            << QRect(100, 900, 400, 300) << QSize(300, 200) << screen << QPoint(500, 824);
        QTest::newRow("main window above the screen: moved down")
            << QRect(100, -50, 400, 300) << QSize(300, 200) << screen << QPoint(500, 0);
        // This screen begins at (1280, 24), so limits taken from the origin or from the bare width
        // would give a wrong answer here.
        QTest::newRow("a second screen to the right")
            << QRect(1400, 100, 600, 400) << QSize(500, 300) << QRect(1280, 24, 1920, 1056)
            << QPoint(2000, 100);
        QTest::newRow("main window partly off the screen's left")
            << QRect(-300, 100, 400, 300) << QSize(300, 200) << screen << QPoint(100, 100);
    }
    void placement() {
        QFETCH(QRect, mainFrame);
        QFETCH(QSize, previewFrame);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        const QPoint at = previewPlacement(mainFrame, previewFrame, screen);
        QCOMPARE(at, expected);
        QVERIFY2(screen.contains(QRect(at, previewFrame)), "wholly on the screen");
    }

    void isATopLevelWindowThatLeavesTheMainWindowUsable() {
        // A QWidget with a parent is normally embedded in it. The preview has to be a window of
        // its own while the parent still owns it.
        QVERIFY(preview->isWindow());
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->windowTitle(), QStringLiteral("Просмотр"));
        QCOMPARE(preview->windowModality(), Qt::NonModal);
        QVERIFY(mainWindow->isEnabled());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void placesItselfWhenFirstShown() {
        // Frames are used throughout, title bar and borders included; otherwise the decorations of
        // the two windows could overlap.
        const QPoint expected =
            previewPlacement(mainWindow->frameGeometry(), preview->frameGeometry().size(),
                             mainWindow->screen()->availableGeometry());
        QCOMPARE(preview->frameGeometry().topLeft(), expected);
        // Shown again it stays where the user left it.
        preview->hide();
        // The odd offset is a place that automatic placement would not give, so a second placement
        // on show would be noticed.
        preview->move(expected + QPoint(5, 7));
        preview->show();
        QCOMPARE(preview->pos(), expected + QPoint(5, 7));
    }

    void closesWithTheMainWindow() {
        // close() hides the main window without deleting it, so the preview can still be asked.
        mainWindow->close();
        QVERIFY(!preview->isVisible());
    }

    void picturesAreCellsOfDevicePixels() {
        // A black cell at (column 5, row 9) and an inverse one at (20, 30), the rest transparent:
        // over white, the picture at scale n shows exactly two n x n black squares there.
        Document document;
        // Column and row differ in both cells, so a picture with its axes swapped fails.
        document.setCell(5, 9, CellKind::Black);
        document.setCell(20, 30, CellKind::Inverse);
        preview->setDocument(document);
        const QImage shown = pixels(table());
        for (int scale = 1; scale <= PreviewTable::kScales; ++scale) {
            const QRect white = table()->pictureRect(scale, 0);
            QCOMPARE(white.size(), QSize(32 * scale, 32 * scale));
            int black = 0;
            for (int y = 0; y < white.height(); ++y)
                for (int x = 0; x < white.width(); ++x) {
                    const QRgb colour = shown.pixel(white.topLeft() + QPoint(x, y));
                    // The ranges are half open: at scale 3 the black cell covers columns 15 to 17
                    // and rows 27 to 29.
                    const bool inSquare =
                        x >= 5 * scale && x < 6 * scale && y >= 9 * scale && y < 10 * scale;
                    const bool inverse =
                        x >= 20 * scale && x < 21 * scale && y >= 30 * scale && y < 31 * scale;
                    if (colour == kBlack) ++black;
                    QVERIFY2(
                        colour == (inSquare || inverse ? kBlack : 0xFFFFFFFFu),
                        qPrintable(QStringLiteral("%1x at (%2, %3)").arg(scale).arg(x).arg(y)));
                }
            QCOMPARE(black, 2 * scale * scale);

            // Every picture is shown pixel for pixel as composed, at its own place.
            for (int index = 0; index < kPreviewBackgrounds; ++index) {
                // Read back from the screen at its device rectangle, so any smoothing or shift by
                // a fractional scale factor shows up as a difference.
                const QRect at = table()->pictureRect(scale, index);
                const Bitmap& picture = table()->picture(scale, index);
                for (int y = 0; y < picture.height; ++y)
                    for (int x = 0; x < picture.width; ++x)
                        if (shown.pixel(at.topLeft() + QPoint(x, y)) != picture.at(x, y))
                            QFAIL(qPrintable(QStringLiteral("%1x, background %2, (%3, %4)")
                                                 .arg(scale)
                                                 .arg(index)
                                                 .arg(x)
                                                 .arg(y)));
            }
        }
        // The pictures do not overlap and lie within the table.
        QRegion covered;
        for (int scale = 1; scale <= PreviewTable::kScales; ++scale)
            for (int index = 0; index < kPreviewBackgrounds; ++index) {
                const QRect at = table()->pictureRect(scale, index);
                // Tested before the rectangle is added, or each would overlap itself.
                QVERIFY(!covered.intersects(at));
                QVERIFY(shown.rect().contains(at));
                covered += at;
            }
    }

    // Where the window's pixels are larger than the screen's, the 1× pictures look small for
    // it: the caption says they count the screen's pixels, and it is shown whole.
    void theCaptionSaysWhichPixelsItCounts() {
        auto* caption = preview->findChild<QLabel*>(QStringLiteral("actualSizeCaption"));
        QVERIFY(caption);
        QCOMPARE(caption->text(),
                 dpr() == 1 ? QStringLiteral("В натуральную величину")
                            : QStringLiteral(
                                  "В натуральную величину: 1× — точка рисунка на точку экрана"));
        // A label narrower than its size hint would cut the text off.
        QVERIFY(caption->width() >= caption->sizeHint().width());
        QVERIFY(preview->rect().contains(QRect(caption->pos(), caption->size())));
    }

    void aChangeRepaintsOnlyTheChangedCells() {
        Document document;
        preview->setDocument(document);
        // Gets the first full paint out of the way; recorded, it would look like a repaint of
        // everything.
        QApplication::processEvents();
        PaintRecorder recorder(table());
        document.setCell(17, 3, CellKind::Inverse);
        preview->setDocument(document);
        // Updates are painted later from the event loop. Checked too early, the recorded region
        // would be empty and the test would pass without having seen anything.
        painted(recorder);

        QRegion changed;
        // One cell changes in every picture, so the allowed region is many small squares: at scale
        // 3, a 3 x 3 square at offset (51, 9).
        for (int scale = 1; scale <= PreviewTable::kScales; ++scale)
            for (int index = 0; index < kPreviewBackgrounds; ++index)
                changed += logical(QRect(
                    table()->pictureRect(scale, index).topLeft() + QPoint(17 * scale, 3 * scale),
                    QSize(scale, scale)));
        QVERIFY2((recorder.painted - changed).isEmpty(),
                 qPrintable(rectText((recorder.painted - changed).boundingRect()) +
                            " painted beyond the changed cell"));

        // The change is on screen: inverse over black is white, over white black.
        const QImage shown = pixels(table());
        // At scale 3, (51, 9) is the first pixel of the changed cell; at scale 2, where the cell
        // starts at (34, 6), the pixel (35, 7) is its last. Both ends of the square are thus
        // covered.
        QCOMPARE(shown.pixel(table()->pictureRect(3, 0).topLeft() + QPoint(51, 9)), kBlack);
        QCOMPARE(shown.pixel(table()->pictureRect(2, 1).topLeft() + QPoint(35, 7)), 0xFFFFFFFFu);
    }

    void theDrawingFollowsThePointerInPlaceOfTheSystemPointer() {
        preview->setDocument(hotspotOnly({4, 6}));
        const Bitmap& background = tryOn()->area().background();
        QVERIFY(!systemPointerHidden());

        // The first two are neighbours, so a trace left behind shows at once. The corners and
        // (300, 3) push parts of the 32 x 32 drawing over the edge: with hotspot (4, 6), at (0, 0)
        // it starts at (-4, -6).
        const QList<QPoint> places = {
            {40, 50}, {41, 50}, {0, 0}, {background.width - 1, background.height - 1}, {300, 3}};
        for (const QPoint& at : places) {
            moveTo(tryOn(), at);
            QVERIFY2(systemPointerHidden(),
                     qPrintable(QStringLiteral("at %1, %2").arg(at.x()).arg(at.y())));
            const QString differences =
                areaDifferences(pixels(tryOn()), background, {{at, kBlack}});
            // The whole area is compared, so this also shows that the drawing was erased from the
            // previous place.
            QVERIFY2(differences.isEmpty(), qPrintable(differences));
        }

        // Over the table, outside the area: the system pointer is back and the drawing gone.
        moveTo(table(), QPoint(3, 3));
        QVERIFY(!systemPointerHidden());
        const QString differences = areaDifferences(pixels(tryOn()), background, {});
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    void whereTheDrawingIsThePointerOnlyItsInverseCellsAreDrawnUnderIt() {
        // Here the drawing is drawn in the area, and nothing says otherwise.
        QVERIFY(!tryOn()->drawingIsPointer());
        QVERIFY(!curedit::testing::control<QLabel>(preview, "inverseNote")->isVisible());

        tryOn()->setDrawingIsPointer(true);
        // Three cells side by side in row 6, one of each kind: black at the hotspot, then white,
        // then inverse.
        Document document = hotspotOnly({4, 6});
        document.setCell(5, 6, CellKind::White);
        document.setCell(6, 6, CellKind::Inverse);
        preview->setDocument(document);
        const Bitmap& background = tryOn()->area().background();
        const QPoint at(40, 50);
        moveTo(tryOn(), at);

        // The pointer is the black and white cells, one to a device pixel.
        QVERIFY(tryOn()->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(tryOn()->cursor().shape(), Qt::BitmapCursor);
        const QImage image =
            tryOn()->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The inverse cell at (6, 6) has to be transparent here like the empty ones,
                // because a pixmap cursor cannot invert what lies beneath it and the area draws
                // that cell instead.
                const QRgb want = QPoint(x, y) == QPoint(4, 6)   ? kBlack
                                  : QPoint(x, y) == QPoint(5, 6) ? 0xFFFFFFFFu
                                                                 : 0u;
                QVERIFY2(image.pixel(x, y) == want,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        // The inverse cell alone is drawn, as the preview draws it: the background inverted.
        const QPoint inverse = at + QPoint(2, 0);
        // Column 6 is two to the right of the hotspot, so the cell is at (42, 50). The exclusive
        // or flips the colour bits and the or keeps the pixel opaque: white 0xFFFFFFFF becomes
        // 0xFF000000.
        QString differences = areaDifferences(
            pixels(tryOn()), background,
            {{inverse, 0xFF000000u | (background.at(inverse.x(), inverse.y()) ^ 0xFFFFFFu)}});
        QVERIFY2(differences.isEmpty(), qPrintable(differences));

        // A change while it is over the area is the pointer at once.
        document.setCell(0, 0, CellKind::Black);
        preview->setDocument(document);
        // No pointer event comes between the change and this check, so the cursor has to be
        // replaced by setDocument() itself.
        QCOMPARE(tryOn()->cursor().pixmap().toImage().pixel(0, 0), kBlack);

        moveTo(table(), QPoint(3, 3));
        // The cursor must be unset, not merely exchanged for an arrow.
        QVERIFY(!tryOn()->testAttribute(Qt::WA_SetCursor));
        differences = areaDifferences(pixels(tryOn()), background, {});
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    void aHeldButtonOutsideTheAreaBringsThePointerBack() {
        preview->setDocument(hotspotOnly({0, 0}));
        // The press makes the area Qt's mouse grabber until the release.
        press(QPoint(10, 10));
        QVERIFY(systemPointerHidden());
        // Held, the moves still come to the area from beyond it.
        moveTo(tryOn(), QPoint(-4, 10), Qt::LeftButton);
        QVERIFY(!systemPointerHidden());
        moveTo(tryOn(), QPoint(12, 10), Qt::LeftButton);
        QVERIFY(systemPointerHidden());
        // Ends the grab before the window is deleted.
        release(QPoint(12, 10));
    }

    void aClickLeavesAMarkUntilTheNextClick() {
        preview->setDocument(hotspotOnly({0, 0}));
        const Bitmap& background = tryOn()->area().background();
        press(QPoint(100, 60));
        release(QPoint(100, 60));
        moveTo(table(), QPoint(3, 3));  // the pointer leaves; the mark stays
        QImage shown = pixels(tryOn());
        // Read once the pointer has left, so no drawing lies over the mark. The points sample its
        // outline: red at its tip, 3 to the left and 6 down, and background at 7 down and just
        // right of the tip.
        QCOMPARE(shown.pixel(100, 60), kMarkRed);
        QCOMPARE(shown.pixel(97, 60), kMarkRed);
        QCOMPARE(shown.pixel(100, 66), kMarkRed);
        QCOMPARE(shown.pixel(100, 67), background.at(100, 67));
        QCOMPARE(shown.pixel(101, 60), background.at(101, 60));
        QCOMPARE(shown.pixel(102, 62), background.at(102, 62));

        press(QPoint(200, 20));
        release(QPoint(200, 20));
        shown = pixels(tryOn());
        QCOMPARE(shown.pixel(100, 60), background.at(100, 60));
        // The pointer is still here with the drawing's black cell on this very pixel, so red means
        // that the mark is painted above the drawing.
        QCOMPARE(shown.pixel(200, 20), kMarkRed);
    }

    void aMoveRepaintsOnlyTheOldAndTheNewPlace() {
        preview->setDocument(hotspotOnly({15, 15}));
        moveTo(tryOn(), QPoint(100, 60));
        QApplication::processEvents();
        PaintRecorder recorder(tryOn());
        moveTo(tryOn(), QPoint(140, 70));
        painted(recorder);
        // The drawing begins 15 pixels left of and above the pointer, at (85, 45) and then at
        // (125, 55). The first ends before column 117, so a gap remains between the two, and
        // repainting their common bounding box would fail.
        const QRegion places = QRegion(logical(QRect(100 - 15, 60 - 15, 32, 32))) +
                               logical(QRect(140 - 15, 70 - 15, 32, 32));
        QVERIFY2((recorder.painted - places).isEmpty(),
                 qPrintable(rectText((recorder.painted - places).boundingRect()) +
                            " painted beyond the two places"));
    }

    void aChangeShowsUnderThePointerAtOnce() {
        Document document = hotspotOnly({4, 6});
        preview->setDocument(document);
        moveTo(tryOn(), QPoint(50, 50));
        QApplication::processEvents();
        PaintRecorder recorder(tryOn());
        document.setCell(5, 6, CellKind::White);    // the cell right of the hotspot, over white
        document.setCell(4, 7, CellKind::Inverse);  // the one below it
        preview->setDocument(document);
        painted(recorder);
        // The changed cells fall on (51, 50) and (50, 51); the 2 x 2 square is the smallest
        // rectangle holding both.
        QVERIFY2((recorder.painted - logical(QRect(50, 50, 2, 2))).isEmpty(),
                 qPrintable(rectText(recorder.painted.boundingRect())));
        // The white cell is not listed because it cannot be told from the white background there;
        // the inverse one turns black.
        const QString differences = areaDifferences(pixels(tryOn()), tryOn()->area().background(),
                                                    {{{50, 50}, kBlack}, {{50, 51}, kBlack}});
        QVERIFY2(differences.isEmpty(), qPrintable(differences));

        // A moved hotspot moves the drawing under the pointer.
        document.setHotspot({5, 6});
        preview->setDocument(document);
        const QString moved = areaDifferences(pixels(tryOn()), tryOn()->area().background(),
                                              {{{49, 50}, kBlack}, {{49, 51}, kBlack}});
        QVERIFY2(moved.isEmpty(), qPrintable(moved));
    }

    // The line of text behind the drawing is in the language spoken now, in a window that was
    // open when the language changed as in one made after.
    void theTextBehindTheDrawingFollowsTheLanguage() {
        constexpr int text = kPreviewBackgrounds - 1;
        const Document document = hotspotOnly({4, 6});
        preview->setDocument(document);
        moveTo(tryOn(), QPoint(250, 50));  // on the text's strip
        QApplication::processEvents();
        // Copies, since the pictures in the open window are composed anew when the language
        // changes.
        QList<Bitmap> russian;
        for (int scale = 1; scale <= PreviewTable::kScales; ++scale)
            russian << table()->picture(scale, text);
        const Bitmap grey = table()->picture(1, 2);
        const Bitmap russianArea = tryOn()->area().picture();

        QVERIFY(useLanguage(Language::English));
        // Lets queued language change events reach the open windows before their pictures are
        // read.
        QApplication::processEvents();
        // Made after the switch and never shown, it serves as the reference for what the older
        // window should now hold.
        PreviewWindow english(nullptr);
        english.setDocument(document);
        const auto* englishTable =
            curedit::testing::control<PreviewTable>(&english, "previewTable");
        for (int scale = 1; scale <= PreviewTable::kScales; ++scale) {
            // Scales count from 1, the list from 0.
            QVERIFY2(table()->picture(scale, text).pixels != russian[scale - 1].pixels,
                     qPrintable(QStringLiteral("scale %1 is still Russian").arg(scale)));
            QVERIFY(table()->picture(scale, text).pixels ==
                    englishTable->picture(scale, text).pixels);
        }
        // Background 2 has no text, so its picture must come through the switch unchanged.
        QVERIFY(table()->picture(1, 2).pixels == grey.pixels);
        // The try-on area: the new text, the drawing still under the pointer, and shown.
        const auto* englishTryOn = curedit::testing::control<TryOnWidget>(&english, "tryOn");
        QVERIFY(tryOn()->area().background().pixels == englishTryOn->area().background().pixels);
        QVERIFY(tryOn()->area().picture().pixels != russianArea.pixels);
        // No move was sent since the switch, so the drawing has to survive the change of
        // background by itself.
        const QString shown =
            areaDifferences(pixels(tryOn()), tryOn()->area().background(), {{{250, 50}, kBlack}});
        QVERIFY2(shown.isEmpty(), qPrintable(shown));

        // The language belongs to the whole application, so it is put back for what runs next; the
        // comparisons below also show that a round trip restores the same pixels.
        QVERIFY(useLanguage(Language::Russian));
        QApplication::processEvents();
        for (int scale = 1; scale <= PreviewTable::kScales; ++scale)
            QVERIFY(table()->picture(scale, text).pixels == russian[scale - 1].pixels);
        QVERIFY(tryOn()->area().picture().pixels == russianArea.pixels);
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
