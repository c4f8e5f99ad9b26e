#include "ui/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/transform.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/imageimport.h"
#include "exchange/png.h"
#include "ui/bitmaps.h"
#include "ui/canvaswidget.h"
#include "ui/helptexts.h"
#include "ui/opendialog.h"
#include "ui/previewwindow.h"
#include "ui/recovery.h"
#include "ui/savedialog.h"
#include "ui/themedialog.h"

namespace curedit {

namespace {

constexpr int kClientWidth = 1018;
constexpr int kClientHeight = 736;
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QString kTitle = QStringLiteral("Редактор курсоров(ч/б)");
const QString kCursorSuffix = QStringLiteral(".cur");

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

MainWindow::MainWindow(BuiltinBitmaps bitmaps, QWidget* parent)
    : QMainWindow(parent), canvas_(std::move(bitmaps)), saveFolder_(QDir::currentPath()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
    // A window that cannot grow offers no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(uiFont(8));
    setAcceptDrops(true);
    cleanDocument_ = document_;

    client_ = new CanvasWidget(canvas_.backbuf(), this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client_);
    connect(client_, &CanvasWidget::pointerPressed, this, &MainWindow::pointerPressed);
    connect(client_, &CanvasWidget::pointerMoved, this, &MainWindow::pointerMoved);
    connect(client_, &CanvasWidget::pointerReleased, this, [this] { pointerReleased(); });
    connect(client_, &CanvasWidget::pointerLeft, this, [this] {
        if (!stroke_.active()) readout_->setText(QString());
    });

    buildControls();
    buildMenus();
    // The window is exactly the client area plus the menu bar, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    highlightTool();
    refreshCanvas();
    refreshTitle();
}

MainWindow::~MainWindow() {
    for (const QPointer<QMessageBox>& box : std::as_const(errorBoxes_)) delete box.data();
}

void MainWindow::buildControls() {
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
        const char* tip;
    };
    // Top to bottom the palette reads black, white, transparent, inverse, hotspot. The box of
    // the hotspot has the desktop colour behind its picture; a neutral grey here.
    const PaletteRow rows[] = {
        {1, "Чёрный", 40, 33, 16, QColor(0, 0, 0), "Рисовать чёрным (клавиша 1)"},
        {3, "Белый", 120, 33, 96, QColor(255, 255, 255), "Рисовать белым (клавиша 2)"},
        {2, "Прозрачный", 200, 33, 176, QColor(255, 0, 0),
         "Рисовать прозрачным: здесь курсор не виден (клавиша 3)"},
        {4, "Инверсивный", 280, 33, 256, QColor(0, 255, 0),
         "Рисовать инверсивным: здесь курсор обращает цвет экрана (клавиша 4)"},
        {5, "Активная точка", 344, 57, 336, QColor(128, 128, 128),
         "Поставить активную точку — место, куда указывает курсор (клавиша 5)"},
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
        label->setToolTip(QString::fromUtf8(row.tip));
        label->installEventFilter(this);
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
        picture->setToolTip(QString::fromUtf8(row.tip));
        picture->installEventFilter(this);
        pictures_[static_cast<std::size_t>(index)] = picture;
    }
    pictures_[4]->setPixmap(QPixmap::fromImage(toImage(canvas_.bitmaps().toolPicture)));

    cellSizeBar_ = new QScrollBar(Qt::Horizontal, client_);
    cellSizeBar_->setObjectName(QStringLiteral("HScroll1"));
    cellSizeBar_->setGeometry(752, 432, 225, 17);
    cellSizeBar_->setRange(CanvasView::kMinCellSize, CanvasView::kMaxCellSize);
    cellSizeBar_->setSingleStep(1);
    cellSizeBar_->setPageStep(1);
    cellSizeBar_->setValue(view_.cellSize);
    cellSizeBar_->setToolTip(QStringLiteral("Размер клетки на экране, в точках"));
    // Fires both for steps and, with tracking on, while the thumb is dragged.
    connect(cellSizeBar_, &QScrollBar::valueChanged, this, &MainWindow::setCellSize);

    cellSizeText_ = new QLineEdit(QStringLiteral("Text1"), client_);
    cellSizeText_->setObjectName(QStringLiteral("Text1"));
    cellSizeText_->setGeometry(976, 432, 33, 19);
    cellSizeText_->setReadOnly(true);
    cellSizeText_->setTextMargins(0, 0, 0, 0);
    cellSizeText_->setText(QString::number(view_.cellSize));
    cellSizeText_->setToolTip(cellSizeBar_->toolTip());

