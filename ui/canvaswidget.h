#pragma once

#include <QPointF>
#include <QWidget>

#include "canvas.h"

namespace curedit {

// The main window's client area: the surface the canvas is shown on and the one that takes
// the pointer. It shows backbuf's top-left 704 x 704 square with its corner at (10, 10) in
// device pixels, one image pixel per device pixel at any scale factor, and reports pointer
// positions in the same device pixels, so that the core's window-pixel arithmetic holds.
// The controls of the main window are its children; pointer events over the bare surface
// (and over labels, which pass them on) arrive here, and while a button is held the moves
// keep coming with positions outside the window.
class CanvasWidget : public QWidget {
    Q_OBJECT
  public:
    // backbuf must outlive the widget; its pixels are read, never copied, when painting.
    CanvasWidget(const Bitmap& backbuf, QWidget* parent = nullptr);

    // Marks the canvas as composed and repaints its square. Until the first call nothing is
    // shown there, as nothing has been drawn yet.
    void canvasChanged();

    // The canvas square in this widget's (logical) coordinates.
    QRectF canvasRect() const;

  signals:
    // Positions in device pixels of the client area, as real numbers.
    void pointerPressed(QPointF position);
    void pointerMoved(QPointF position);
    void pointerReleased(QPointF position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QPointF devicePosition(const QMouseEvent* event) const;

    const Bitmap& backbuf_;
    bool composed_ = false;
};

}  // namespace curedit
