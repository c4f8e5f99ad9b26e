#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstddef>
#include <vector>

#include "core/cursor.h"

namespace curedit {

// The strip «Кадры»: every frame of the cursor at actual size, one cell to one pixel, as a
// screen shows it over light grey (inverse cells as the preview shows them), the current one
// framed in blue, in one row, and right of them the current frame's number and its time as
// stored. When the frames are more than it has room for it shows as many as fit, a run that the
// wheel scrolls and that moves to hold the current one whenever that changes. A click on a
// frame asks for it, Space while it has the focus asks to play or stop; the context menu holds
// the actions the window gives it.
class FrameStrip : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kGap = 3;  // between frames, and round the current one's mark
    // The row's height: a frame and a gap above and below it.
    static constexpr int kHeight = 32 + 2 * kGap;
    static constexpr std::uint32_t kBackground = 0xFFC0C0C0u;

    explicit FrameStrip(QWidget* parent = nullptr);

    // Shows these frames with that one current; only the frames that changed are drawn anew.
    void setCursor(const Cursor& cursor, std::size_t current);

    // Where frame index is drawn, in this widget's logical pixels; empty when it is not shown.
    QRect frameRect(std::size_t index) const;
    // Frame index as drawn, 32 x 32.
    const QImage& picture(std::size_t index) const { return pictures_[index]; }
    std::size_t frameCount() const { return pictures_.size(); }
    // The caption right of the frames: «Кадр 2 из 5, 100 мс», shown as two lines.
    QString caption() const;

    // The first frame shown.
    std::size_t first() const;

  signals:
    void frameClicked(std::size_t index);
    void playRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The tooltip and the names in the language spoken now.
    void retranslate();
    // How many frames there is room for.
    std::size_t room() const;
    // Where the caption is drawn: the right part of the row, as wide as its widest text.
    QRect captionRect() const;

    std::vector<Document> shown_;  // what each picture shows
    std::vector<QImage> pictures_;
    std::vector<std::uint32_t> ms_;
    std::size_t current_ = 0;
    std::size_t first_ = 0;  // as scrolled; first() keeps it within the frames
    int wheelLeft_ = 0;      // a wheel's turn not yet a whole step, in eighths of a degree
};

// A frame at actual size, 32 x 32, as the strip shows it: over its grey, inverse cells as the
// preview shows them.
QImage framePicture(const Document& document);

}  // namespace curedit