    auto* command1 = new QPushButton(QStringLiteral("Сохранить"), client_);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(752, 456, 257, 57);
    command1->setToolTip(QStringLiteral("Сохранить курсор в файл (Ctrl+S)"));
    connect(command1, &QPushButton::clicked, this, &MainWindow::showSaveDialog);

    auto* command3 = new QPushButton(QStringLiteral("Открыть"), client_);
    command3->setObjectName(QStringLiteral("Command3"));
    command3->setGeometry(752, 520, 257, 57);
    command3->setToolTip(QStringLiteral("Открыть файл курсора (Ctrl+O)"));
    connect(command3, &QPushButton::clicked, this, &MainWindow::showOpenDialog);

    auto* command2 = new QPushButton(QStringLiteral("Выход"), client_);
    command2->setObjectName(QStringLiteral("Command2"));
    command2->setGeometry(752, 600, 257, 57);
    command2->setToolTip(QStringLiteral("Закрыть редактор (Ctrl+Q)"));
    connect(command2, &QPushButton::clicked, this, &MainWindow::quit);

    readout_ = new QLabel(QStringLiteral("Label6"), client_);
    readout_->setObjectName(QStringLiteral("Label6"));
    readout_->setGeometry(896, 664, 97, 33);
    readout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    readout_->setFont(uiFont(24));
    readout_->setToolTip(QStringLiteral("Клетка под указателем: столбец:строка"));
    fitCaption(readout_, QStringLiteral("Label6"));  // wider than any readout, "32:32"
}

void MainWindow::buildMenus() {
    QMenu* grid = menuBar()->addMenu(QStringLiteral("&Сетка"));
    grid->setObjectName(QStringLiteral("gridMenu"));
    gridOn_ = grid->addAction(QStringLiteral("Включить"));
    gridOn_->setObjectName(QStringLiteral("onn"));
    gridOn_->setCheckable(true);
    gridOff_ = grid->addAction(QStringLiteral("Выключить"));
    gridOff_->setObjectName(QStringLiteral("off"));
    gridOff_->setCheckable(true);
    // Each item sets both marks itself, so choosing the checked item keeps it checked.
    connect(gridOn_, &QAction::triggered, this, [this] { setGrid(true); });
    connect(gridOff_, &QAction::triggered, this, [this] { setGrid(false); });
    gridOn_->setChecked(view_.grid);
    gridOff_->setChecked(!view_.grid);

    auto add = [this](QMenu* menu, const QString& text, const char* name, QList<QKeySequence> keys,
                      auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("fileMenu"));
    add(file, QStringLiteral("Открыть…"), "openAction", {QKeySequence(Qt::CTRL | Qt::Key_O)},
        &MainWindow::showOpenDialog);
    add(file, QStringLiteral("Сохранить…"), "saveAction", {QKeySequence(Qt::CTRL | Qt::Key_S)},
        &MainWindow::showSaveDialog);
    file->addSeparator();
    add(file, QStringLiteral("Импорт из PNG…"), "importPngAction", {}, &MainWindow::importPng);
    add(file, QStringLiteral("Экспорт в PNG…"), "exportPngAction", {}, &MainWindow::exportPng);
    add(file, QStringLiteral("Экспорт в Xcursor…"), "exportXcursorAction", {},
        &MainWindow::exportXcursor);
    add(file, QStringLiteral("Установить в тему курсоров…"), "installThemeAction", {},
        &MainWindow::installIntoTheme);
    file->addSeparator();
    add(file, QStringLiteral("Выход"), "quitAction", {QKeySequence(Qt::CTRL | Qt::Key_Q)},
        &MainWindow::quit);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    edit->setObjectName(QStringLiteral("editMenu"));
    undoAction_ = add(edit, QStringLiteral("Отменить"), "undoAction",
                      {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &MainWindow::undo);
    redoAction_ =
        add(edit, QStringLiteral("Повторить"), "redoAction",
            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
            &MainWindow::redo);
    edit->addSeparator();
    struct Transformation {
        const char* text;
        const char* name;
        QKeySequence key;
        Document (*apply)(const Document&);
    };
    const Transformation transformations[] = {
        {"Отразить слева направо", "mirrorLeftRightAction", QKeySequence(Qt::CTRL | Qt::Key_H),
         mirrorLeftRight},
        {"Отразить сверху вниз", "mirrorTopBottomAction",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), mirrorTopBottom},
        {"Повернуть по часовой стрелке", "rotateClockwiseAction", {}, rotateClockwise},
        {"Повернуть против часовой стрелки",
         "rotateCounterClockwiseAction",
         {},
         rotateCounterClockwise},
        {"Сдвинуть влево", "shiftLeftAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left),
         shiftLeft},
        {"Сдвинуть вправо", "shiftRightAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right),
         shiftRight},
        {"Сдвинуть вверх", "shiftUpAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up),
         shiftUp},
        {"Сдвинуть вниз", "shiftDownAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down),
         shiftDown},
        {"Поменять чёрный и белый", "swapBlackAndWhiteAction", {}, swapBlackAndWhite},
        {"Очистить", "clearAction", {}, clear},
    };
    for (const Transformation& t : transformations) {
        const auto apply = t.apply;
        QList<QKeySequence> keys;
        if (!t.key.isEmpty()) keys.append(t.key);
        add(edit, QString::fromUtf8(t.text), t.name, keys,
            [this, apply] { changeDocument(apply(document_)); });
    }

    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("В&ид"));
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    add(viewMenu, QStringLiteral("Просмотр"), "previewAction", {QKeySequence(Qt::CTRL | Qt::Key_P)},
        &MainWindow::showPreview);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Спр&авка"));
    help->setObjectName(QStringLiteral("helpMenu"));
    add(help, QStringLiteral("Клавиши"), "keysAction", {}, [this] {
        showInformation(QMessageBox::NoIcon, QStringLiteral("Клавиши"), shortcutsText(), "keysBox");
    });
    add(help, QStringLiteral("О программе"), "aboutAction", {}, [this] {
        showInformation(QMessageBox::NoIcon, QStringLiteral("О программе"), aboutText(),
                        "aboutBox");
    });

