#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/cursor.h"
#include "core/document.h"
#include "core/preview.h"

class QEnterEvent;
class QLabel;

namespace curedit {

// Where the preview window goes, all as frames (window decorations included): right of the
// main window when it fits wholly on the screen there, else left of it, else over the main
// window with both right edges together, moved only as far as keeps it wholly on the screen.
// Its top is the main window's top, moved only as far as the screen needs.
QPoint previewPlacement(QRect mainFrame, QSize previewFrame, QRect screenAvailable);

// The backgrounds the drawing is shown over, left to right: white, black, grey, checker,
// gradient and a line of dark text on light.
inline constexpr int kPreviewBackgrounds = 6;

// The actual-size table: rows 1x, 2x and 3x, a column per background. A picture at scale n
// shows each cell as n x n device pixels, one image pixel to one device pixel at any scale
// factor, and only what a change touched is repainted.
class PreviewTable : public QWidget {
  public:
    static constexpr int kScales = 3;

    explicit PreviewTable(QWidget* parent = nullptr);

    void setDocument(const Document& document);

    // The picture at scale (1..kScales) over background (0..kPreviewBackgrounds - 1), and
    // where it lies, in device pixels of this widget.
    const Bitmap& picture(int scale, int background) const;
    QRect pictureRect(int scale, int background) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The line of text behind the drawing follows the language.
    void changeEvent(QEvent* event) override;

  private:
    struct Layout;
    Layout layout() const;

    std::vector<PreviewRow> rows_;  // rows_[scale - 1]
};

// The try-on area: the backgrounds side by side, where the drawing follows the pointer at
// actual size (one cell to one device pixel) in place of the system pointer, and a click
// leaves a mark on the clicked pixel. Outside the area the system pointer is back at once.
// Where the compositor draws the pointer (Wayland), the drawing is the pointer itself: its
// black and white cells; inverse cells, which such a pointer cannot show, are drawn in the
// area under it as the preview draws them.
class TryOnWidget : public QWidget {
  public:
    static constexpr int kStripWidth = 96;  // device pixels of one background
    static constexpr int kHeight = 128;

    explicit TryOnWidget(QWidget* parent = nullptr);

    void setDocument(const Document& document);
    const TryOnArea& area() const { return area_; }

    // Whether the drawing is the pointer, as under Wayland, rather than drawn in the area.
    bool drawingIsPointer() const { return drawingIsPointer_; }
    void setDrawingIsPointer(bool pointer);
    // The pointer over the area: the drawing's black and white cells where the drawing is
    // the pointer, else none.
    QCursor pointer() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The line of text behind the drawing follows the language.
    void changeEvent(QEvent* event) override;

  private:
    // The area's device pixel under a pointer at that position in the window, if any.
    std::optional<QPoint> pixelAt(QPointF scenePosition) const;
    // Follows the pointer there; returns the pixel when it is over the area.
    std::optional<QPoint> pointerAt(QPointF scenePosition);
    void pointerLeft();
    void updateDamaged(const Damage& damage);
    // What the area draws of document: all of it, or its inverse cells only.
    Document drawnPart(const Document& document) const;

    TryOnArea area_;
    Document document_;
    bool drawingIsPointer_;
};

// The window «Просмотр»: the table and the try-on area, showing the cursor it is given; an
// animation plays there at its frames' times (animationAt), from the moment it was first
// given. A timer runs only while the window is visible and the cursor has more than one
// frame, and wakes only when the next frame is due. A window of its own beside the main
// window that leaves it usable; it goes when the main window is closed, and places itself by
// previewPlacement when first shown.
class PreviewWindow : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewWindow(QWidget* mainWindow);

    // Called on every change of the cursor; repaints only what changed.
    void setCursor(const Cursor& cursor);
    // A still cursor of that drawing.
    void setDocument(const Document& document) { setCursor(Cursor(document)); }

    // The frame shown now, and whether a timer waits for the next.
    std::size_t shownFrame() const { return shownFrame_; }
    bool animating() const { return timer_.isActive(); }

    void setVisible(bool visible) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Its texts in the language spoken now.
    void retranslate();

    QLabel* actualSize_;
    QLabel* tryOnCaption_;
    QLabel* inverseNote_;  // shown where the drawing is the pointer

    // Shows the frame due now and, while it plays, waits for the next.
    void showDueFrame();

    PreviewTable* table_;
    TryOnWidget* tryOn_;
    bool placed_ = false;
    Cursor cursor_;
    std::size_t shownFrame_ = 0;
    QTimer timer_;
    QElapsedTimer clock_;  // since the animation started
};

}  // namespace curedit
