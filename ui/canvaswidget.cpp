#include "canvaswidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace curedit {

CanvasWidget::CanvasWidget(const Bitmap& backbuf, QWidget* parent)
    : QWidget(parent), backbuf_(backbuf) {
    // Moves without a button update the readout, so they are wanted too.
    setMouseTracking(true);
    // paintEvent covers every pixel of what it is asked to repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRectF CanvasWidget::canvasRect() const {
    const qreal dpr = devicePixelRatioF();
    return QRectF(Canvas::kOriginX / dpr, Canvas::kOriginY / dpr, Canvas::kShown / dpr,
                  Canvas::kShown / dpr);
}

void CanvasWidget::canvasChanged() {
    composed_ = true;
    update(canvasRect().toAlignedRect());
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (!composed_) return;
    // A view of backbuf's memory: rows are backbuf.width pixels apart, only the shown square
    // is taken. The device pixel ratio makes one image pixel one device pixel.
    QImage shown(reinterpret_cast<const uchar*>(backbuf_.pixels.data()), Canvas::kShown,
                 Canvas::kShown, static_cast<qsizetype>(backbuf_.width) * sizeof(std::uint32_t),
                 QImage::Format_RGB32);
    shown.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(canvasRect().topLeft(), shown);
}

QPointF CanvasWidget::devicePosition(const QMouseEvent* event) const {
    // position() of a widget's event is rounded to whole pixels; the position in the window
    // keeps the fraction the platform delivered.
    const QPointF offset = mapTo(window(), QPointF(0, 0));
    return (event->scenePosition() - offset) * devicePixelRatioF();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    emit pointerPressed(devicePosition(event));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) { emit pointerMoved(devicePosition(event)); }

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    emit pointerReleased(devicePosition(event));
}

// A second press in quick succession is still a press.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    emit pointerPressed(devicePosition(event));
}

}  // namespace curedit
