/*
 * Shows the drawing tools as a row of buttons and keeps one of them pressed. Button i belongs to
 * row i of kDrawingTools in every loop here, so the table's order fixes both the look and the
 * lookup. A click first goes through setCurrent() and is then announced with toolClicked, while a
 * direct call of setCurrent() stays silent. There is no layout: resizeEvent() places the buttons
 * itself.
 */
#include "ui/toolbar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace curedit {

namespace {

// The side of a picture in logical pixels; the coordinates in pictureOf() are laid out for this
// square.
constexpr int kIcon = 14;

// The picture of a tool, drawn rather than shipped: a few strokes that stay sharp at any
// ratio of device pixels.
QIcon pictureOf(DrawingTool tool) {
    // 28 by 28 real pixels at a ratio of 2, so the painter still works in coordinates from 0 to
    // 14.
    QPixmap pixmap(kIcon * 2, kIcon * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    // Centred in the square: 1.5 is left on each side and 3.5 above and below.
    const QRectF box(1.5, 3.5, 11, 7);
    switch (tool) {
        case DrawingTool::Pen:
            // A thick body and a thin tip that meet at (3, 11); the flat cap keeps the body from
            // running over the tip.
            p.setPen(QPen(Qt::black, 2.4, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(3, 11), QPointF(11, 3));
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(QPointF(1.5, 12.5), QPointF(3, 11));
            break;
        case DrawingTool::Line:
            p.drawLine(QPointF(1.5, 12.5), QPointF(12.5, 1.5));
            break;
        case DrawingTool::Rectangle:
            p.drawRect(box);
            break;
        case DrawingTool::FilledRectangle:
            p.setBrush(Qt::black);
            p.drawRect(box);
            break;
        case DrawingTool::Ellipse:
            p.drawEllipse(box);
            break;
        case DrawingTool::FilledEllipse:
            p.setBrush(Qt::black);
            p.drawEllipse(box);
            break;
        case DrawingTool::Fill: {
            // A tipped bucket and the drop it pours.
            QPainterPath bucket;
            bucket.moveTo(2, 6);
            bucket.lineTo(7, 1.5);
            bucket.lineTo(11.5, 6);
            bucket.lineTo(6.5, 11);
            bucket.closeSubpath();
            p.drawPath(bucket);
            // Set only after the bucket is drawn, so the bucket stays an outline and the drop is
            // filled.
            p.setBrush(Qt::black);
            p.drawEllipse(QRectF(10, 9, 3, 4));
            break;
        }
        case DrawingTool::Selection:
            // Without smoothing the thin dashes keep hard edges.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.drawRect(QRect(1, 2, 11, 9));
            break;
    }
    return QIcon(pixmap);
}

}  // namespace

ToolBar::ToolBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("toolBar"));
    for (std::size_t i = 0; i < kDrawingTools.size(); ++i) {
        const DrawingToolInfo& row = kDrawingTools[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(row.objectName));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(pictureOf(row.tool));
        button->setIconSize(QSize(kIcon, kIcon));
        // The keyboard picks tools by their keys; Tab goes on to the drawing.
        button->setFocusPolicy(Qt::NoFocus);
        button->setChecked(row.tool == current_);
        const DrawingTool tool = row.tool;
        // setChecked() does not emit clicked, so setCurrent() cannot set this off again. The tool
        // is already current when the signal goes out, so a receiver may ask current().
        connect(button, &QToolButton::clicked, this, [this, tool] {
            // A click on the pressed button leaves it pressed.
            setCurrent(tool);
            emit toolClicked(tool);
        });
        buttons_[i] = button;
    }
    // Must follow the loop, as it uses every entry of buttons_.
    retranslate();
}

void ToolBar::retranslate() {
    for (std::size_t i = 0; i < kDrawingTools.size(); ++i) {
        buttons_[i]->setToolTip(QCoreApplication::translate("Tools", kDrawingTools[i].tooltip));
        buttons_[i]->setAccessibleName(
            QCoreApplication::translate("Tools", kDrawingTools[i].caption));
        // Copies the tooltip, so it has to come after the tooltip is set.
        buttons_[i]->setAccessibleDescription(buttons_[i]->toolTip());
    }
}

void ToolBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void ToolBar::setCurrent(DrawingTool tool) {
    // A tool without a row is ignored; otherwise every button would end up unpressed.
    if (!drawingToolInfo(tool)) return;
    current_ = tool;
    for (std::size_t i = 0; i < kDrawingTools.size(); ++i)
        buttons_[i]->setChecked(kDrawingTools[i].tool == tool);
}

void ToolBar::resizeEvent(QResizeEvent*) {
    // One row of equal buttons across the bar.
    const int count = static_cast<int>(buttons_.size());
    for (int i = 0; i < count; ++i) {
        // Each edge is computed from the full width, so rounding leaves no gap or overlap and the
        // last button ends at the bar's edge. With 8 buttons in 100 pixels the edges are 0, 12,
        // 25, 37 and so on up to 100, and the widths are 12 or 13.
        const int left = width() * i / count, right = width() * (i + 1) / count;
        buttons_[static_cast<std::size_t>(i)]->setGeometry(left, 0, right - left, height());
    }
}

}  // namespace curedit
