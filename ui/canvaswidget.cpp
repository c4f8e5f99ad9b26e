#include "ui/canvaswidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace curedit {

CanvasWidget::CanvasWidget(const Bitmap& backbuf, QWidget* parent)
    : QWidget(parent), backbuf_(backbuf) {
    // Tab reaches the drawing, where the arrow keys and Space paint.
    setFocusPolicy(Qt::TabFocus);
    // Moves without a button update the readout, so they are wanted too.
    setMouseTracking(true);
    // paintEvent covers every pixel of what it is asked to repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const CanvasWidget::DeviceSquare& CanvasWidget::square() const {
    const qreal ratio = devicePixelRatioF();
    const int edge = backbuf_.width;
    if (square_.source.empty() || square_.ratio != ratio || square_.edge != edge ||
        square_.corner != corner_) {
        square_.ratio = ratio;
        square_.edge = edge;
        square_.corner = corner_;
        square_.origin = QPoint(static_cast<int>(std::lround(corner_.x() * ratio)),
                                static_cast<int>(std::lround(corner_.y() * ratio)));
        square_.size = static_cast<int>(std::lround(edge * ratio));
        square_.source.resize(static_cast<std::size_t>(square_.size));
        for (int x = 0; x < square_.size; ++x)
            square_.source[static_cast<std::size_t>(x)] =
                static_cast<int>(static_cast<long long>(x) * edge / square_.size);
    }
    return square_;
}

void CanvasWidget::setSquareCorner(QPoint corner) {
    if (corner == corner_) return;
    corner_ = corner;
    // The old place is bare window now, and the new one shows the square.
    update();
}

QPointF CanvasWidget::canvasPosition(QPointF logical) const {
    const DeviceSquare& s = square();
    // The device pixel under the pointer, then the canvas pixel it shows: the same formula as
    // the picture's, so a click lands on the cell it is seen on.
    auto axis = [&](qreal value, int origin) {
        const qreal device = std::floor(value * s.ratio - origin);
        return std::floor(device * s.edge / s.size);
    };
    return QPointF(axis(logical.x(), s.origin.x()), axis(logical.y(), s.origin.y()));
}

void CanvasWidget::rescale(const PixelRect& changed) {
    const DeviceSquare& s = square();
    if (s.size == s.edge) {
        scaled_ = QImage();
        return;
    }
    if (scaled_.width() != s.size) {
        scaled_ = QImage(s.size, s.size, QImage::Format_RGB32);
        rescale(PixelRect{0, 0, s.edge, s.edge});
        return;
    }
    // The device pixels whose source lies in changed: source is monotonic, so each axis is
    // one run.
    auto run = [&](int from, int length) {
        const auto first = std::lower_bound(s.source.begin(), s.source.end(), from);
        const auto last = std::lower_bound(first, s.source.end(), from + length);
        return std::pair{static_cast<int>(first - s.source.begin()),
                         static_cast<int>(last - s.source.begin())};
    };
    const auto [x0, x1] = run(changed.x, changed.width);
    const auto [y0, y1] = run(changed.y, changed.height);
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* from =
            &backbuf_.pixels[static_cast<std::size_t>(s.source[static_cast<std::size_t>(y)]) *
                             static_cast<std::size_t>(backbuf_.width)];
        auto* to = reinterpret_cast<std::uint32_t*>(scaled_.scanLine(y));
        for (int x = x0; x < x1; ++x) to[x] = from[s.source[static_cast<std::size_t>(x)]];
    }
}

QRect CanvasWidget::logicalRect(const PixelRect& rect) const {
    const DeviceSquare& s = square();
    auto device = [&](int canvasPixel, int origin) {
        return origin + static_cast<qreal>(canvasPixel) * s.size / s.edge;
    };
    const int left = static_cast<int>(std::floor(device(rect.x, s.origin.x()) / s.ratio));
    const int top = static_cast<int>(std::floor(device(rect.y, s.origin.y()) / s.ratio));
    const int right =
        static_cast<int>(std::ceil(device(rect.x + rect.width, s.origin.x()) / s.ratio));
    const int bottom =
        static_cast<int>(std::ceil(device(rect.y + rect.height, s.origin.y()) / s.ratio));
    return QRect(left, top, right - left, bottom - top);
}

