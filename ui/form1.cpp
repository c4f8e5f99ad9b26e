#include "form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "bitmaps.h"
#include "canvaswidget.h"
#include "cursorfile.h"
#include "form2.h"
#include "form4.h"
#include "painting.h"

namespace curedit {

namespace {

constexpr int kClientWidth = 1018;
constexpr int kClientHeight = 736;
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// The drawing as the canvas takes it.
Document documentOf(const EditorState& state) {
    Document doc;
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r) doc.setCell(c, r, cellKindAt(state, c + 1, r + 1));
    doc.setHotspot({state.hotx, state.hoty});
    return doc;
}

// "MS Sans Serif" where it exists; elsewhere the platform's sans font, provided it has
// Cyrillic, else any sans font that has.
QString uiFontFamily() {
    const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
    if (cyrillic.contains(QStringLiteral("MS Sans Serif"))) return QStringLiteral("MS Sans Serif");
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (cyrillic.contains(general)) return general;
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    const QString fallback = QFontInfo(sans).family();
    if (cyrillic.contains(fallback) || cyrillic.isEmpty()) return fallback;
    return cyrillic.first();
}

QFont uiFont(int pointSize) {
    QFont font(uiFontFamily(), pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// A substitute font may be wider than the one the layout was made for; rather than clip a
// caption, narrow the font until its longest word fits the label, at the same point size.
void fitCaption(QLabel* label, const QString& widest) {
    QFont font = label->font();
    const int available = label->contentsRect().width() - 2;
    int longest = 0;
    for (const QString& word : widest.split(QLatin1Char(' ')))
        longest = std::max(longest, QFontMetrics(font).horizontalAdvance(word));
    if (longest <= available) return;
    font.setStretch(std::max(50, available * 100 / longest));
    label->setFont(font);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);  // every colour group, disabled included
    widget->setPalette(palette);
}

// Shape1: a rectangle outline drawn inside its bounds. Pointer events go through it to the
// client area, as they would over the bare window.
class ShapeOutline : public QWidget {
  public:
    ShapeOutline(QColor colour, int width, QWidget* parent)
        : QWidget(parent), colour_(colour), width_(width) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect r = rect();
        painter.fillRect(r.x(), r.y(), r.width(), width_, colour_);
        painter.fillRect(r.x(), r.bottom() - width_ + 1, r.width(), width_, colour_);
        painter.fillRect(r.x(), r.y(), width_, r.height(), colour_);
        painter.fillRect(r.right() - width_ + 1, r.y(), width_, r.height(), colour_);
    }

  private:
    QColor colour_;
    int width_;
};

}  // namespace

Form1::Form1(BuiltinBitmaps bitmaps, QWidget* parent)
    : QMainWindow(parent), state_(startUp()), canvas_(std::move(bitmaps)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Редактор курсоров(ч/б)"));
    setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(uiFont(8));

    client_ = new CanvasWidget(canvas_.backbuf(), this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client_);
    connect(client_, &CanvasWidget::pointerPressed, this,
            [this](QPointF p) { curedit::press(state_, p.x(), p.y()); });
    connect(client_, &CanvasWidget::pointerMoved, this, [this](QPointF p) {
        label6_->setText(QString::fromStdString(curedit::move(state_, p.x(), p.y())));
    });
    connect(client_, &CanvasWidget::pointerReleased, this,
            [this](QPointF) { curedit::release(state_); });

    buildControls();
    buildMenu();
    // The window is exactly the client area plus the menu bar, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1);
    timer1_->setTimerType(Qt::PreciseTimer);
    connect(timer1_, &QTimer::timeout, this, &Form1::tick);
    timer1_->start();
}

Form1::~Form1() {
    for (const QPointer<QMessageBox>& box : std::as_const(errorBoxes_)) delete box.data();
}