    // Keys 1..5 pick the palette's tools top to bottom.
    const int paletteOrder[] = {1, 3, 2, 4, kHotspotTool};
    for (int key = 0; key < 5; ++key) {
        auto* pick = new QShortcut(QKeySequence(Qt::Key_1 + key), this);
        const int tool = paletteOrder[key];
        connect(pick, &QShortcut::activated, this, [this, tool] { setTool(tool); });
    }
    // F10 opens the first menu, as desktop programs do; Qt leaves it to the application.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this,
            [this, grid] { menuBar()->setActiveAction(grid->menuAction()); });
}

void MainWindow::setGrid(bool on) {
    gridOff_->setChecked(!on);
    gridOn_->setChecked(on);
    view_.grid = on;
    refreshCanvas();
}

void MainWindow::setCellSize(int size) {
    size = std::clamp(size, CanvasView::kMinCellSize, CanvasView::kMaxCellSize);
    view_.cellSize = size;
    if (cellSizeBar_->value() != size) cellSizeBar_->setValue(size);
    cellSizeText_->setText(QString::number(size));
    refreshCanvas();
}

void MainWindow::setTool(int tool) {
    if (tool < 1 || tool > 5) return;
    tool_ = tool;
    highlightTool();
}

void MainWindow::highlightTool() {
    if (tool_ == highlighted_) return;
    for (int t = 1; t <= 5; ++t)
        setTextColour(toolLabels_[static_cast<std::size_t>(t - 1)], t == tool_ ? kRed : kBlack);
    highlighted_ = tool_;
}

void MainWindow::changeDocument(const Document& next) {
    if (next == document_) return;
    history_.record(document_, fileLabel());
    document_ = next;
    refreshDocument();
}

void MainWindow::undo() {
    if (stroke_.active()) return;
    if (std::optional<HistoryEntry> back = history_.undo(document_, fileLabel())) {
        document_ = back->document;
        setFileFromLabel(back->label);
        refreshDocument();
    }
}

void MainWindow::redo() {
    if (stroke_.active()) return;
    if (std::optional<HistoryEntry> again = history_.redo(document_, fileLabel())) {
        document_ = again->document;
        setFileFromLabel(again->label);
        refreshDocument();
    }
}

std::string MainWindow::fileLabel() const {
    // Paths are absolute, so a leading '*' cannot be part of one.
    std::string label = converted_ ? "*" : "";
    label.append(QFile::encodeName(filePath_).constData());
    return label;
}

