/*
 * Shows the drawing tools as a vertical column of checkable buttons whose pictures are painted on
 * request. The constructor makes a button for each row of kDrawingTools, and buttons_[i] belongs
 * to row i, which retranslate() and setCurrent() depend on. A click first goes through
 * setCurrent(), which updates current_ and the pressed states, and then out as toolClicked; a
 * direct call of setCurrent() stops short of the signal. The pictures come from an icon engine
 * that scales one set of design coordinates to the size asked for.
 */
#include "ui/toolbar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace curedit {

namespace {

// The picture of a tool, drawn rather than shipped, afresh for the device pixels it is asked
// for: a few strokes in a box of ToolBar::kPicture units, their widths whole device pixels and
// the edges of the upright ones on pixel bounds, so that they are sharp at any scale.
class ToolPicture : public QIconEngine {
  public:
    explicit ToolPicture(DrawingTool tool) : tool_(tool) {}

    // QIcon copies its engine this way when it needs one of its own; the tool is all the state
    // there is to carry over.
    QIconEngine* clone() const override { return new ToolPicture(tool_); }

    // The size is taken as device pixels. A new pixmap has undefined contents, so it is cleared
    // before drawing. The shorter side sets the scale, so in an oblong pixmap the picture fills
    // the square at the top left.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        draw(painter, std::min(size.width(), size.height()), mode);
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // The rectangle is in logical pixels and the picture in device pixels. At a ratio of 1.5,
        // a 24 by 24 rectangle gets a 36 by 36 pixmap; marking the pixmap with the ratio makes it
        // cover 24 by 24 again instead of being drawn too large.
        const qreal ratio = painter->device()->devicePixelRatioF();
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), picture);
    }

  private:
    void draw(QPainter& p, int edge, QIcon::Mode mode) const {
        // Device pixels for one design unit: an edge of 36 gives 1.5.
        const qreal unit = static_cast<qreal>(edge) / ToolBar::kPicture;
        // The palette is read at every drawing, so a changed colour scheme is picked up the next
        // time. Modes other than Disabled share the active colour.
        const QColor ink = QGuiApplication::palette().color(
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
        // The stroke of upright shapes: whole device pixels wide, its edges on pixel bounds.
        const int pen = std::max(1, static_cast<int>(std::lround(2 * unit)));
        // A stroke spreads evenly to both sides of its coordinate, so an odd width needs its
        // centre in the middle of a pixel. With edge 24 the pen is 2 and onGrid(3) is 3, covering
        // pixels 2 to 4; with edge 36 the pen is 3 and onGrid(3) is 5.5, covering 4 to 7.
        auto onGrid = [&](qreal design) {
            const qreal at = std::round(design * unit);
            return pen % 2 ? at + 0.5 : at;
        };
        const QRectF box(QPointF(onGrid(3), onGrid(6)), QPointF(onGrid(21), onGrid(18)));
        // The starting pen for all tools; some cases below replace it. Antialiasing is switched on
        // only for slanted or curved shapes, since the upright ones already lie on pixel bounds.
        p.setPen(QPen(ink, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        switch (tool_) {
            case DrawingTool::Pen:
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(ink, 4 * unit, Qt::SolidLine, Qt::FlatCap));
                p.drawLine(QPointF(7, 17) * unit, QPointF(20, 4) * unit);
                p.setPen(QPen(ink, 1.5 * unit, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(3, 21) * unit, QPointF(7, 17) * unit);
                break;
            case DrawingTool::Line:
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(ink, pen, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(3, 21) * unit, QPointF(21, 3) * unit);
                break;
            case DrawingTool::Rectangle:
                p.drawRect(box);
                break;
            case DrawingTool::FilledRectangle:
                // The outline pen stays on, so the filled shape has the same outer size as the
                // hollow one.
                p.setBrush(ink);
                p.drawRect(box);
                break;
            case DrawingTool::Ellipse:
                p.setRenderHint(QPainter::Antialiasing);
                p.drawEllipse(box);
                break;
            case DrawingTool::FilledEllipse:
                p.setRenderHint(QPainter::Antialiasing);
                p.setBrush(ink);
                p.drawEllipse(box);
                break;
            case DrawingTool::Fill: {
                // A tipped bucket and the drop it pours.
                p.setRenderHint(QPainter::Antialiasing);
                QPainterPath bucket;
                bucket.moveTo(QPointF(3.5, 10.5) * unit);
                bucket.lineTo(QPointF(12, 2.5) * unit);
                bucket.lineTo(QPointF(19.5, 10.5) * unit);
                bucket.lineTo(QPointF(11, 19) * unit);
                bucket.closeSubpath();
                p.drawPath(bucket);
                p.setPen(Qt::NoPen);
                p.setBrush(ink);
                p.drawEllipse(QRectF(QPointF(17, 15) * unit, QSizeF(5, 7) * unit));
                break;
            }
            case DrawingTool::Selection: {
                // Dash lengths count in pen widths: with a pen of 3, dashes are 6 pixels and gaps
                // 3. The cap must be flat, because square caps add half a width at each end and
                // would close a gap of one width.
                QPen dashes(ink, pen, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
                dashes.setDashPattern({2, 1});
                p.setPen(dashes);
                p.drawRect(QRectF(QPointF(onGrid(3), onGrid(4)), QPointF(onGrid(21), onGrid(20))));
                break;
            }
        }
    }

    DrawingTool tool_;
};

}  // namespace

ToolBar::ToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("toolBar"));
    setOrientation(Qt::Vertical);
    // Always there, where it is: no handle, no floating, no item to hide it.
    setMovable(false);
    setFloatable(false);
    toggleViewAction()->setVisible(false);
    setIconSize(QSize(kPicture, kPicture));
    for (std::size_t i = 0; i < kDrawingTools.size(); ++i) {
        const DrawingToolInfo& row = kDrawingTools[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(row.objectName));
        button->setCheckable(true);
        button->setAutoRaise(true);
        // The QIcon takes ownership of the engine.
        button->setIcon(QIcon(new ToolPicture(row.tool)));
        button->setIconSize(iconSize());
        // The keyboard picks tools by their keys; Tab goes on to the drawing.
        button->setFocusPolicy(Qt::NoFocus);
        button->setChecked(row.tool == current_);
        const DrawingTool tool = row.tool;
        // clicked comes from a click and not from setChecked(), so the setChecked() calls in
        // setCurrent() cannot lead back here.
        connect(button, &QToolButton::clicked, this, [this, tool] {
            // A click on the pressed button leaves it pressed.
            setCurrent(tool);
            emit toolClicked(tool);
        });
        addWidget(button);
        buttons_[i] = button;
    }
    // Needs every entry of buttons_ filled, hence after the loop.
    retranslate();
}

void ToolBar::retranslate() {
    for (std::size_t i = 0; i < kDrawingTools.size(); ++i) {
        buttons_[i]->setToolTip(QCoreApplication::translate("Tools", kDrawingTools[i].tooltip));
        buttons_[i]->setAccessibleName(
            QCoreApplication::translate("Tools", kDrawingTools[i].caption));
        // Copies the tooltip set above, so it has to come after it.
        buttons_[i]->setAccessibleDescription(buttons_[i]->toolTip());
    }
}

void ToolBar::changeEvent(QEvent* event) {
    // Qt sends LanguageChange when a translator is installed or removed; the base class still gets
    // the event.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QToolBar::changeEvent(event);
}

void ToolBar::setCurrent(DrawingTool tool) {
    // A tool without a row in the table is ignored, and the bar keeps its present choice.
    if (!drawingToolInfo(tool)) return;
    current_ = tool;
    for (std::size_t i = 0; i < kDrawingTools.size(); ++i)
        buttons_[i]->setChecked(kDrawingTools[i].tool == tool);
}

}  // namespace curedit
