#include "ui/previewwindow.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "ui/ownedwindow.h"

namespace curedit {

// Tries the right side of the main window, then the left, then overlaps it. On a screen from 0 to
// 1920 with a preview 600 wide, a main window spanning 100 to 900 gives x = 900; one spanning 700
// to 1500 leaves no room on the right, so x = 700 - 600 = 100.
QPoint previewPlacement(QRect mainFrame, QSize previewFrame, QRect screenAvailable) {
    const int screenLeft = screenAvailable.left();
    const int screenRight = screenAvailable.left() + screenAvailable.width();  // just past it
    const int mainRight = mainFrame.left() + mainFrame.width();
    const int width = previewFrame.width();
    const int lowest = screenAvailable.top() + screenAvailable.height() - previewFrame.height();
    // Tops are aligned unless the preview would run off the bottom, when it is raised. The outer
    // max lets the screen's top win if the preview is taller than the screen.
    const int y = std::max(screenAvailable.top(), std::min(mainFrame.top(), lowest));
    const auto fits = [&](int x) { return x >= screenLeft && x + width <= screenRight; };

    if (fits(mainRight)) return {mainRight, y};
    if (fits(mainFrame.left() - width)) return {mainFrame.left() - width, y};
    // Right edges are aligned, kept on the screen. For a main window filling 0 to 1920 and a width
    // of 600 this gives 1320; a preview wider than the screen starts at its left edge.
    return {std::max(screenLeft, std::min(mainRight - width, screenRight - width)), y};
}

namespace {

// Marked here, translated where they are painted.
const std::array<const char*, kPreviewBackgrounds> kBackgroundNames{
    QT_TRANSLATE_NOOP("curedit::PreviewWindow", "Белый"),
    QT_TRANSLATE_NOOP("curedit::PreviewWindow", "Чёрный"),
    QT_TRANSLATE_NOOP("curedit::PreviewWindow", "Серый"),
    QT_TRANSLATE_NOOP("curedit::PreviewWindow", "Шахматка"),
    QT_TRANSLATE_NOOP("curedit::PreviewWindow", "Градиент"),
    QT_TRANSLATE_NOOP("curedit::PreviewWindow", "Текст")};

QString backgroundName(std::size_t index) {
    return QCoreApplication::translate("curedit::PreviewWindow", kBackgroundNames[index]);
}

// The background of dark text on light, the last one.
constexpr int kTextBackground = kPreviewBackgrounds - 1;

// Dark text on light, in the window's font at the screen's resolution, line under line, each
// line starting a little further into the sentence so that no two look alike.
Bitmap textBackground(int width, int height, qreal dpr, const QFont& font) {
    // In the language spoken now.
    const QString sentence = QCoreApplication::translate(
        "curedit::PreviewWindow", "Съешь же ещё этих мягких французских булок, да выпей чаю. ");
    // The image is measured in device pixels, but with the ratio set the painter works in logical
    // units, which is why the loop below stops at height / dpr.
    QImage image(width, height, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(250, 248, 240));
    {
        // The enclosing block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setPen(QColor(32, 32, 32));
        painter.setFont(font);
        const QFontMetricsF metrics(font, &image);
        int line = 0;
        for (qreal y = metrics.ascent(); y - metrics.ascent() < height / dpr;
             y += metrics.lineSpacing(), ++line)
            painter.drawText(QPointF(1, y), sentence.mid(line * 7) + sentence + sentence);
    }
    Bitmap bitmap(width, height);
    // Copying row by row through constScanLine leaves the image free to have its own stride. RGB32
    // holds one 32-bit value per pixel, the form deviceImage reads back.
    for (int y = 0; y < height; ++y)
        std::memcpy(&bitmap.at(0, y), image.constScanLine(y), sizeof(std::uint32_t) * width);
    return bitmap;
}

// The order of kinds must match kBackgroundNames, since one index selects both the picture and its
// heading. An index beyond kinds gets the text background.
Bitmap background(int index, int width, int height, qreal dpr, const QFont& font) {
    static constexpr BackgroundKind kinds[] = {BackgroundKind::White, BackgroundKind::Black,
                                               BackgroundKind::Grey, BackgroundKind::Checker,
                                               BackgroundKind::Gradient};
    if (index < static_cast<int>(std::size(kinds)))
        return makeBackground(kinds[index], width, height);
    return textBackground(width, height, dpr, font);
}

// Draws bitmap with its top-left device pixel at the logical point at. Qt's raster engine
// blends a picture of 96 rows or more on its thread pool, waking every thread of it for each
// picture drawn; an animation would do so for every frame. So a tall picture is drawn in
// bands of fewer rows, each at a whole logical pixel so that no seam shows.
void drawBitmap(QPainter& painter, QPointF at, const Bitmap& bitmap, qreal dpr) {
    constexpr int kMostRows = 64;
    int band = bitmap.height;
    for (int rows = kMostRows; rows > 0 && band > kMostRows; --rows) {
        const qreal logical = rows / dpr;
        if (std::abs(logical - std::round(logical)) < 1e-9) band = rows;
    }
    const qsizetype stride = static_cast<qsizetype>(bitmap.width) * sizeof(std::uint32_t);
    for (int top = 0; top < bitmap.height; top += band) {
        const int rows = std::min(band, bitmap.height - top);
        QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data() +
                                                    static_cast<std::size_t>(top) * bitmap.width),
                     bitmap.width, rows, stride, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        painter.drawImage(QPointF(at.x(), at.y() + std::round(top / dpr)), image);
    }
}

// The logical rectangle of a widget that covers those device pixels.
QRect logicalRect(QRect device, qreal dpr) {
    // toAlignedRect rounds outwards, so a partly covered logical pixel is included. At a ratio of
    // 1.5, device x 3 and width 5 become 2 to 5.33, hence x 2 and width 4.
    return QRectF(device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr)
        .toAlignedRect();
}

// Rounds up so that text never gets less room than it measured: 10.2 logical pixels at 1.5 are
// 15.3, so 16. With a ratio of 1 it is a plain ceiling, as the sizeHint methods use it.
int devicePixels(qreal logical, qreal dpr) { return static_cast<int>(std::ceil(logical * dpr)); }

}  // namespace

