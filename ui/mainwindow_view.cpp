// The main window's view: the one path of a change to the screen, the cell size, the grid,
// the frame beneath, the readout, the preview and the help, the language, and the window's
// size and place on the screen.
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <utility>

#include "core/windowfit.h"
#include "ui/canvaswidget.h"
#include "ui/framestrip.h"
#include "ui/helptexts.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/ownedwindow.h"
#include "ui/previewwindow.h"

namespace curedit {

void MainWindow::refreshDocument() {
    refreshCanvas();
    refreshSelection();
    refreshTitle();
    updateActions();
    frameStrip_->setCursor(session_.cursor(), session_.currentFrame());
    if (preview_) preview_->setCursor(session_.cursor());
}

void MainWindow::refreshTitle() {
    setWindowTitle(QString::fromStdString(session_.windowTitle()));
    setWindowModified(session_.isModified());
}

void MainWindow::refreshCanvas() {
    const Document* under = onionSkin_ ? session_.frameBeneath() : nullptr;
    // The canvas says what it recomposed; an unchanged picture costs nothing more.
    const PixelRect changed = canvas_.frame(document(), view_, under);
    if (!changed.empty()) client_->canvasChanged(changed);
}

void MainWindow::refreshStroke() {
    // While a stroke runs, the canvas, the frames and the preview follow each cell; the title
    // and the history wait for its end.
    refreshCanvas();
    frameStrip_->setCursor(session_.cursor(), session_.currentFrame());
    if (preview_) preview_->setCursor(session_.cursor());
}

void MainWindow::refreshSelection() {
    const std::optional<CellRect>& selection = session_.selection();
    if (!selection) return client_->setSelectionOutline(std::nullopt);
    const int s = view_.cellSize;
    const PixelRect cells = PixelRect{selection->column * s, selection->row * s,
                                      selection->width * s, selection->height * s}
                                .intersected({0, 0, kCursorSize * s, kCursorSize * s});
    client_->setSelectionOutline(cells.empty() ? std::nullopt : std::optional<PixelRect>(cells));
}

void MainWindow::refreshCellCursor() {
    const int s = view_.cellSize;
    client_->setCellCursor(PixelRect{keyCell_.column * s, keyCell_.row * s, s, s});
}

void MainWindow::showReadout(QPointF position) {
    setReadout(
        QString::fromStdString(readoutText(cellAt(position.x(), position.y(), view_.cellSize))));
}

void MainWindow::setReadout(const QString& text) {
    readout_->setText(text);
    // A screen reader hears the cell itself; off the drawing, what the readout is for.
    readout_->setAccessibleDescription(text.isEmpty() ? readout_->toolTip() : text);
}

void MainWindow::setGrid(bool on) {
    view_.grid = on;
    // Both marks, so that choosing the checked item keeps it checked.
    updateActions();
    refreshCanvas();
}

void MainWindow::setCellSize(int size) {
    size = std::clamp(size, CanvasView::kMinCellSize, largestCellSize_);
    view_.cellSize = size;
    if (cellSizeBar_->value() != size) cellSizeBar_->setValue(size);
    cellSizeText_->setText(QString::number(size));
    refreshCanvas();
    refreshSelection();
    refreshCellCursor();
}

void MainWindow::showOnionSkin(bool on) {
    onionSkin_ = on;
    refreshCanvas();
    updateActions();
}

void MainWindow::togglePreview() {
    if (preview_ && preview_->isVisible()) {
        preview_->close();
        return;
    }
    if (!preview_) {
        preview_ = new PreviewWindow(this);
        preview_->setObjectName(QStringLiteral("previewWindow"));
        preview_->setCursor(session_.cursor());
        // A tool window goes as a dialog does.
        auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), preview_);
        connect(closeKey, &QShortcut::activated, preview_, &QWidget::close);
    }
    // Shown and raised, not activated: the keyboard stays with the drawing, and on X11 without
    // a window manager two windows asking for the focus would hand it back and forth.
    preview_->show();
    preview_->raise();
}

