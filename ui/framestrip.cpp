/*
 * Keeps one drawn picture per frame and shows as many as fit left of the caption. Data enters
 * through setCursor, which redraws the pictures whose document changed and scrolls the current
 * frame into view. Positions run from captionRect through room() and first() to frameRect, which
 * painting, partial updates and clicks share, so they agree after a resize too. A click or Space
 * only emits a signal: the mark moves once the owner calls setCursor again.
 */
#include "ui/framestrip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "core/preview.h"
#include "core/session.h"

namespace curedit {

namespace {

constexpr int kFrameStep = kCursorSize + FrameStrip::kGap;

}  // namespace

QImage framePicture(const Document& document) {
    QImage image(kCursorSize, kCursorSize, QImage::Format_RGB32);
    for (int row = 0; row < kCursorSize; ++row) {
        // RGB32 holds each pixel as one QRgb, so a row can be written directly. A new QImage
        // starts uninitialised; the two loops give every pixel a value.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < kCursorSize; ++column)
            line[column] = screenPixel(document.cell(column, row), FrameStrip::kBackground);
    }
    return image;
}

FrameStrip::FrameStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frameStrip"));
    retranslate();
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // Space plays from here.
    setFocusPolicy(Qt::StrongFocus);
    // Qt then leaves the old pixels in place, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FrameStrip::retranslate() {
    setAccessibleName(tr("Кадры"));
    setToolTip(
        tr("Кадры: щелчок показывает кадр (PageUp, PageDown), колесо листает, пробел "
           "воспроизводит"));
    setAccessibleDescription(caption());
}

void FrameStrip::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        update();  // the caption
    }
    QWidget::changeEvent(event);
}

void FrameStrip::setCursor(const Cursor& cursor, std::size_t current) {
    const std::size_t count = cursor.frameCount();
    // A new number of frames or another current one moves the marks, the run and the line.
    const bool whole = count != shown_.size() || current != current_;
    shown_.resize(count);
    pictures_.resize(count);
    ms_.resize(count);
    current_ = std::min(current, count - 1);
    if (whole) {
        // The current frame in view with a neighbour on each side where there is room, the
        // run moved no more than that needs.
        const std::size_t shown = room();
        const std::size_t margin = shown >= 3 ? 1 : 0;
        // first() reads pictures_.size(), so the resize above has to come before this.
        first_ = first();
        if (current_ < first_ + margin) first_ = current_ > margin ? current_ - margin : 0;
        // With room for 6, first_ 0 and index 9 of 10 current, 9 + 1 >= 6 gives first_ = 5;
        // first() brings that back to 4, the last full run.
        if (current_ + margin >= first_ + shown) first_ = current_ + margin + 1 - shown;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Frame& frame = cursor.frame(i);
        ms_[i] = frame.ms;
        // A new slot's default document may equal the frame's, so the null picture is what forces
        // its first drawing. The time is stored before this test because it can change alone.
        if (!pictures_[i].isNull() && shown_[i] == frame.document) continue;
        shown_[i] = frame.document;
        pictures_[i] = framePicture(frame.document);
        if (!whole) update(frameRect(i));
    }
    setAccessibleDescription(caption());
    if (whole)
        update();
    else
        update(captionRect());  // the time may have changed
}

QRect FrameStrip::captionRect() const {
    const QFontMetrics metrics = fontMetrics();
    // Measured from fixed long texts, not from caption(), so the room for frames stays put while
    // the numbers change.
    const int widest = std::max(metrics.horizontalAdvance(tr("Кадр 256 из 256")),
                                metrics.horizontalAdvance(tr("10000 мс")));
    return {width() - widest - kGap, 0, widest + kGap, height()};
}

std::size_t FrameStrip::room() const {
    // With the caption starting at 174 this is (174 - 3) / 35 = 4 frames; a strip too narrow still
    // counts one.
    return static_cast<std::size_t>(std::max(1, (captionRect().left() - kGap) / kFrameStep));
}

std::size_t FrameStrip::first() const {
    const std::size_t shown = room();
    return pictures_.size() <= shown ? 0 : std::min(first_, pictures_.size() - shown);
}

void FrameStrip::wheelEvent(QWheelEvent* event) {
    // One frame a notch, down or right going on; either wheel of a mouse or a touchpad.
    const QPoint turn = event->angleDelta();
    // Small touchpad turns add up: three of -50 make 150, which is one step with 30 kept for
    // later. Turning back subtracts from what is kept.
    wheelLeft_ -= std::abs(turn.y()) >= std::abs(turn.x()) ? turn.y() : turn.x();
    const int steps = wheelLeft_ / 120;
    wheelLeft_ %= 120;
    event->accept();
    if (steps == 0) return;
    const std::size_t shown = room();
    if (pictures_.size() <= shown) return;
    const auto last = static_cast<std::ptrdiff_t>(pictures_.size() - shown);
    first_ = static_cast<std::size_t>(
        std::clamp(static_cast<std::ptrdiff_t>(first()) + steps, std::ptrdiff_t{0}, last));
    update();
}

void FrameStrip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        emit playRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

QRect FrameStrip::frameRect(std::size_t index) const {
    const std::size_t start = first();
    // The test against start comes first, as index - start would wrap round for an earlier frame.
    if (index < start || index >= pictures_.size() || index - start >= room()) return {};
    return {kGap + static_cast<int>(index - start) * kFrameStep, kGap, kCursorSize, kCursorSize};
}

QString FrameStrip::caption() const {
    // The constructor gets here through retranslate() before there is a frame whose time could be
    // read.
    if (pictures_.empty()) return {};
    return tr("Кадр %1 из %2, %3 мс").arg(current_ + 1).arg(pictures_.size()).arg(ms_[current_]);
}

void FrameStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        const QRect place = frameRect(i);
        if (place.isEmpty()) continue;
        // kGap / 2 is 1 in whole numbers, so the picture drawn over the blue leaves a border one
        // pixel wide.
        if (i == current_)
            painter.fillRect(place.adjusted(-kGap / 2, -kGap / 2, kGap / 2, kGap / 2),
                             QColor(0, 0, 255));
        painter.drawImage(place.topLeft(), pictures_[i]);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    // The frame's number above its time.
    painter.drawText(captionRect(), Qt::AlignLeft | Qt::AlignVCenter,
                     caption().replace(QStringLiteral(", "), QStringLiteral("\n")));
}

void FrameStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Each frame also takes clicks one pixel to its left and right. A hidden frame's rectangle has
    // no height, so widening it cannot make it match.
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (frameRect(i)
                .adjusted(-kGap / 2, 0, kGap / 2, 0)
                .contains(event->position().toPoint())) {
            emit frameClicked(i);
            return;
        }
}

}  // namespace curedit