// Where everything of the table lies, in device pixels, for the present font and scale factor.
struct PreviewTable::Layout {
    qreal dpr;
    int labelWidth;    // the column of "1×", "2×", "3×"
    int headerHeight;  // the row of background names
    int columnWidth;
    int gap;

    // Adds up the rows above: for scale 3 that is the header, kCursorSize * 1 + gap and
    // kCursorSize * 2 + gap. A scale of kScales + 1 gives the end of the table.
    int rowTop(int scale) const {
        int top = headerHeight;
        for (int n = 1; n < scale; ++n) top += kCursorSize * n + gap;
        return top;
    }
    int columnLeft(int background) const { return labelWidth + background * (columnWidth + gap); }
    QRect picture(int scale, int background) const {
        const int side = kCursorSize * scale;
        return {columnLeft(background) + (columnWidth - side) / 2, rowTop(scale), side, side};
    }
    // Asks for the column and row just past the last, so a gap is included at the right and at the
    // bottom.
    QSize size() const { return {columnLeft(kPreviewBackgrounds), rowTop(kScales + 1)}; }
};

// Computed afresh at each call, so a changed font, language or scale factor needs no invalidation.
// A column is at least as wide as the largest picture, which keeps the centring offset in
// picture() from going negative.
PreviewTable::Layout PreviewTable::layout() const {
    const qreal dpr = devicePixelRatioF();
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (std::size_t i = 0; i < kBackgroundNames.size(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(backgroundName(i)));
    return {dpr, devicePixels(metrics.horizontalAdvance(QStringLiteral("3×")) + 12, dpr),
            devicePixels(metrics.height() + 6, dpr),
            std::max(kCursorSize * kScales, devicePixels(widest, dpr)), devicePixels(8, dpr)};
}

PreviewTable::PreviewTable(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent covers all it is asked to
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (int scale = 1; scale <= kScales; ++scale) {
        std::vector<Bitmap> backgrounds;
        for (int index = 0; index < kPreviewBackgrounds; ++index)
            backgrounds.push_back(background(index, kCursorSize * scale, kCursorSize * scale,
                                             devicePixelRatioF(), font()));
        // Rows are added in order of scale, so scale n lies at index n - 1; the other methods rely
        // on this.
        rows_.emplace_back(scale, std::move(backgrounds));
    }
}

void PreviewTable::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        for (int scale = 1; scale <= kScales; ++scale)
            rows_[static_cast<std::size_t>(scale - 1)].setBackground(
                kTextBackground, textBackground(kCursorSize * scale, kCursorSize * scale,
                                                devicePixelRatioF(), font()));
        update();
    }
    QWidget::changeEvent(event);
}