void MainWindow::setFileFromLabel(const std::string& label) {
    const bool converted = !label.empty() && label.front() == '*';
    setFile(QFile::decodeName(QByteArray::fromStdString(converted ? label.substr(1) : label)),
            converted);
}

void MainWindow::setFile(const QString& path, bool converted) {
    filePath_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    converted_ = converted;
    // The next save goes where the file is.
    if (!filePath_.isEmpty()) saveFolder_ = QFileInfo(filePath_).absolutePath();
}

void MainWindow::refreshDocument() {
    refreshCanvas();
    refreshTitle();
    undoAction_->setEnabled(history_.canUndo());
    redoAction_->setEnabled(history_.canRedo());
    if (preview_) preview_->setDocument(document_);
}

void MainWindow::refreshCanvas() {
    // The canvas says what it recomposed; an unchanged picture costs nothing more.
    const PixelRect changed = canvas_.frame(document_, view_);
    if (!changed.empty()) client_->canvasChanged(changed);
}

bool MainWindow::isModified() const {
    return !cleanDocument_ || *cleanDocument_ != document_ || cleanPath_ != filePath_;
}

void MainWindow::refreshTitle() {
    if (filePath_.isEmpty() && !isModified()) {
        setWindowTitle(kTitle);
    } else {
        const QString name =
            filePath_.isEmpty() ? QStringLiteral("Без имени") : QFileInfo(filePath_).fileName();
        setWindowTitle(name + QStringLiteral("[*] — ") + kTitle);
    }
    setWindowModified(isModified());
}

QString MainWindow::proposedName() const {
    if (filePath_.isEmpty()) return QStringLiteral("Имя файла");
    QString name = QFileInfo(filePath_).fileName();
    // A converted original is never proposed to be written over.
    if (converted_) {
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot > 0) name.truncate(dot);
        return name + QStringLiteral("-чб");
    }
    if (name.endsWith(kCursorSuffix, Qt::CaseInsensitive)) name.chop(kCursorSuffix.size());
    return name;
}

void MainWindow::pointerPressed(QPointF position, Qt::MouseButton button) {
    showReadout(position);
    if (stroke_.active()) return;
    const PointerButton which = button == Qt::LeftButton     ? PointerButton::Left
                                : button == Qt::RightButton  ? PointerButton::Right
                                : button == Qt::MiddleButton ? PointerButton::Middle
                                                             : PointerButton::Other;
    strokeStart_ = document_;
    if (stroke_.press(document_, position.x(), position.y(), which, tool_, view_.cellSize))
        refreshStroke();
}

void MainWindow::pointerMoved(QPointF position) {
    showReadout(position);
    if (stroke_.move(document_, position.x(), position.y(), view_.cellSize)) refreshStroke();
}

void MainWindow::pointerReleased() {
    if (!stroke_.active()) return;
    stroke_.release();
    // The whole stroke is one step of the history.
    if (document_ != strokeStart_) {
        history_.record(strokeStart_, fileLabel());
        refreshDocument();
    }
}

void MainWindow::refreshStroke() {
    // While a stroke runs, the canvas and the preview follow each cell; the title and the
    // history wait for its end.
    refreshCanvas();
    if (preview_) preview_->setDocument(document_);
}

void MainWindow::showReadout(QPointF position) {
    readout_->setText(
        QString::fromStdString(readoutText(cellAt(position.x(), position.y(), view_.cellSize))));
}

void MainWindow::showSaveDialog() {
    if (!isEnabled()) return;
    auto* dialog = new SaveDialog(saveFolder_, proposedName(), this);
    connect(dialog, &SaveDialog::saveRequested, this,
            [this, dialog](const QString& path) { dialog->saveFinished(saveFile(path)); });
    // A folder chosen there stays the place to save, even if this save is cancelled.
    connect(dialog, &SaveDialog::folderChanged, this,
            [this](const QString& folder) { saveFolder_ = folder; });
    dialog->show();
}

void MainWindow::showOpenDialog() {
    if (!isEnabled()) return;
    auto* dialog = new OpenDialog(saveFolder_, this);
    connect(dialog, &OpenDialog::openRequested, this, &MainWindow::openFile);
    dialog->show();
}