void CanvasWidget::setSelectionOutline(std::optional<PixelRect> outline) {
    if (outline == outline_) return;
    // The old outline's pixels and the new one's, a pixel wider for the pen.
    if (outline_) update(logicalRect(*outline_).adjusted(-2, -2, 2, 2));
    outline_ = outline;
    if (outline_) update(logicalRect(*outline_).adjusted(-2, -2, 2, 2));
}

void CanvasWidget::setCellCursor(std::optional<PixelRect> cell) {
    if (cell == cellCursor_) return;
    updateCellCursor();
    cellCursor_ = cell;
    updateCellCursor();
}

std::optional<PixelRect> CanvasWidget::cellCursor() const {
    return hasFocus() ? cellCursor_ : std::nullopt;
}

void CanvasWidget::updateCellCursor() {
    if (cellCursor_) update(logicalRect(*cellCursor_).adjusted(-3, -3, 3, 3));
}

void CanvasWidget::canvasChanged(const PixelRect& changed) {
    const DeviceSquare& s = square();
    const PixelRect shown = changed.intersected({0, 0, s.edge, s.edge});
    if (shown.empty()) return;
    composed_ = true;
    rescale(shown);
    const QRect logical = logicalRect(shown);
    // Painted now, not at the next pass of the event loop: a stroke shows before the editor
    // waits for the next pointer event.
    repaint(logical);
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (!composed_) return;
    const DeviceSquare& s = square();
    if (s.size != s.edge && scaled_.width() != s.size) rescale({});
    // Drawn in device pixels, one image pixel to one device pixel.
    painter.scale(1 / s.ratio, 1 / s.ratio);
    if (s.size == s.edge) {
        // A view of backbuf's memory, which is the shown square.
        const QImage shown(reinterpret_cast<const uchar*>(backbuf_.pixels.data()), s.edge, s.edge,
                           static_cast<qsizetype>(backbuf_.width) * sizeof(std::uint32_t),
                           QImage::Format_RGB32);
        painter.drawImage(s.origin, shown);
    } else {
        painter.drawImage(s.origin, scaled_);
    }
    if (outline_) {
        // Black dashes over white ones, seen over cells of every kind.
        painter.resetTransform();
        const QRectF around = QRectF(logicalRect(*outline_)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(around);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(around);
    }
    if (const std::optional<PixelRect> keyCell = cellCursor()) {
        // A blue frame just outside the cell and a yellow one inside it, as the hotspot's
        // mark: seen over every kind, the grid and the selection.
        painter.resetTransform();
        const QRectF cell = QRectF(logicalRect(*keyCell));
        painter.setPen(QPen(QColor(0, 0, 255), 2));
        painter.drawRect(cell.adjusted(-1, -1, 1, 1));
        painter.setPen(QPen(QColor(255, 255, 0), 1));
        painter.drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

QPointF CanvasWidget::positionOf(const QMouseEvent* event) const {
    // position() of a widget's event is rounded to whole pixels; the position in the window
    // keeps the fraction the platform delivered.
    return canvasPosition(event->scenePosition() - mapTo(window(), QPointF(0, 0)));
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    emit pointerPressed(positionOf(event), event->button(), event->modifiers());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(positionOf(event), event->modifiers());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    emit pointerReleased(positionOf(event), event->button());
}

// A second press in quick succession is still a press.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    emit pointerPressed(positionOf(event), event->button(), event->modifiers());
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    event->accept();
    // A notch is 120 eighths of a degree; fine-grained wheels send less, which adds up.
    wheelTurned_ += event->angleDelta().y();
    const int steps = wheelTurned_ / 120;
    wheelTurned_ -= steps * 120;
    if (steps != 0) emit zoomRequested(steps);
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
    // Shift constrains; a keypad's arrows are arrows.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if ((event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    const int key = event->key();
    const int columns = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const int rows = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    if (columns != 0 || rows != 0)
        emit keyboardMoved(columns, rows, shift);
    else if (key == Qt::Key_Space)
        emit keyboardPressed(shift);
    else
        QWidget::keyPressEvent(event);
}

void CanvasWidget::focusInEvent(QFocusEvent* event) {
    updateCellCursor();
    QWidget::focusInEvent(event);
}

void CanvasWidget::focusOutEvent(QFocusEvent* event) {
    updateCellCursor();
    QWidget::focusOutEvent(event);
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void CanvasWidget::leaveEvent(QEvent* event) {
    emit pointerLeft();
    QWidget::leaveEvent(event);
}

}  // namespace curedit