const Bitmap& PreviewTable::picture(int scale, int background) const {
    return rows_[static_cast<std::size_t>(scale - 1)].picture(static_cast<std::size_t>(background));
}

QRect PreviewTable::pictureRect(int scale, int background) const {
    return layout().picture(scale, background);
}

// Converts the device size back to logical pixels, rounded up so the last column is not cut: 301
// device pixels at 1.5 are 200.67, so 201.
QSize PreviewTable::sizeHint() const {
    const Layout l = layout();
    const QSize device = l.size();
    return {devicePixels(device.width() / l.dpr, 1), devicePixels(device.height() / l.dpr, 1)};
}

// Each row reports one changed rectangle relative to its picture, and it is applied to every
// background. A change at (2, 3) sized 4 by 4 in a picture at (100, 50) becomes (102, 53); at a
// ratio of 2 that updates logical (51, 26) sized 2 by 3.
void PreviewTable::setDocument(const Document& document) {
    const Layout l = layout();
    for (int scale = 1; scale <= kScales; ++scale) {
        const PixelRect changed = rows_[static_cast<std::size_t>(scale - 1)].setDocument(document);
        if (changed.empty()) continue;
        for (int index = 0; index < kPreviewBackgrounds; ++index) {
            const QRect at = l.picture(scale, index);
            update(logicalRect(
                {at.x() + changed.x, at.y() + changed.y, changed.width, changed.height}, l.dpr));
        }
    }
}

void PreviewTable::paintEvent(QPaintEvent* event) {
    const Layout l = layout();
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    for (int index = 0; index < kPreviewBackgrounds; ++index)
        painter.drawText(
            logicalRect({l.columnLeft(index), 0, l.columnWidth, l.headerHeight}, l.dpr),
            Qt::AlignCenter, backgroundName(static_cast<std::size_t>(index)));
    for (int scale = 1; scale <= kScales; ++scale) {
        painter.drawText(
            logicalRect({0, l.rowTop(scale), l.labelWidth, kCursorSize * scale}, l.dpr),
            Qt::AlignCenter, QStringLiteral("%1×").arg(scale));
        for (int index = 0; index < kPreviewBackgrounds; ++index) {
            const QRect at = l.picture(scale, index);
            if (!event->rect().intersects(logicalRect(at, l.dpr))) continue;
            drawBitmap(painter, QPointF(at.x() / l.dpr, at.y() / l.dpr), picture(scale, index),
                       l.dpr);
        }
    }
}

namespace {

// Joins the backgrounds side by side into one bitmap; strip n starts at device pixel n *
// kStripWidth.
Bitmap tryOnBackground(qreal dpr, const QFont& font) {
    constexpr int strip = TryOnWidget::kStripWidth, height = TryOnWidget::kHeight;
    Bitmap area(strip * kPreviewBackgrounds, height);
    for (int index = 0; index < kPreviewBackgrounds; ++index)
        blit(area, index * strip, 0, background(index, strip, height, dpr, font), 0, 0, strip,
             height, RasterOp::Copy);
    return area;
}

}  // namespace

TryOnWidget::TryOnWidget(QWidget* parent)
    : QWidget(parent),
      area_(tryOnBackground(devicePixelRatioF(), font())),
      // A Wayland compositor draws the pointer from an image the client gives it: the truest
      // try-on, where a drawing painted in the area would trail the pointer by a frame.
      drawingIsPointer_(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    setMouseTracking(true);  // the drawing follows the pointer without a button held
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TryOnWidget::sizeHint() const {
    // Qt gives a pointer event to the widget its position rounds into, so a pointer on the
    // area's last half logical pixel needs one more pixel of widget to arrive here.
    const qreal dpr = devicePixelRatioF();
    return {devicePixels(area_.picture().width / dpr, 1) + 1,
            devicePixels(area_.picture().height / dpr, 1) + 1};
}

void TryOnWidget::setDocument(const Document& document) {
    document_ = document;
    updateDamaged(area_.setDocument(drawnPart(document)));
    if (drawingIsPointer_ && testAttribute(Qt::WA_SetCursor)) setCursor(pointer());
}

void TryOnWidget::setDrawingIsPointer(bool pointer) {
    if (pointer == drawingIsPointer_) return;
    drawingIsPointer_ = pointer;
    pointerLeft();
    setDocument(document_);
}

Document TryOnWidget::drawnPart(const Document& document) const {
    if (!drawingIsPointer_) return document;
    Document inverse;
    inverse.setHotspot(document.hotspot());
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x)
            if (document.cell(x, y) == CellKind::Inverse) inverse.setCell(x, y, CellKind::Inverse);
    return inverse;
}

