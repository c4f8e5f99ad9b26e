#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/canvas.h"

namespace curedit {

// The main window's client area: the surface the canvas is shown on and the one that takes
// the pointer, and with the keyboard focus the keys of the keyboard's cell. It shows backbuf, a
// square of E x E pixels (704 in the window's first size), over exactly E x E logical pixels with
// its corner at squareCorner() (10, 10 in the first size), at any device pixel ratio: device pixel
// X of the square (counted from its first device pixel, round(corner * ratio)) shows canvas pixel
// floor(X * E / round(E * ratio)), with no smoothing, and the pointer maps back by the same
// formula, so every click lands on the cell it is seen on. The controls of the main window are its
// children; pointer events over the bare surface (and over labels, which pass them on) arrive here,
// and while a button is held the moves keep coming with positions outside the window.
class CanvasWidget : public QWidget {
    Q_OBJECT
  public:
    // backbuf must outlive the widget; at ratio 1 its pixels are read, never copied. It may
    // change its size; the next canvasChanged after that must cover all of it.
    CanvasWidget(const Bitmap& backbuf, QWidget* parent = nullptr);

    // The pixels of changed (in canvas pixels) were composed anew: repaints just them. Until
    // the first call nothing is shown in the square, as nothing has been drawn yet.
    void canvasChanged(const PixelRect& changed);

    // The selection's outline, a dashed rectangle round the canvas pixels of outline (none
    // when nullopt), drawn over the picture.
    void setSelectionOutline(std::optional<PixelRect> outline);
    const std::optional<PixelRect>& selectionOutline() const { return outline_; }
    // The keyboard's cell cursor, a solid frame round the canvas pixels of cell (none when
    // nullopt), drawn over the picture and the selection while this widget has the keyboard
    // focus.
    void setCellCursor(std::optional<PixelRect> cell);
    // The cell cursor as shown: nullopt without the focus.
    std::optional<PixelRect> cellCursor() const;

    // Where the square's corner lies, in logical pixels: (10, 10) unless the window's layout
    // moves it.
    void setSquareCorner(QPoint corner);
    QPoint squareCorner() const { return corner_; }

    // The canvas pixel, counted from the canvas's top-left corner, that the device pixel under
    // a position in this widget's logical coordinates shows (outside the square the pixels go
    // on at the same pitch).
    QPointF canvasPosition(QPointF logical) const;

  signals:
    // Positions in canvas pixels, as canvasPosition gives them.
    // With the keys held as the event came: Ctrl picks a kind, Shift constrains a shape.
    void pointerPressed(QPointF position, Qt::MouseButton button, Qt::KeyboardModifiers keys);
    void pointerMoved(QPointF position, Qt::KeyboardModifiers keys);
    void pointerReleased(QPointF position, Qt::MouseButton button);
    void pointerLeft();
    // Ctrl and the wheel: steps up (positive) or down; the wheel without Ctrl is left alone.
    void zoomRequested(int steps);
    // The keyboard's cell, with the focus here: an arrow key moves it by a cell, Space presses
    // there; Shift held constrains, as it does a drag.
    void keyboardMoved(int columns, int rows, bool constrained);
    void keyboardPressed(bool constrained);
    void resized();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The square's place and size on the device at the present ratio.
    struct DeviceSquare {
        qreal ratio = 1;
        int edge = 0;             // backbuf's edge it was made for
        QPoint corner;            // the logical corner it was made for
        QPoint origin;            // its first device pixel
        int size = 0;             // device pixels on each axis
        std::vector<int> source;  // canvas pixel shown by each device pixel
    };
    const DeviceSquare& square() const;
    // Redraws the scaled copy where canvas pixels [changed] land; ratio 1 needs no copy.
    void rescale(const PixelRect& changed);
    QPointF positionOf(const QMouseEvent* event) const;
    // The logical rectangle that covers canvas pixels [rect].
    QRect logicalRect(const PixelRect& rect) const;
    // Repaints where the cell cursor is drawn.
    void updateCellCursor();

    const Bitmap& backbuf_;
    QPoint corner_{Canvas::kOriginX, Canvas::kOriginY};
    bool composed_ = false;
    mutable DeviceSquare square_;
    QImage scaled_;        // the square as device pixels, when the ratio is not 1
    int wheelTurned_ = 0;  // eighths of a degree not yet a whole step
    std::optional<PixelRect> outline_;
    std::optional<PixelRect> cellCursor_;
};

}  // namespace curedit