QFileDialog* MainWindow::fileDialog(const QString& title, bool saving, const QStringList& filters,
                                    const QString& name) {
    // Not native and not blocking: it looks the same everywhere and tests can answer it.
    auto* dialog = new QFileDialog(this, title, saveFolder_);
    dialog->setObjectName(QStringLiteral("fileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilters(filters);
    if (!name.isEmpty()) dialog->selectFile(name);
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

void MainWindow::importPng() {
    if (!isEnabled()) return;
    QFileDialog* dialog =
        fileDialog(QStringLiteral("Импорт из PNG"), false,
                   {QStringLiteral("Изображения (*.png *.bmp *.gif *.jpg *.jpeg)"),
                    QStringLiteral("Все файлы (*)")});
    connect(dialog, &QFileDialog::fileSelected, this, &MainWindow::importImageFile);
    dialog->open();
}

bool MainWindow::importImageFile(const QString& path) {
    const Result<Imported> imported = importImage(path);
    if (!imported) {
        showError(imported.status());
        return false;
    }
    takeOpened(path, imported->document, imported->exact, imported->notice);
    return true;
}

void MainWindow::exportPng() {
    if (!isEnabled()) return;
    QFileDialog* dialog =
        fileDialog(QStringLiteral("Экспорт в PNG"), true,
                   {QStringLiteral("Изображения PNG (*.png)")}, exportName(QStringLiteral(".png")));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    // The enlarged copy: each cell n x n pixels, same palette.
    auto* scale = new QComboBox(dialog);
    scale->setObjectName(QStringLiteral("pngScale"));
    for (int n : {1, 2, 3, 4, 8})
        scale->addItem(QStringLiteral("%1 × %1 точек на клетку").arg(n), n);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QStringLiteral("Размер:"), dialog), row, 0);
        grid->addWidget(scale, row, 1);
    }
    connect(dialog, &QFileDialog::fileSelected, this, [this, scale](const QString& path) {
        const Status written = writeCursorPng(path, document_, scale->currentData().toInt());
        if (!written) showError(written);
    });
    dialog->open();
}

void MainWindow::exportXcursor() {
    if (!isEnabled()) return;
    QFileDialog* dialog = fileDialog(QStringLiteral("Экспорт в Xcursor"), true,
                                     {QStringLiteral("Все файлы (*)")}, exportName(QString()));
    connect(dialog, &QFileDialog::fileSelected, this, &MainWindow::exportXcursorFile);
    dialog->open();
}

Status MainWindow::exportXcursorFile(const QString& path) {
    const Status written =
        writeXcursorFile(std::filesystem::path(QFile::encodeName(path).toStdString()), document_);
    if (!written)
        showError(written);
    else if (hasInverseCells(document_))
        showNotice(QString::fromUtf8(kInverseCellsNotice.data(),
                                     static_cast<qsizetype>(kInverseCellsNotice.size())));
    return written;
}

void MainWindow::installIntoTheme() {
    if (!isEnabled()) return;
    auto* dialog = new ThemeDialog(document_, this);
    dialog->open();
}

QString MainWindow::exportName(const QString& suffix) const {
    QString name =
        filePath_.isEmpty() ? QStringLiteral("cursor") : QFileInfo(filePath_).completeBaseName();
    return QDir(saveFolder_).filePath(name + suffix);
}

Status MainWindow::saveFile(const QString& path) {
    const Status saved =
        writeCursorFile(std::filesystem::path(QFile::encodeName(path).toStdString()), document_);
    if (!saved) {
        showError(saved);
        return saved;
    }
    setFile(path, false);
    cleanDocument_ = document_;
    cleanPath_ = filePath_;
    // Saved, a drawing kept over an exit is needed no more.
    if (!keptPath_.isEmpty()) recovery::discard(keptPath_);
    keptPath_.clear();
    keptDocument_.reset();
    refreshTitle();
    return saved;
}

bool MainWindow::openFile(const QString& path) {
    const Result<OpenedCursor> opened =
        openCursorFile(std::filesystem::path(QFile::encodeName(path).toStdString()));
    if (!opened) {
        showError(opened.status());
        return false;
    }
    takeOpened(path, opened->document, opened->exact, opened->notice);
    return true;
}

void MainWindow::takeOpened(const QString& path, const Document& document, bool exact,
                            const std::string& notice) {
    // An open that replaced the drawing is a step of the history, so it can be taken back.
    history_.record(document_, fileLabel());
    document_ = document;
    setFile(path, !exact);
    // A converted drawing is no copy of its file: it stays marked until it is saved.
    cleanDocument_ = exact ? std::optional<Document>(document_) : std::nullopt;
    cleanPath_ = filePath_;
    refreshDocument();
    if (!notice.empty()) showNotice(QString::fromStdString(notice));
}