QCursor TryOnWidget::pointer() const {
    if (!drawingIsPointer_) return QCursor(Qt::BlankCursor);
    // One cell to one device pixel, as in the area.
    QImage image(kCursorSize, kCursorSize, QImage::Format_ARGB32);
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x) {
            const CellKind kind = document_.cell(x, y);
            image.setPixel(x, y,
                           kind == CellKind::Black   ? 0xFF000000u
                           : kind == CellKind::White ? 0xFFFFFFFFu
                                                     : 0u);
        }
    const qreal dpr = devicePixelRatioF();
    image.setDevicePixelRatio(dpr);
    const Hotspot hot = document_.hotspot();
    return QCursor(QPixmap::fromImage(image), static_cast<int>(hot.x / dpr),
                   static_cast<int>(hot.y / dpr));
}

void TryOnWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The widget is a little larger than the area (sizeHint says why).
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    drawBitmap(painter, QPointF(0, 0), area_.picture(), devicePixelRatioF());
}

std::optional<QPoint> TryOnWidget::pixelAt(QPointF scenePosition) const {
    // The window position keeps the fraction of a logical pixel that a widget's rounds off.
    const QPointF device = (scenePosition - mapTo(window(), QPointF(0, 0))) * devicePixelRatioF();
    // floor, not a bare cast, because a cast rounds towards zero: -0.4 would become pixel 0 and
    // count as inside, while floor gives -1, which is rejected below.
    const QPoint pixel(static_cast<int>(std::floor(device.x())),
                       static_cast<int>(std::floor(device.y())));
    if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= area_.picture().width ||
        pixel.y() >= area_.picture().height)
        return std::nullopt;
    return pixel;
}

std::optional<QPoint> TryOnWidget::pointerAt(QPointF scenePosition) {
    const std::optional<QPoint> pixel = pixelAt(scenePosition);
    if (!pixel) {
        // While a button is held the moves keep coming from outside the area.
        pointerLeft();
        return std::nullopt;
    }
    if (!testAttribute(Qt::WA_SetCursor)) setCursor(pointer());
    updateDamaged(area_.moveTo(pixel->x(), pixel->y()));
    return pixel;
}

void TryOnWidget::pointerLeft() {
    unsetCursor();
    updateDamaged(area_.leave());
}

void TryOnWidget::mouseMoveEvent(QMouseEvent* event) { pointerAt(event->scenePosition()); }

// The drawing is moved first, so the click lands where the pointer is even if no move event came
// before it. Any button counts, and Qt's default double-click handler calls this too.
void TryOnWidget::mousePressEvent(QMouseEvent* event) {
    if (const std::optional<QPoint> pixel = pointerAt(event->scenePosition()))
        updateDamaged(area_.click(pixel->x(), pixel->y()));
}

void TryOnWidget::enterEvent(QEnterEvent* event) { pointerAt(event->scenePosition()); }

void TryOnWidget::leaveEvent(QEvent*) { pointerLeft(); }

// A widget can be hidden with the pointer still over it; the drawing is withdrawn here as well, so
// it is not left behind for the next show.
void TryOnWidget::hideEvent(QHideEvent*) { pointerLeft(); }

void TryOnWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        constexpr int strip = kStripWidth;
        // Works on a copy in which only the text strip is replaced, so the other strips keep their
        // pixels when the whole is handed back.
        Bitmap background = area_.background();
        blit(background, kTextBackground * strip, 0,
             textBackground(strip, kHeight, devicePixelRatioF(), font()), 0, 0, strip, kHeight,
             RasterOp::Copy);
        area_.setBackground(std::move(background));
        update();
    }
    QWidget::changeEvent(event);
}

// Damage is in device pixels, so each rectangle is converted before Qt is asked to repaint it; an
// empty list asks for nothing.
void TryOnWidget::updateDamaged(const Damage& damage) {
    const qreal dpr = devicePixelRatioF();
    for (const PixelRect& r : damage) update(logicalRect({r.x, r.y, r.width, r.height}, dpr));
}