void MainWindow::showKeys() {
    showMessage(this, {.title = tr("Клавиши"),
                       .text = shortcutsText(),
                       .objectName = QStringLiteral("keysBox"),
                       .format = Qt::RichText,
                       .standing = Standing::Modeless});
}

void MainWindow::showAbout() {
    showMessage(this, {.title = tr("О программе"),
                       .text = aboutText(),
                       .objectName = QStringLiteral("aboutBox"),
                       .format = Qt::RichText,
                       .standing = Standing::Modeless});
}

void MainWindow::openMenuBar() { menuBar()->setActiveAction(menuBar()->actions().constFirst()); }

void MainWindow::chooseLanguage(Language language) {
    settings_.rememberLanguage(language);
    if (language != currentLanguage()) useLanguage(language);
}

namespace {

// Tells the main window of each exposure of its native window: on X11 a reparenting window
// manager has put its frame around the window by the first one, without a move to say so.
class ExposureWatch : public QObject {
  public:
    ExposureWatch(QWindow* window, std::function<void()> exposed)
        : QObject(window), exposed_(std::move(exposed)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) exposed_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> exposed_;
};

}  // namespace

void MainWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        fitToScreen();
        new ExposureWatch(windowHandle(), [this] { fitAgainIfFramed(); });
    }
    QMainWindow::showEvent(event);
}

QSize MainWindow::frameAround() const {
    // The native window's margins, asked afresh: the widget's copy of them follows only
    // moves.
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void MainWindow::fitToScreen() {
    const QRect available = usableArea(screen());
    // The frame is known only once the window system has put it around the window; until
    // then it counts as nothing, and the window fits again when it comes.
    frameAround_ = frameAround();
    const QSize aroundClient = size() - client_->size();  // the menu bar
    const QSize room = available.size() - frameAround_ - aroundClient;
    const windowfit::Extent client = windowfit::firstClient({room.width(), room.height()});
    fittedClient_ = QSize(client.width, client.height);
    resize(fittedClient_ + aroundClient);
    // Centred, but never with the title bar above the top of the screen.
    QRect frame(QPoint(0, 0), size() + frameAround_);
    frame.moveCenter(available.center());
    frame.moveTop(std::max(frame.top(), available.top()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    // A top-level widget's position is its frame's.
    move(frame.topLeft());
}

void MainWindow::fitAgainIfFramed() {
    if (placed_ && !resizedByUser_ && !isMaximized() && !isFullScreen() &&
        frameAround() != frameAround_)
        fitToScreen();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    fitAgainIfFramed();
}

void MainWindow::layoutClient() {
    const windowfit::Extent client{client_->width(), client_->height()};
    if (placed_ && client_->size() != fittedClient_) resizedByUser_ = true;
    for (const auto& [control, designed] : std::as_const(designedColumn_)) {
        if (!control) continue;
        const PixelRect placed = windowfit::placeInColumn(
            {designed.x(), designed.y(), designed.width(), designed.height()}, client);
        control->setGeometry(placed.x, placed.y, placed.width, placed.height);
    }
    const PixelRect square = windowfit::largestSquare(client);
    client_->setSquareCorner(QPoint(square.x, square.y));
    const int largest = windowfit::largestCellSize(client);
    if (largest == largestCellSize_) return;
    // Cells at the largest size follow it as the window grows; a size chosen smaller stays.
    const bool atLargest = view_.cellSize == largestCellSize_;
    largestCellSize_ = largest;
    canvas_.setShown(kCursorSize * largest);
    {
        const QSignalBlocker quiet(cellSizeBar_);
        cellSizeBar_->setRange(CanvasView::kMinCellSize, largest);
    }
    // What lay beyond a smaller square is bare window now.
    client_->update();
    setCellSize(atLargest ? largest : view_.cellSize);
}

}  // namespace curedit