void Form1::buildControls() {
    // Created first so that it lies beneath the palette it frames.
    auto* shape1 = new ShapeOutline(QColor(128, 128, 255), 5, client_);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(752, 8, 257, 409);

    struct PaletteRow {
        int tool;
        const char* caption;
        int labelTop;
        int labelHeight;
        int pictureTop;
        QColor swatch;
    };
    // Top to bottom the palette reads black, white, transparent, inverse, hotspot. The box of
    // the hotspot has the desktop colour behind its picture; a neutral grey here.
    const PaletteRow rows[] = {
        {1, "Чёрный", 40, 33, 16, QColor(0, 0, 0)},
        {3, "Белый", 120, 33, 96, QColor(255, 255, 255)},
        {2, "Прозрачный", 200, 33, 176, QColor(255, 0, 0)},
        {4, "Инверсивный", 280, 33, 256, QColor(0, 255, 0)},
        {5, "Активная точка", 344, 57, 336, QColor(128, 128, 128)},
    };
    for (const PaletteRow& row : rows) {
        auto* label = new QLabel(QString::fromUtf8(row.caption), client_);
        label->setObjectName(QStringLiteral("Label%1").arg(row.tool));
        label->setGeometry(760, row.labelTop, 161, row.labelHeight);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        label->setFont(uiFont(18));
        fitCaption(label, label->text());
        setTextColour(label, kBlack);
        toolLabels_[static_cast<std::size_t>(row.tool - 1)] = label;

        const int index = row.tool - 1;
        auto* picture = new QLabel(client_);
        picture->setObjectName(QStringLiteral("Picture1_%1").arg(index));
        picture->setGeometry(928, row.pictureTop, 73, 73);
        picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        picture->setLineWidth(2);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setAutoFillBackground(true);
        QPalette palette = picture->palette();
        palette.setColor(QPalette::Window, row.swatch);
        picture->setPalette(palette);
        picture->installEventFilter(this);
        pictures_[static_cast<std::size_t>(index)] = picture;
    }
    pictures_[4]->setPixmap(QPixmap::fromImage(toImage(canvas_.bitmaps().toolPicture)));

    hscroll1_ = new QScrollBar(Qt::Horizontal, client_);
    hscroll1_->setObjectName(QStringLiteral("HScroll1"));
    hscroll1_->setGeometry(752, 432, 225, 17);
    hscroll1_->setRange(kMinCellSize, kMaxCellSize);
    hscroll1_->setSingleStep(1);
    hscroll1_->setPageStep(1);
    hscroll1_->setValue(state_.csize);
    // Fires both for steps and, with tracking on, while the thumb is dragged.
    connect(hscroll1_, &QScrollBar::valueChanged, this, &Form1::scrolled);

    text1_ = new QLineEdit(QStringLiteral("Text1"), client_);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(976, 432, 33, 19);
    text1_->setReadOnly(true);
    text1_->setTextMargins(0, 0, 0, 0);
    text1_->setText(QString::number(state_.csize));

    auto* command1 = new QPushButton(QStringLiteral("Сохранить"), client_);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(752, 456, 257, 57);
    connect(command1, &QPushButton::clicked, this, [this] {
        // The save dialog disables this window itself when it loads.
        auto* dialog = new Form2(state_, this);
        dialog->show();
    });

    auto* command3 = new QPushButton(QStringLiteral("Открыть"), client_);
    command3->setObjectName(QStringLiteral("Command3"));
    command3->setGeometry(752, 520, 257, 57);
    connect(command3, &QPushButton::clicked, this, [this] {
        setEnabled(false);
        auto* dialog = new Form4(state_, this);
        dialog->show();
    });

    auto* command2 = new QPushButton(QStringLiteral("Выход"), client_);
    command2->setObjectName(QStringLiteral("Command2"));
    command2->setGeometry(752, 600, 257, 57);
    connect(command2, &QPushButton::clicked, this, [] { QCoreApplication::exit(0); });

    label6_ = new QLabel(QStringLiteral("Label6"), client_);
    label6_->setObjectName(QStringLiteral("Label6"));
    label6_->setGeometry(896, 664, 97, 33);
    label6_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label6_->setFont(uiFont(24));
    fitCaption(label6_, QStringLiteral("Label6"));  // wider than any readout, "32:32"
}

void Form1::buildMenu() {
    QMenu* grid = menuBar()->addMenu(QStringLiteral("Сетка"));
    grid->setObjectName(QStringLiteral("йй"));
    onn_ = grid->addAction(QStringLiteral("Включить"));
    onn_->setObjectName(QStringLiteral("onn"));
    onn_->setCheckable(true);
    onn_->setChecked(state_.setb);
    off_ = grid->addAction(QStringLiteral("Выключить"));
    off_->setObjectName(QStringLiteral("off"));
    off_->setCheckable(true);
    off_->setChecked(!state_.setb);
    // Each item sets both marks itself, so clicking the checked item keeps it checked.
    connect(onn_, &QAction::triggered, this, [this] { setGrid(true); });
    connect(off_, &QAction::triggered, this, [this] { setGrid(false); });
}

void Form1::setGrid(bool on) {
    off_->setChecked(!on);
    onn_->setChecked(on);
    state_.setb = on;
}

void Form1::scrolled(int value) {
    state_.csize = value;
    text1_->setText(QString::number(value));
    frame();
}

void Form1::frame() {
    // Idle ticks end here: the picture would be the same, so nothing is composed or painted.
    if (!canvas_.frame(documentOf(state_), {state_.csize, state_.setb}).empty())
        client_->canvasChanged();
}

void Form1::tick() {
    frame();
    if (std::optional<Status> saved = perevod(state_); saved && !saved->ok()) showError(*saved);
    highlightTool();
    if (std::optional<Status> opened = openPending(state_)) {
        if (opened->ok())
            frame();
        else
            showError(*opened);
    }
}

void Form1::highlightTool() {
    const int tool = state_.tool;
    // A tool outside 1..5 leaves the colours as they are; an unchanged tool needs no work.
    if (tool < 1 || tool > 5 || tool == highlighted_) return;
    for (int t = 1; t <= 5; ++t)
        setTextColour(toolLabels_[static_cast<std::size_t>(t - 1)], t == tool ? kRed : kBlack);
    highlighted_ = tool;
}

void Form1::showError(const Status& status) {
    // Not a child: a child would be disabled with this window. Shown without a nested event
    // loop, so the heartbeat goes on while it is open.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                QString::fromStdString(status.message()), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("errorBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowIcon(windowIcon());
    box->adjustSize();
    box->move(frameGeometry().center() - box->rect().center());
    errorBoxes_.removeAll(nullptr);
    errorBoxes_.append(box);
    box->show();
}

QMessageBox* Form1::errorBox() const {
    for (auto it = errorBoxes_.crbegin(); it != errorBoxes_.crend(); ++it)
        if (*it) return it->data();
    return nullptr;
}

void Form1::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        QRect g = frameGeometry();
        g.moveCenter(screen()->availableGeometry().center());
        move(g.topLeft());
    }
    QMainWindow::showEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    // The close button ends the program like "Выход", whatever dialogs are open.
    event->accept();
    QCoreApplication::exit(0);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t index = 0; index < pictures_.size(); ++index) {
        if (watched != pictures_[index]) continue;
        // Filters see events even of a disabled widget, which must ignore them.
        if (!pictures_[index]->isEnabled()) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return true;
            case QEvent::MouseButtonRelease: {
                // A click: released over the box it was pressed on.
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (pictures_[index]->rect().contains(mouse->position().toPoint()))
                    state_.tool = static_cast<int>(index) + 1;
                return true;
            }
            default:
                return false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace curedit