void MainWindow::showNotice(const QString& text) {
    showInformation(QMessageBox::Information, kTitle, text, "noticeBox");
}

void MainWindow::showInformation(QMessageBox::Icon icon, const QString& title, const QString& text,
                                 const char* name) {
    // A window of its own, but owned by this one, so it goes with the editor; it waits for
    // no one.
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, this);
    box->setObjectName(QString::fromLatin1(name));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::NonModal);
    box->setWindowIcon(windowIcon());
    box->show();
}

void MainWindow::showError(const Status& status) {
    // Not a child: a child would be disabled with this window. Shown without a nested event
    // loop, so the editor goes on while it is open.
    auto* box = new QMessageBox(QMessageBox::Warning, kTitle,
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

QMessageBox* MainWindow::errorBox() const {
    for (auto it = errorBoxes_.crbegin(); it != errorBoxes_.crend(); ++it)
        if (*it) return it->data();
    return nullptr;
}

void MainWindow::showPreview() {
    if (!preview_) {
        preview_ = new PreviewWindow(this);
        preview_->setObjectName(QStringLiteral("previewWindow"));
        preview_->setDocument(document_);
    }
    // Shown and raised, not activated: the keyboard stays with the drawing, and on X11 without
    // a window manager two windows asking for the focus would hand it back and forth.
    preview_->show();
    preview_->raise();
}

void MainWindow::openAtStart(const QString& path) { openFile(path); }

void MainWindow::restoreKept() {
    const recovery::Found found = recovery::newest();
    if (!found.notice.isEmpty()) showNotice(found.notice);
    if (!found.drawing) return;
    document_ = found.drawing->document;
    const QString& path = found.drawing->filePath;
    // A file that is no cursor of ours was converted; it is never proposed to be written over.
    setFile(path, !path.isEmpty() && !path.endsWith(kCursorSuffix, Qt::CaseInsensitive));
    cleanDocument_.reset();
    cleanPath_ = filePath_;
    keptPath_ = found.drawing->keptPath;
    keptDocument_ = document_;
    refreshDocument();
    showNotice(QStringLiteral("Восстановлен несохранённый рисунок"));
}

void MainWindow::keepUnsaved() {
    if (!isModified() || (keptDocument_ && *keptDocument_ == document_ && !keptPath_.isEmpty()))
        return;
    const Result<QString> kept = recovery::keep(document_, filePath_);
    if (!kept) {
        std::fprintf(stderr, "curedit: %s\n", kept.message().c_str());
        return;
    }
    // The drawing kept before is this one's older self.
    if (!keptPath_.isEmpty()) recovery::discard(keptPath_);
    keptPath_ = kept.value();
    keptDocument_ = document_;
}

void MainWindow::quit() {
    keepUnsaved();
    QCoreApplication::exit(0);
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        // Centred, but never with the title bar above the top of the screen.
        const QRect available = screen()->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveCenter(available.center());
        frame.moveTop(std::max(frame.top(), available.top()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        move(frame.topLeft());
    }
    QMainWindow::showEvent(event);
}

namespace {

// The one local file a drop carries, or "" when it carries anything else: several files, a
// folder, a remote address.
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    const QString path = urls.first().toLocalFile();
    return QFileInfo(path).isDir() ? QString() : path;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (isEnabled() && !droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (!isEnabled() || path.isEmpty()) return;
    event->acceptProposedAction();
    openFile(path);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close button ends the program like "Выход", whatever dialogs are open.
    event->accept();
    quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    for (int tool = 1; tool <= 5; ++tool) {
        QLabel* picture = pictures_[static_cast<std::size_t>(tool - 1)];
        QLabel* label = toolLabels_[static_cast<std::size_t>(tool - 1)];
        if (watched != picture && watched != label) continue;
        auto* widget = static_cast<QWidget*>(watched);
        // Filters see events even of a disabled widget, which must ignore them.
        if (!widget->isEnabled()) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return true;
            case QEvent::MouseButtonRelease: {
                // A click: released over the box or name it was pressed on.
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (widget->rect().contains(mouse->position().toPoint())) setTool(tool);
                return true;
            }
            default:
                return false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace curedit