PreviewWindow::PreviewWindow(QWidget* mainWindow) : QWidget(mainWindow, Qt::Dialog) {
    setObjectName(QStringLiteral("previewWindow"));

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);  // nothing in it can use more room
    actualSize_ = new QLabel(this);
    actualSize_->setObjectName(QStringLiteral("actualSizeCaption"));
    column->addWidget(actualSize_);
    table_ = new PreviewTable(this);
    table_->setObjectName(QStringLiteral("previewTable"));
    column->addWidget(table_);
    column->addSpacing(6);
    tryOnCaption_ = new QLabel(this);
    column->addWidget(tryOnCaption_);
    tryOn_ = new TryOnWidget(this);
    tryOn_->setObjectName(QStringLiteral("tryOn"));
    column->addWidget(tryOn_);
    inverseNote_ = new QLabel(this);
    inverseNote_->setObjectName(QStringLiteral("inverseNote"));
    inverseNote_->setWordWrap(true);
    inverseNote_->setVisible(tryOn_->drawingIsPointer());
    column->addWidget(inverseNote_);
    if (mainWindow) mainWindow->installEventFilter(this);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PreviewWindow::showDueFrame);
    retranslate();
}

void PreviewWindow::retranslate() {
    setWindowTitle(tr("Просмотр"));
    // Where interface pixels are larger than the screen's, a 1× picture looks smaller than
    // the window's own pixels would make it: the caption says which pixels it counts.
    actualSize_->setText(devicePixelRatioF() == 1
                             ? tr("В натуральную величину")
                             : tr("В натуральную величину: 1× — точка рисунка на точку экрана"));
    tryOnCaption_->setText(tr("Примерка: наведите указатель, щелчок оставляет отметку"));
    inverseNote_->setText(
        tr("Указатель здесь сам рисунок. Инверсные точки указатель Wayland "
           "не показывает: они нарисованы под ним, как в таблице."));
}

void PreviewWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The table's header holds the backgrounds' names, and its width follows them.
        table_->updateGeometry();
        table_->update();
    }
    QWidget::changeEvent(event);
}

// The clock is left running, so replacing the cursor during play does not start the animation
// over. This overload hides QWidget::setCursor, which sets the mouse pointer.
void PreviewWindow::setCursor(const Cursor& cursor) {
    cursor_ = cursor;
    showDueFrame();
}

// Finds the frame from the time elapsed instead of counting timeouts, so a late timer does not add
// up to drift. The clock starts at the first play and runs on while the window is hidden. A single
// frame or a hidden window uses the default moment and stops the timer.
void PreviewWindow::showDueFrame() {
    const bool plays = cursor_.frameCount() > 1 && isVisible();
    AnimationMoment moment;
    if (plays) {
        if (!clock_.isValid()) clock_.start();
        moment = animationAt(cursor_, clock_.elapsed());
    } else {
        timer_.stop();
    }
    shownFrame_ = moment.frame;
    const Document& document = cursor_.frame(moment.frame).document;
    table_->setDocument(document);
    tryOn_->setDocument(document);
    // Starting a running timer replaces its pending timeout, so extra calls from setCursor or
    // setVisible never leave two chains going. With 40 ms left, the next call comes in about 40
    // ms.
    if (plays) timer_.start(moment.msLeft);
}

void PreviewWindow::setVisible(bool visible) {
    QWidget* mainWindow = parentWidget();
    if (visible && !placed_ && mainWindow) {
        placed_ = true;
        retranslate();  // the caption follows the screen's pixels, known now
        adjustSize();   // the layout's size, known before the first show
        // This window's frame is not known until the window system has shown it; the main
        // window's decorations stand in for its own.
        const QRect mainFrame = mainWindow->frameGeometry();
        const QSize decorations = mainFrame.size() - mainWindow->geometry().size();
        move(previewPlacement(mainFrame, size() + decorations, usableArea(mainWindow->screen())));
    }
    QWidget::setVisible(visible);
    // Shown, it plays; hidden, nothing wakes for it.
    showDueFrame();
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // The main window closing, or hidden by the program; a minimized one is left to the
    // window manager.
    if (watched == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous())
        close();
    // The event is not consumed, so the main window still handles its own hiding.
    return QWidget::eventFilter(watched, event);
}

}  // namespace curedit
