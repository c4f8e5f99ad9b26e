#include "ui/palette.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "ui/uifont.h"

namespace curedit {

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kOutline(128, 128, 255);
constexpr int kOutlineWidth = 5;

// Where each tool's controls lie in the palette, by its row in kTools, the colour its box
// shows and the number its controls carry in their names, kept from the window's first
// layout so that tests and scripts find them as before. The box of the hotspot has the
// desktop colour behind its picture; a neutral grey here.
struct Place {
    int captionTop;
    int captionHeight;
    int pictureTop;
    QColor swatch;
    int number;
};
const std::array<Place, kTools.size()> kPlaces{{
    {32, 33, 8, QColor(0, 0, 0), 1},
    {112, 33, 88, QColor(255, 255, 255), 3},
    {192, 33, 168, QColor(255, 0, 0), 2},
    {272, 33, 248, QColor(0, 255, 0), 4},
    {336, 57, 328, QColor(128, 128, 128), 5},
}};
constexpr int kCaptionLeft = 8;
constexpr int kCaptionWidth = 161;
constexpr int kPictureLeft = 176;
constexpr int kPictureSize = 73;

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);  // every colour group, disabled included
    widget->setPalette(palette);
}

}  // namespace

Palette::Palette(const QImage& hotspotPicture, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Shape1"));
    // Moves over its bare parts reach the widget beneath (the readout follows the pointer
    // there), as presses do: a widget sees moves without a button only when it tracks them.
    setMouseTracking(true);
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        const ToolInfo& tool = kTools[i];
        const Place& place = kPlaces[i];
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(place.number));
        label->setGeometry(kCaptionLeft, place.captionTop, kCaptionWidth, place.captionHeight);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        label->setFont(uiFont(18));
        setTextColour(label, tool.tool == current_ ? kRed : kBlack);
        label->installEventFilter(this);
        captions_[i] = label;

        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("Picture1_%1").arg(place.number - 1));
        picture->setGeometry(kPictureLeft, place.pictureTop, kPictureSize, kPictureSize);
        picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        picture->setLineWidth(2);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setAutoFillBackground(true);
        QPalette colours = picture->palette();
        colours.setColor(QPalette::Window, place.swatch);
        picture->setPalette(colours);
        if (tool.tool == Tool::Hotspot) picture->setPixmap(QPixmap::fromImage(hotspotPicture));
        picture->installEventFilter(this);
        pictures_[i] = picture;
    }
    retranslate();
}

int Palette::controlNumber(Tool tool) {
    for (std::size_t i = 0; i < kTools.size(); ++i)
        if (kTools[i].tool == tool) return kPlaces[i].number;
    return 0;
}

void Palette::retranslate() {
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        const QString caption = QCoreApplication::translate("Tools", kTools[i].caption);
        const QString tip = QCoreApplication::translate("Tools", kTools[i].tooltip);
        captions_[i]->setText(caption);
        fitCaption(captions_[i], caption);
        for (QLabel* label : {captions_[i], pictures_[i]}) {
            label->setToolTip(tip);
            label->setAccessibleName(caption);
            label->setAccessibleDescription(tip);
        }
    }
}

void Palette::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void Palette::setCurrent(Tool tool) {
    if (tool == current_ || !toolInfo(tool)) return;
    for (std::size_t i = 0; i < kTools.size(); ++i)
        if (kTools[i].tool == tool || kTools[i].tool == current_)
            setTextColour(captions_[i], kTools[i].tool == tool ? kRed : kBlack);
    current_ = tool;
}

void Palette::paintEvent(QPaintEvent*) {
    // The outline drawn inside the palette's bounds.
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r.x(), r.y(), r.width(), kOutlineWidth, kOutline);
    painter.fillRect(r.x(), r.bottom() - kOutlineWidth + 1, r.width(), kOutlineWidth, kOutline);
    painter.fillRect(r.x(), r.y(), kOutlineWidth, r.height(), kOutline);
    painter.fillRect(r.right() - kOutlineWidth + 1, r.y(), kOutlineWidth, r.height(), kOutline);
}

bool Palette::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        if (watched != captions_[i] && watched != pictures_[i]) continue;
        auto* widget = static_cast<QWidget*>(watched);
        // Filters see events even of a disabled widget, which must ignore them.
        if (!widget->isEnabled()) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return true;
            case QEvent::MouseButtonRelease: {
                // A click: released over the box or caption it was pressed on.
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (widget->rect().contains(mouse->position().toPoint()))
                    emit toolClicked(kTools[i].tool);
                return true;
            }
            default:
                return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace curedit
