#include "ui/mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/shapes.h"
#include "core/transform.h"
#include "core/windowfit.h"
#include "cursorfile/ani.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/png.h"
#include "ui/bitmaps.h"
#include "ui/canvaswidget.h"
#include "ui/clipboard.h"
#include "ui/filetypes.h"
#include "ui/folderdialog.h"
#include "ui/framestrip.h"
#include "ui/helptexts.h"
#include "ui/messages.h"
#include "ui/opendialog.h"
#include "ui/openrule.h"
#include "ui/ownedwindow.h"
#include "ui/palette.h"
#include "ui/previewwindow.h"
#include "ui/recentfiles.h"
#include "ui/savedialog.h"
#include "ui/setwindow.h"
#include "ui/themedialog.h"
#include "ui/toolbar.h"
#include "ui/uifont.h"

namespace curedit {

namespace {

// The Latin letter at the place of a Cyrillic one in the Russian layout (ЙЦУКЕН), so that
// the letter keys work whichever of the two layouts is on. Platforms report a letter key as
// its upper-case character.
constexpr std::pair<char16_t, Qt::Key> kRussianLayout[] = {
    {u'Й', Qt::Key_Q}, {u'Ц', Qt::Key_W}, {u'У', Qt::Key_E}, {u'К', Qt::Key_R}, {u'Е', Qt::Key_T},
    {u'Н', Qt::Key_Y}, {u'Г', Qt::Key_U}, {u'Ш', Qt::Key_I}, {u'Щ', Qt::Key_O}, {u'З', Qt::Key_P},
    {u'Ф', Qt::Key_A}, {u'Ы', Qt::Key_S}, {u'В', Qt::Key_D}, {u'А', Qt::Key_F}, {u'П', Qt::Key_G},
    {u'Р', Qt::Key_H}, {u'О', Qt::Key_J}, {u'Л', Qt::Key_K}, {u'Д', Qt::Key_L}, {u'Я', Qt::Key_Z},
    {u'Ч', Qt::Key_X}, {u'С', Qt::Key_C}, {u'М', Qt::Key_V}, {u'И', Qt::Key_B}, {u'Т', Qt::Key_N},
    {u'Ь', Qt::Key_M},
};

// The key of a key event as the Latin layout names it: a Cyrillic letter becomes the Latin
// one at its place; any other key stays.
int latinKey(const QKeyEvent* event) {
    for (const auto& [cyrillic, latin] : kRussianLayout)
        if (event->key() == cyrillic) return latin;
    return event->key();
}

PointerButton pointerButton(Qt::MouseButton button) {
    return button == Qt::LeftButton     ? PointerButton::Left
           : button == Qt::RightButton  ? PointerButton::Right
           : button == Qt::MiddleButton ? PointerButton::Middle
                                        : PointerButton::Other;
}

}  // namespace

MainWindow::MainWindow(BuiltinBitmaps bitmaps, QWidget* parent)
    : QMainWindow(parent),
      session_(QDir::currentPath().toStdString()),
      canvas_(std::move(bitmaps)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(uiFont(8));
    setAcceptDrops(true);

    client_ = new CanvasWidget(canvas_.backbuf(), this);
    client_->setObjectName(QStringLiteral("client"));
    const windowfit::Extent least = windowfit::minimumClient();
    client_->setMinimumSize(least.width, least.height);
    client_->installEventFilter(this);
    setCentralWidget(client_);
    connect(client_, &CanvasWidget::pointerPressed, this, &MainWindow::pointerPressed);
    connect(client_, &CanvasWidget::pointerMoved, this, &MainWindow::pointerMoved);
    connect(client_, &CanvasWidget::pointerReleased, this, [this] { pointerReleased(); });
    connect(client_, &CanvasWidget::zoomRequested, this,
            [this](int steps) { setCellSize(view_.cellSize + steps); });
    connect(client_, &CanvasWidget::pointerLeft, this, [this] {
        if (!session_.strokeActive()) setReadout(QString());
    });

    buildControls();
    // The window starts with the focus on its first control, as it did before the drawing
    // took the focus: the cell cursor shows only once Tab brings the focus to the drawing.
    for (QWidget* next = client_->nextInFocusChain(); next && next != client_;
         next = next->nextInFocusChain())
        if (client_->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus();
            break;
        }
    buildMenus();
    retranslate();
    // The column's controls are placed for the first size; each size after that places
    // them anew from there.
    for (QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        designedColumn_.append({control, control->geometry()});
    // The first size, until the screen is known: the client area plus the menu bar.
    resize(windowfit::kDesignWidth,
           windowfit::kDesignHeight +
               (menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height()));

    refreshDocument();
}

MainWindow::~MainWindow() {
    for (const QPointer<QMessageBox>& box : std::as_const(errorBoxes_)) delete box.data();
}

void MainWindow::buildControls() {
    palette_ = new Palette(toImage(canvas_.bitmaps().toolPicture), client_);
    palette_->setGeometry(752, 8, 257, 409);
    palette_->setCurrent(tool_);
    connect(palette_, &Palette::toolClicked, this, &MainWindow::setTool);

    // Beside the readout, in the row that keeps its height in every window.
    toolBar_ = new ToolBar(client_);
    toolBar_->setGeometry(752, 664, 136, 33);
    toolBar_->setCurrent(drawingTool_);
    connect(toolBar_, &ToolBar::toolClicked, this, &MainWindow::setDrawingTool);

    cellSizeBar_ = new QScrollBar(Qt::Horizontal, client_);
    cellSizeBar_->setObjectName(QStringLiteral("HScroll1"));
    cellSizeBar_->setGeometry(752, 432, 225, 17);
    cellSizeBar_->setRange(CanvasView::kMinCellSize, largestCellSize_);
    cellSizeBar_->setSingleStep(1);
    cellSizeBar_->setPageStep(1);
    cellSizeBar_->setValue(view_.cellSize);
    // Fires both for steps and, with tracking on, while the thumb is dragged.
    connect(cellSizeBar_, &QScrollBar::valueChanged, this, &MainWindow::setCellSize);

    cellSizeText_ = new QLineEdit(QStringLiteral("Text1"), client_);
    cellSizeText_->setObjectName(QStringLiteral("Text1"));
    cellSizeText_->setGeometry(976, 432, 33, 19);
    cellSizeText_->setReadOnly(true);
    cellSizeText_->setTextMargins(0, 0, 0, 0);
    cellSizeText_->setText(QString::number(view_.cellSize));

    saveButton_ = new QPushButton(client_);
    saveButton_->setObjectName(QStringLiteral("Command1"));
    saveButton_->setGeometry(752, 456, 257, 57);
    connect(saveButton_, &QPushButton::clicked, this, &MainWindow::showSaveDialog);

    openButton_ = new QPushButton(client_);
    openButton_->setObjectName(QStringLiteral("Command3"));
    openButton_->setGeometry(752, 520, 257, 57);
    connect(openButton_, &QPushButton::clicked, this, &MainWindow::showOpenDialog);

    quitButton_ = new QPushButton(client_);
    quitButton_->setObjectName(QStringLiteral("Command2"));
    quitButton_->setGeometry(752, 600, 257, 57);
    connect(quitButton_, &QPushButton::clicked, this, &MainWindow::quit);

    // The frames go in the row beneath the drawing tools and the readout, at the foot of the
    // column, which every window size keeps.
    frameStrip_ = new FrameStrip(client_);
    frameStrip_->setGeometry(752, 736 - FrameStrip::kHeight, 257, FrameStrip::kHeight);
    connect(frameStrip_, &FrameStrip::frameClicked, this, &MainWindow::goToFrame);

    readout_ = new QLabel(QStringLiteral("Label6"), client_);
    readout_->setObjectName(QStringLiteral("Label6"));
    readout_->setGeometry(896, 664, 97, 33);
    readout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    readout_->setFont(uiFont(24));
    fitCaption(readout_, QStringLiteral("Label6"));  // wider than any readout, "32:32"
}

void MainWindow::buildMenus() {
    for (std::size_t i = 0; i < kMenus.size(); ++i) {
        menus_[i] = menuBar()->addMenu(QString());
        menus_[i]->setObjectName(QString::fromLatin1(kMenus[i].objectName));
    }
    for (const ActionInfo& row : kActions) {
        QAction* action = nullptr;
        if (row.menu == Menu::None) {
            // A key without an item: the window itself holds it.
            action = new QAction(this);
            addAction(action);
        } else {
            QMenu* menu = menus_[static_cast<std::size_t>(row.menu)];
            if (row.separatorBefore) menu->addSeparator();
            action = menu->addAction(QString());
        }
        action->setObjectName(QString::fromLatin1(row.objectName));
        action->setShortcuts(actionKeys(row));
        action->setCheckable(row.checkable);
        const Command command = row.command;
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        actions_[static_cast<std::size_t>(command)] = action;
    }
    action(Command::GridOn)->setChecked(view_.grid);
    action(Command::GridOff)->setChecked(!view_.grid);
    undoAction_ = action(Command::Undo);
    redoAction_ = action(Command::Redo);
    // The strip's context menu: the frame operations.
    for (const ActionInfo& row : kActions)
        if (row.menu == Menu::Frames) frameStrip_->addAction(action(row.command));

    // The palette's keys, held by the window as the keys without an item are.
    for (const ToolInfo& tool : kTools) {
        auto* pick = new QAction(this);
        toolActions_.append(pick);
        pick->setShortcut(
            QKeySequence::fromString(QString::fromUtf8(tool.key), QKeySequence::PortableText));
        const Tool which = tool.tool;
        connect(pick, &QAction::triggered, this, [this, which] { setTool(which); });
        addAction(pick);
    }
    for (const DrawingToolInfo& tool : kDrawingTools) {
        auto* pick = new QAction(this);
        drawingToolActions_.append(pick);
        pick->setObjectName(QString::fromLatin1(tool.objectName) + QStringLiteral("Action"));
        pick->setShortcut(
            QKeySequence::fromString(QString::fromUtf8(tool.key), QKeySequence::PortableText));
        const DrawingTool which = tool.tool;
        connect(pick, &QAction::triggered, this, [this, which] { setDrawingTool(which); });
        addAction(pick);
    }
    // The focused control must not take the window's keys for its own (a scroll bar its arrows,
    // a text box its Ctrl+Z): every key of the window is looked at before any control sees it.
    qApp->installEventFilter(this);

    // «Недавние файлы» follows «Сохранить…»: a submenu the settings fill at run time.
    QMenu* file = menus_[static_cast<std::size_t>(Menu::File)];
    auto* recentFiles = new RecentFilesMenu(settings_, file);
    const QList<QAction*> items = file->actions();
    const qsizetype next = items.indexOf(action(Command::Save)) + 1;
    file->insertMenu(next < items.size() ? items[next] : nullptr, recentFiles);
    connect(recentFiles, &RecentFilesMenu::fileChosen, this, &MainWindow::openFile);

    // «Вид → Язык»: the two languages, each named in its own.
    QMenu* view = menus_[static_cast<std::size_t>(Menu::View)];
    languageMenu_ = view->addMenu(QString());
    languageMenu_->setObjectName(QStringLiteral("languageMenu"));
    auto* languages = new QActionGroup(languageMenu_);
    struct LanguageItem {
        Language language;
        const char* name;
        const char* objectName;
    };
    static constexpr LanguageItem kLanguageItems[] = {
        {Language::Russian, "Русский", "russianAction"},
        {Language::English, "English", "englishAction"},
    };
    for (const LanguageItem& row : kLanguageItems) {
        const Language language = row.language;
        QAction* item = languageMenu_->addAction(QString::fromUtf8(row.name));
        item->setObjectName(QString::fromLatin1(row.objectName));
        item->setCheckable(true);
        item->setChecked(language == currentLanguage());
        languages->addAction(item);
        connect(item, &QAction::triggered, this, [this, language] { chooseLanguage(language); });
    }
}

void MainWindow::chooseLanguage(Language language) {
    settings_.rememberLanguage(language);
    if (language != currentLanguage()) useLanguage(language);
}

void MainWindow::retranslate() {
    client_->setAccessibleName(tr("Рисунок"));
    client_->setAccessibleDescription(
        tr("Клетки курсора 32 × 32: левая кнопка мыши рисует выбранным инструментом, "
           "правая — прозрачным; с клавиатуры стрелки выбирают клетку, пробел "
           "рисует"));
    cellSizeBar_->setToolTip(tr("Размер клетки на экране, в точках"));
    cellSizeBar_->setAccessibleName(tr("Размер клетки"));
    cellSizeBar_->setAccessibleDescription(cellSizeBar_->toolTip());
    cellSizeText_->setToolTip(cellSizeBar_->toolTip());
    cellSizeText_->setAccessibleName(cellSizeBar_->accessibleName());
    cellSizeText_->setAccessibleDescription(cellSizeBar_->toolTip());
    saveButton_->setText(tr("Сохранить"));
    saveButton_->setToolTip(tr("Сохранить курсор в файл (Ctrl+S)"));
    openButton_->setText(tr("Открыть"));
    openButton_->setToolTip(tr("Открыть файл курсора (Ctrl+O)"));
    quitButton_->setText(tr("Выход"));
    quitButton_->setToolTip(tr("Закрыть редактор (Ctrl+Q)"));
    readout_->setToolTip(tr("Клетка под указателем: столбец:строка"));
    readout_->setAccessibleName(tr("Клетка под указателем"));
    readout_->setAccessibleDescription(readout_->toolTip());

    for (std::size_t i = 0; i < kMenus.size(); ++i)
        menus_[i]->setTitle(actionText(kMenus[i].title));
    for (const ActionInfo& row : kActions) action(row.command)->setText(actionText(row.text));
    for (qsizetype i = 0; i < toolActions_.size(); ++i)
        toolActions_[i]->setText(
            QCoreApplication::translate("Tools", kTools[std::size_t(i)].caption));
    for (qsizetype i = 0; i < drawingToolActions_.size(); ++i)
        drawingToolActions_[i]->setText(
            QCoreApplication::translate("Tools", kDrawingTools[std::size_t(i)].caption));
    languageMenu_->setTitle(tr("&Язык"));
    // Another window may have chosen it.
    const QList<QAction*> languageItems = languageMenu_->actions();
    languageItems[0]->setChecked(currentLanguage() == Language::Russian);
    languageItems[1]->setChecked(currentLanguage() == Language::English);
    refreshTitle();
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QMainWindow::changeEvent(event);
}

QAction* MainWindow::action(Command command) const {
    return actions_[static_cast<std::size_t>(command)];
}

void MainWindow::transform(Document (*apply)(const Document&)) {
    if (action(Command::AllFrames)->isChecked()) {
        if (session_.changeAll(apply)) refreshDocument();
        return;
    }
    changeDocument(apply(document()));
}

void MainWindow::runCommand(Command command) {
    const auto frames = [this](bool changed) {
        if (changed) refreshDocument();
    };
    // Mirrors and turns act on the selection when there is one.
    const auto turn = [this](Document (*drawing)(const Document&),
                             Patch (*selected)(const Patch&)) {
        if (!session_.selection()) return transform(drawing);
        if (session_.transformSelection(selected)) refreshDocument();
        refreshSelection();
    };
    switch (command) {
        case Command::GridOn:
            return setGrid(true);
        case Command::GridOff:
            return setGrid(false);
        case Command::Open:
            return showOpenDialog();
        case Command::Save:
            return showSaveDialog();
        case Command::ImportPng:
            return importPng();
        case Command::ExportPng:
            return exportPng();
        case Command::ExportXcursor:
            return exportXcursor();
        case Command::InstallTheme:
            return installIntoTheme();
        case Command::CursorSet:
            return chooseSetFolder();
        case Command::Quit:
            quit();
            return;
        case Command::Undo:
            return undo();
        case Command::Redo:
            return redo();
        case Command::Cut:
            copySelection();
            if (session_.deleteSelection()) refreshDocument();
            return refreshSelection();
        case Command::Copy:
            return copySelection();
        case Command::Paste:
            return pasteClipboard();
        case Command::Delete:
            if (session_.deleteSelection()) refreshDocument();
            return refreshSelection();
        case Command::SelectAll:
            session_.selectAll();
            // So that a drag moves it at once.
            setDrawingTool(DrawingTool::Selection);
            return refreshSelection();
        case Command::DropSelection:
            session_.dropSelection();
            return refreshSelection();
        case Command::MirrorLeftRight:
            return turn(mirrorLeftRight, mirroredLeftRight);
        case Command::MirrorTopBottom:
            return turn(mirrorTopBottom, mirroredTopBottom);
        case Command::RotateClockwise:
            return turn(rotateClockwise, turnedClockwise);
        case Command::RotateCounterClockwise:
            return turn(rotateCounterClockwise, turnedCounterClockwise);
        case Command::ShiftLeft:
            return transform(shiftLeft);
        case Command::ShiftRight:
            return transform(shiftRight);
        case Command::ShiftUp:
            return transform(shiftUp);
        case Command::ShiftDown:
            return transform(shiftDown);
        case Command::SwapBlackAndWhite:
            return transform(swapBlackAndWhite);
        case Command::Clear:
            return transform(clear);
        case Command::Outline:
            return changeDocument(outlined(document(), *toolInfo(kindTool_)->kind));
        case Command::ZoomIn:
            return setCellSize(view_.cellSize + 1);
        case Command::ZoomOut:
            return setCellSize(view_.cellSize - 1);
        case Command::CancelShape:
            if (session_.strokeActive()) {
                if (session_.cancel()) refreshDocument();
            } else if (session_.putSelectionBack()) {
                refreshDocument();
            }
            return refreshSelection();
        case Command::AllFrames:
            return;  // the mark is the state
        case Command::AddFrameCopy:
            return frames(session_.addFrame(NewFrame::Copy));
        case Command::AddEmptyFrame:
            return frames(session_.addFrame(NewFrame::Empty));
        case Command::DeleteFrame:
            return frames(session_.deleteFrame());
        case Command::MoveFrameLeft:
            return frames(session_.moveFrame(-1));
        case Command::MoveFrameRight:
            return frames(session_.moveFrame(1));
        case Command::FrameTime:
            return showFrameTimeDialog();
        case Command::PreviousFrame:
            if (session_.currentFrame() > 0) goToFrame(session_.currentFrame() - 1);
            return;
        case Command::NextFrame:
            return goToFrame(session_.currentFrame() + 1);
        case Command::Preview:
            return showPreview();
        case Command::OnionSkin:
            return refreshCanvas();
        case Command::Keys:
            showMessage(this, {.title = tr("Клавиши"),
                               .text = shortcutsText(),
                               .objectName = QStringLiteral("keysBox"),
                               .format = Qt::RichText,
                               .standing = Standing::Modeless});
            return;
        case Command::About:
            showMessage(this, {.title = tr("О программе"),
                               .text = aboutText(),
                               .objectName = QStringLiteral("aboutBox"),
                               .format = Qt::RichText,
                               .standing = Standing::Modeless});
            return;
        case Command::MenuBar:
            menuBar()->setActiveAction(menuBar()->actions().constFirst());
            return;
    }
}

void MainWindow::setGrid(bool on) {
    // Each item sets both marks, so choosing the checked item keeps it checked.
    action(Command::GridOff)->setChecked(!on);
    action(Command::GridOn)->setChecked(on);
    view_.grid = on;
    refreshCanvas();
}

void MainWindow::setCellSize(int size) {
    size = std::clamp(size, CanvasView::kMinCellSize, largestCellSize_);
    view_.cellSize = size;
    if (cellSizeBar_->value() != size) cellSizeBar_->setValue(size);
    cellSizeText_->setText(QString::number(size));
    refreshCanvas();
    refreshSelection();
    refreshCellCursor();
}

void MainWindow::setTool(Tool tool) {
    const ToolInfo* info = toolInfo(tool);
    if (!info) return;
    tool_ = tool;
    if (info->kind) kindTool_ = tool;
    palette_->setCurrent(tool);
}

void MainWindow::setDrawingTool(DrawingTool tool) {
    if (!drawingToolInfo(tool)) return;
    drawingTool_ = tool;
    toolBar_->setCurrent(tool);
    if (tool_ == Tool::Hotspot) setTool(kindTool_);
}

void MainWindow::changeDocument(const Document& next) {
    if (session_.change(next)) refreshDocument();
}

void MainWindow::undo() {
    if (session_.undo()) refreshDocument();
}

void MainWindow::redo() {
    if (session_.redo()) refreshDocument();
}

void MainWindow::goToFrame(std::size_t index) {
    if (session_.goToFrame(index)) refreshDocument();
}

void MainWindow::setFrameTime(int ms) {
    if (session_.setFrameTime(ms)) refreshDocument();
}

void MainWindow::showFrameTimeDialog() {
    if (!isEnabled()) return;
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("frameTimeDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Время кадра"));
    dialog->setLabelText(
        tr("Время показа кадра, мс (от %1 до %2):").arg(kMinFrameMs).arg(kMaxFrameMs));
    dialog->setInputMode(QInputDialog::IntInput);
    dialog->setIntRange(kMinFrameMs, kMaxFrameMs);
    dialog->setIntValue(msFromTicks(session_.cursor().frame(session_.currentFrame()).ticks));
    dialog->setOkButtonText(tr("ОК"));
    dialog->setCancelButtonText(tr("Отмена"));
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QInputDialog::intValueSelected, this, &MainWindow::setFrameTime);
    dialog->open();
}

void MainWindow::refreshFrameActions() {
    const std::size_t count = session_.cursor().frameCount();
    const std::size_t current = session_.currentFrame();
    action(Command::AddFrameCopy)->setEnabled(count < kMaxFrames);
    action(Command::AddEmptyFrame)->setEnabled(count < kMaxFrames);
    action(Command::DeleteFrame)->setEnabled(count > 1);
    action(Command::MoveFrameLeft)->setEnabled(current > 0);
    action(Command::MoveFrameRight)->setEnabled(current + 1 < count);
}

void MainWindow::refreshDocument() {
    refreshCanvas();
    refreshSelection();
    refreshTitle();
    undoAction_->setEnabled(session_.canUndo());
    redoAction_->setEnabled(session_.canRedo());
    refreshFrameActions();
    frameStrip_->setCursor(session_.cursor(), session_.currentFrame());
    if (preview_) preview_->setCursor(session_.cursor());
}

void MainWindow::refreshCanvas() {
    // The frame before, where asked for: the first frame's is the last, as the animation
    // goes round.
    const Cursor& cursor = session_.cursor();
    const Document* under = nullptr;
    const QAction* onion = action(Command::OnionSkin);
    if (onion && onion->isChecked() && cursor.frameCount() > 1) {
        const std::size_t current = session_.currentFrame();
        under = &cursor.frame(current == 0 ? cursor.frameCount() - 1 : current - 1).document;
    }
    // The canvas says what it recomposed; an unchanged picture costs nothing more.
    const PixelRect changed = canvas_.frame(document(), view_, under);
    if (!changed.empty()) client_->canvasChanged(changed);
}

void MainWindow::refreshSelection() {
    const std::optional<CellRect>& selection = session_.selection();
    if (!selection) return client_->setSelectionOutline(std::nullopt);
    const int s = view_.cellSize;
    const PixelRect cells = PixelRect{selection->column * s, selection->row * s,
                                      selection->width * s, selection->height * s}
                                .intersected({0, 0, kCursorSize * s, kCursorSize * s});
    client_->setSelectionOutline(cells.empty() ? std::nullopt : std::optional<PixelRect>(cells));
}

void MainWindow::refreshCellCursor() {
    if (!client_->hasFocus()) return client_->setCellCursor(std::nullopt);
    const int s = view_.cellSize;
    client_->setCellCursor(PixelRect{keyCell_.column * s, keyCell_.row * s, s, s});
}

bool MainWindow::keyboardPaint(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) return false;
    const int dx = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
    const int dy = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
    const int s = view_.cellSize;
    const QPointF centre((keyCell_.column + 0.5) * s, (keyCell_.row + 0.5) * s);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    if (dx != 0 || dy != 0) {
        keyCell_ = {std::clamp(keyCell_.column + dx, 0, kCursorSize - 1),
                    std::clamp(keyCell_.row + dy, 0, kCursorSize - 1)};
        const QPointF moved((keyCell_.column + 0.5) * s, (keyCell_.row + 0.5) * s);
        showReadout(moved);
        refreshCellCursor();
        // A shape or a selection being set by the keyboard follows the cell.
        pointerMoved(moved, shift ? Qt::ShiftModifier : Qt::NoModifier);
        return true;
    }
    if (key->key() != Qt::Key_Space) return false;
    if (session_.strokeActive()) {
        // The second Space: the end of the shape.
        pointerMoved(centre, shift ? Qt::ShiftModifier : Qt::NoModifier);
        pointerReleased();
        return true;
    }
    pointerPressed(centre, Qt::LeftButton, Qt::NoModifier);
    // The pen, the fill and the hotspot paint at once; a shape or a selection waits for its
    // end.
    const DrawingToolInfo* tool = drawingToolInfo(drawingTool_);
    const bool twoEnds =
        tool_ != Tool::Hotspot && (tool->shape || drawingTool_ == DrawingTool::Selection);
    if (!twoEnds) pointerReleased();
    return true;
}

void MainWindow::copySelection() {
    if (const std::optional<Patch> cells = session_.selectedPatch()) copyToClipboard(*cells);
}

void MainWindow::pasteClipboard() {
    const Result<Pasted> pasted = pasteFromClipboard();
    if (!pasted) return showError(pasted.status());
    // The view shows the whole drawing: its top-left cell is the drawing's.
    if (session_.paste(pasted->patch, {0, 0})) refreshDocument();
    // A floating paste is there to be dragged into place.
    setDrawingTool(DrawingTool::Selection);
    if (!pasted->notice.empty()) showNotice(QString::fromStdString(pasted->notice));
}

void MainWindow::refreshTitle() {
    setWindowTitle(QString::fromStdString(session_.windowTitle()));
    setWindowModified(session_.isModified());
}

QString MainWindow::proposedName() const {
    return QString::fromStdString(session_.proposedSaveName());
}

void MainWindow::pointerPressed(QPointF position, Qt::MouseButton button,
                                Qt::KeyboardModifiers keys) {
    showReadout(position);
    lastPointer_ = position;
    if (session_.strokeActive()) return;
    // Ctrl and the left button with a tool that paints: the kind under the pointer becomes
    // the palette's.
    if (button == Qt::LeftButton && (keys & Qt::ControlModifier) && tool_ != Tool::Hotspot &&
        drawingTool_ != DrawingTool::Selection) {
        if (const std::optional<Cell> cell = cellAt(position.x(), position.y(), view_.cellSize))
            for (const ToolInfo& info : kTools)
                if (info.kind == document().cell(cell->column, cell->row)) setTool(info.tool);
        return;
    }
    if (session_.press(position.x(), position.y(), pointerButton(button), tool_, view_.cellSize,
                       drawingTool_))
        refreshStroke();
    refreshSelection();
}

void MainWindow::pointerMoved(QPointF position, Qt::KeyboardModifiers keys) {
    showReadout(position);
    lastPointer_ = position;
    if (session_.move(position.x(), position.y(), view_.cellSize, keys & Qt::ShiftModifier))
        refreshStroke();
    if (session_.strokeActive()) refreshSelection();
}

void MainWindow::pointerReleased() {
    // The whole stroke is one step of the history.
    if (session_.release()) refreshDocument();
    refreshSelection();
}

void MainWindow::refreshStroke() {
    // While a stroke runs, the canvas, the frames and the preview follow each cell; the title
    // and the history wait for its end.
    refreshCanvas();
    frameStrip_->setCursor(session_.cursor(), session_.currentFrame());
    if (preview_) preview_->setCursor(session_.cursor());
}

void MainWindow::showReadout(QPointF position) {
    setReadout(
        QString::fromStdString(readoutText(cellAt(position.x(), position.y(), view_.cellSize))));
}

void MainWindow::setReadout(const QString& text) {
    readout_->setText(text);
    // A screen reader hears the cell itself; off the drawing, what the readout is for.
    readout_->setAccessibleDescription(text.isEmpty() ? readout_->toolTip() : text);
}

void MainWindow::showSaveDialog() {
    if (!isEnabled()) return;
    // A drawing with a file is proposed where its file is; one without, where the last save went.
    const QString folder = filePath().isEmpty()
                               ? settings_.folder(FileDialogKind::Save, proposedFolder())
                               : proposedFolder();
    auto* dialog = new SaveDialog(
        folder, proposedName(), this,
        session_.cursor().frameCount() > 1 ? SaveDialog::Kind::Animation : SaveDialog::Kind::Still);
    saveDialog_ = dialog;
    connect(dialog, &SaveDialog::saveRequested, this, [this, dialog](const QString& path) {
        const bool thenQuit = quitAfterSave_;
        const Status saved = saveFile(path);
        if (saved) settings_.rememberFolder(FileDialogKind::Save, QFileInfo(path).absolutePath());
        dialog->saveFinished(saved);
        // Asked at an exit that could not keep the drawing: saved, it is safe, and the exit
        // goes on.
        if (saved && thenQuit) endProgram(0);
    });
    // A dialog that goes unsaved leaves the editor open.
    connect(dialog, &OwnedWindow::going, this, [this] { quitAfterSave_ = false; });
    // A folder chosen there stays the place to save, even if this save is cancelled.
    connect(dialog, &SaveDialog::folderChanged, this, [this](const QString& folder) {
        session_.setSaveFolder(folder.toStdString());
        settings_.rememberFolder(FileDialogKind::Save, folder);
    });
    dialog->show();
}

void MainWindow::showOpenDialog() {
    if (!isEnabled()) return;
    auto* dialog = new OpenDialog(settings_.folder(FileDialogKind::Open, saveFolder()), this);
    connect(dialog, &OpenDialog::openRequested, this, [this](const QString& path) {
        settings_.rememberFolder(FileDialogKind::Open, QFileInfo(path).absolutePath());
    });
    connect(dialog, &OpenDialog::openRequested, this, &MainWindow::openFile);
    dialog->show();
}

QFileDialog* MainWindow::fileDialog(FileDialogKind kind, const QString& title, bool saving,
                                    const QStringList& filters, const QString& name) {
    const QString folder = settings_.folder(kind, saveFolder());
    // Not native and not blocking: it looks the same everywhere and tests can answer it.
    auto* dialog = new QFileDialog(this, title, folder);
    dialog->setObjectName(QStringLiteral("fileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setIconProvider(translatedFileTypes());
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilters(filters);
    if (!name.isEmpty()) dialog->selectFile(QDir(folder).filePath(QFileInfo(name).fileName()));
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QFileDialog::fileSelected, this, [this, kind](const QString& path) {
        settings_.rememberFolder(kind, QFileInfo(path).absolutePath());
    });
    return dialog;
}

void MainWindow::importPng() {
    if (!isEnabled()) return;
    QFileDialog* dialog =
        fileDialog(FileDialogKind::Import, tr("Импорт из PNG"), false,
                   {tr("Изображения (*.png *.bmp *.gif *.jpg *.jpeg)"), tr("Все файлы (*)")});
    connect(dialog, &QFileDialog::fileSelected, this, &MainWindow::importImageFile);
    dialog->open();
}

bool MainWindow::importImageFile(const QString& path) { return openFile(path); }

void MainWindow::exportPng() {
    if (!isEnabled()) return;
    QFileDialog* dialog =
        fileDialog(FileDialogKind::ExportPng, tr("Экспорт в PNG"), true,
                   {tr("Изображения PNG (*.png)")}, exportName(QStringLiteral(".png")));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    // The enlarged copy: each cell n x n pixels, same palette.
    auto* scale = new QComboBox(dialog);
    scale->setObjectName(QStringLiteral("pngScale"));
    for (int n : {1, 2, 3, 4, 8}) scale->addItem(tr("%1 × %1 точек на клетку").arg(n), n);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(tr("Размер:"), dialog), row, 0);
        grid->addWidget(scale, row, 1);
    }
    connect(dialog, &QFileDialog::fileSelected, this, [this, scale](const QString& path) {
        const Status written = writeCursorPng(path, document(), scale->currentData().toInt());
        if (!written) showError(written);
    });
    dialog->open();
}

void MainWindow::exportXcursor() {
    if (!isEnabled()) return;
    QFileDialog* dialog = fileDialog(FileDialogKind::ExportXcursor, tr("Экспорт в Xcursor"), true,
                                     {tr("Все файлы (*)")}, exportName(QString()));
    connect(dialog, &QFileDialog::fileSelected, this, &MainWindow::exportXcursorFile);
    dialog->open();
}

Status MainWindow::exportXcursorFile(const QString& path) {
    const Status written = writeXcursorFile(
        std::filesystem::path(QFile::encodeName(path).toStdString()), session_.cursor());
    if (!written)
        showError(written);
    else if (hasInverseCells(session_.cursor()))
        showNotice(QString::fromStdString(Text(kInverseCellsText).shown()));
    return written;
}

void MainWindow::installIntoTheme() {
    if (!isEnabled()) return;
    auto* dialog = new ThemeDialog(session_.cursor(), this);
    dialog->open();
}

void MainWindow::chooseSetFolder() {
    if (!isEnabled()) return;
    auto* chooser = new FolderDialog(settings_.folder(FileDialogKind::Open, saveFolder()), this);
    chooser->setWindowTitle(tr("Папка набора курсоров"));
    // Once the chooser has gone and given the focus back: the set window then takes it, and
    // no two windows ask for it at once.
    connect(chooser, &FolderDialog::folderChosen, this, &MainWindow::showSetWindow,
            Qt::QueuedConnection);
    chooser->show();
}

void MainWindow::showSetWindow(const QString& folder) {
    if (setWindow_ && QDir(setWindow_->folder()) != QDir(folder)) delete setWindow_.data();
    if (!setWindow_) {
        setWindow_ = new SetWindow(folder, this);
        connect(setWindow_, &SetWindow::editRequested, this, &MainWindow::editSetRole);
        connect(this, &MainWindow::fileSaved, setWindow_, &SetWindow::fileSaved);
    }
    setWindow_->show();
    setWindow_->raise();
    setWindow_->activateWindow();
}

SetWindow* MainWindow::setWindow() const { return setWindow_; }

void MainWindow::editSetRole(const QString& path, bool exists) {
    // A dialog of this window is open: it is answered first.
    if (!isEnabled()) return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    setFolder_ = QFileInfo(absolute).absolutePath();
    if (!exists) {
        session_.open(Cursor(), absolute.toStdString(), false);
        refreshDocument();
    } else {
        const Result<OpenedDrawing> opened = openDrawing(absolute);
        if (!opened) return showError(opened.status());
        // Converted or not, the role's file is where the drawing goes back: a set shows what
        // its reader made of the file, and that is what is edited.
        session_.open(opened->cursor, absolute.toStdString(), false);
        refreshDocument();
        if (!opened->notice.empty()) showNotice(QString::fromStdString(opened->notice.shown()));
        settings_.noteFile(filePath());
    }
    raise();
    activateWindow();
}

namespace {

// A folder the program may make files in.
bool folderWritable(const std::string& folder) { return isWritableFolder(folder); }

}  // namespace

QString MainWindow::proposedFolder() const {
    return QString::fromStdString(
        session_.proposedSaveFolder(folderWritable, QDir::homePath().toStdString()));
}

QString MainWindow::exportName(const QString& suffix) const {
    return QDir(proposedFolder())
        .filePath(QString::fromStdString(session_.exportName(suffix.toStdString())));
}

Status MainWindow::saveFile(const QString& path) {
    // More than one frame is an animated cursor; one frame the cursor file it always was.
    const Status saved = writeCursorOrAnimation(
        std::filesystem::path(QFile::encodeName(path).toStdString()), session_.cursor());
    if (!saved) {
        showError(saved);
        return saved;
    }
    // Saved, a drawing kept over an exit is needed no more.
    const std::string kept = session_.saved(QFileInfo(path).absoluteFilePath().toStdString());
    if (!kept.empty()) recovery::discard(kept);
    refreshTitle();
    settings_.noteFile(filePath());
    if (!setFolder_.isEmpty())
        if (const Status tidied = removeOtherRoleFile(setFolder_, filePath()); !tidied)
            showError(tidied);
    emit fileSaved(filePath());
    return saved;
}

bool MainWindow::openFile(const QString& path) {
    const Result<OpenedDrawing> opened = openDrawing(path);
    if (!opened) {
        showError(opened.status());
        return false;
    }
    takeOpened(path, opened->cursor, opened->converted, opened->notice);
    return true;
}

void MainWindow::takeOpened(const QString& path, const Cursor& cursor, bool converted,
                            const Text& notice) {
    session_.open(cursor, QFileInfo(path).absoluteFilePath().toStdString(), converted);
    refreshDocument();
    if (!notice.empty()) showNotice(QString::fromStdString(notice.shown()));
    settings_.noteFile(filePath());
}

void MainWindow::showNotice(const QString& text) {
    showMessage(this, {.icon = QMessageBox::Information,
                       .title = programTitle(),
                       .text = text,
                       .objectName = QStringLiteral("noticeBox"),
                       .standing = Standing::Modeless});
}

void MainWindow::showError(const Status& status) {
    // A window of its own: a child would be disabled with this window while a dialog is open.
    QMessageBox* box = showMessage(this, {.icon = QMessageBox::Warning,
                                          .title = programTitle(),
                                          .text = QString::fromStdString(status.message()),
                                          .objectName = QStringLiteral("errorBox"),
                                          .standing = Standing::OwnWindow});
    errorBoxes_.removeAll(nullptr);
    errorBoxes_.append(box);
    // A message box takes its size as it is shown; only then can it be centred.
    placeOver(box, this);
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
        preview_->setCursor(session_.cursor());
    }
    // Shown and raised, not activated: the keyboard stays with the drawing, and on X11 without
    // a window manager two windows asking for the focus would hand it back and forth.
    preview_->show();
    preview_->raise();
}

void MainWindow::restoreKept() {
    recovery::Found found = recovery::newest();
    if (!found.notice.empty()) showNotice(toQString(found.notice));
    if (!found.drawing) return;
    const QString path = QFile::decodeName(found.drawing->filePath.c_str());
    session_.restore(
        found.drawing->cursor,
        path.isEmpty() ? std::string() : QFileInfo(path).absoluteFilePath().toStdString(),
        found.drawing->keptPath.string());
    claim_ = std::move(found.drawing->claim);
    refreshDocument();
    showNotice(tr("Восстановлен несохранённый рисунок"));
}

std::vector<recovery::Keeping> MainWindow::keepDrawing(bool anywhere) {
    std::vector<recovery::Keeping> failures;
    if (!session_.needsKeeping()) return failures;
    std::vector<std::filesystem::path> folders{recovery::stateFolder()};
    if (anywhere && recovery::defaultStateFolder() != folders.front())
        folders.push_back(recovery::defaultStateFolder());
    for (const std::filesystem::path& folder : folders) {
        recovery::Keeping kept = recovery::keepIn(folder, session_.cursor(), session_.file().path);
        if (!kept.ok()) {
            failures.push_back(std::move(kept));
            continue;
        }
        // The drawing kept before is this one's older self; the new one is claimed before the
        // old one goes, so that no other editor takes either meanwhile.
        const std::string older = session_.kept(kept.keptPath.string());
        if (!older.empty()) recovery::discard(older);
        claim_ = std::move(kept.claim);
        return {};
    }
    return failures;
}

bool MainWindow::keepUnsaved() {
    const std::vector<recovery::Keeping> failures = keepDrawing(true);
    for (const recovery::Keeping& failed : failures)
        std::fprintf(stderr, "curedit: %s\n", failed.failure().shown().c_str());
    keepFailed_ = !failures.empty();
    return !keepFailed_;
}

void MainWindow::quitUnattended() { endProgram(keepUnsaved() ? 0 : 1); }

void MainWindow::endProgram(int status) {
    if (keepFailedBox_) keepFailedBox_->close();
    QCoreApplication::exit(status);
}

bool MainWindow::quit() {
    // Asked already: the question stands until it is answered.
    if (keepFailedBox_) {
        keepFailedBox_->raise();
        keepFailedBox_->activateWindow();
        return false;
    }
    const std::vector<recovery::Keeping> failures = keepDrawing(false);
    if (failures.empty()) {
        endProgram(0);
        return true;
    }
    askHowToQuit(failures.front());
    return false;
}

void MainWindow::askHowToQuit(const recovery::Keeping& failed) {
    const QString text =
        tr("Не удалось сохранить рисунок до следующего запуска: "
           "%1 (папка «%2»)")
            .arg(toQString(failed.reason), QFile::decodeName(failed.folder.c_str()));
    auto saveAs = [this] {
        quitAfterSave_ = true;
        // A save dialog already open is the one to save in.
        if (saveDialog_ && saveDialog_->isVisible()) return saveDialog_->raise();
        showSaveDialog();
        // Another dialog of this window is open and none came: no later save is the exit's.
        if (!saveDialog_) quitAfterSave_ = false;
    };
    auto quitUnsaved = [this] {
        // The user let the drawing go: nothing is lost that anyone wanted.
        keepFailed_ = false;
        endProgram(0);
    };
    // A window of its own: a dialog open over this window must not disable it.
    keepFailedBox_ = showMessage(
        this,
        {.icon = QMessageBox::Warning,
         .title = programTitle(),
         .text = text,
         .objectName = QStringLiteral("keepFailedBox"),
         .standing = Standing::OwnWindow,
         .buttons = {{tr("Сохранить как…"), QMessageBox::AcceptRole, QMessageBox::Save, saveAs},
                     {tr("Выйти без сохранения"), QMessageBox::DestructiveRole,
                      QMessageBox::Discard, quitUnsaved},
                     {tr("Отмена"), QMessageBox::RejectRole, QMessageBox::Cancel, {}}},
         .defaultButton = 2,
         .escapeButton = 2});
    placeOver(keepFailedBox_, this);
    // The question takes the keys: Escape must reach it, not the window's own Escape.
    keepFailedBox_->raise();
    keepFailedBox_->activateWindow();
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        fitToScreen();
        // A frame that Qt draws itself (Wayland's) is known only once the window is shown,
        // and no move follows it there.
        QMetaObject::invokeMethod(
            this, [this] { refitToFrame(); }, Qt::QueuedConnection);
    }
    QMainWindow::showEvent(event);
}

void MainWindow::fitToScreen() {
    const QRect available = usableArea(screen());
    // The frame is known only once the window system has put it around the window; until
    // then it counts as nothing, and refitToFrame fits again when it comes.
    frameAround_ = frameGeometry().size() - size();
    const QSize aroundClient = size() - client_->size();  // the menu bar
    const QSize room = available.size() - frameAround_ - aroundClient;
    const windowfit::Extent client = windowfit::firstClient({room.width(), room.height()});
    fittedClient_ = QSize(client.width, client.height);
    resize(fittedClient_ + aroundClient);
    // Centred, but never with the title bar above the top of the screen.
    QRect frame(QPoint(0, 0), size() + frameAround_);
    frame.moveCenter(available.center());
    frame.moveTop(std::max(frame.top(), available.top()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    move(frame.topLeft());
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    refitToFrame();
}

void MainWindow::refitToFrame() {
    if (placed_ && !resizedByUser_ && frameGeometry().size() - size() != frameAround_)
        fitToScreen();
}

void MainWindow::layoutClient() {
    const windowfit::Extent client{client_->width(), client_->height()};
    if (placed_ && client_->size() != fittedClient_) resizedByUser_ = true;
    for (const auto& [control, designed] : std::as_const(designedColumn_)) {
        if (!control) continue;
        const PixelRect placed = windowfit::placeInColumn(
            {designed.x(), designed.y(), designed.width(), designed.height()}, client);
        control->setGeometry(placed.x, placed.y, placed.width, placed.height);
    }
    const int largest = windowfit::largestCellSize(client);
    if (largest == largestCellSize_) return;
    // Cells at the largest size follow it as the window grows; a size chosen smaller stays.
    const bool atLargest = view_.cellSize == largestCellSize_;
    largestCellSize_ = largest;
    canvas_.setShown(kCursorSize * largest);
    {
        const QSignalBlocker quiet(cellSizeBar_);
        cellSizeBar_->setRange(CanvasView::kMinCellSize, largest);
    }
    // What lay beyond a smaller square is bare window now.
    client_->update();
    setCellSize(atLargest ? largest : view_.cellSize);
}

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
    // The close button ends the program like "Выход", whatever dialogs are open; while the
    // editor stays open, so does its window.
    if (quit())
        event->accept();
    else
        event->ignore();
}

// This window already filters the application's events (for its keys); from now on it
// also acts on a request to quit.
void MainWindow::takeQuitRequests() { takesQuitRequests_ = true; }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (takesQuitRequests_ && watched == QCoreApplication::instance() &&
        event->type() == QEvent::Quit) {
        quitUnattended();
        return true;
    }
    if (watched == client_ && event->type() == QEvent::Resize) {
        layoutClient();
        return false;
    }
    const bool ours = watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this;
    // Shift pressed or let go while a shape is dragged constrains it, or frees it, at once.
    if (ours && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift && session_.strokeActive()) {
        if (session_.move(lastPointer_.x(), lastPointer_.y(), view_.cellSize,
                          event->type() == QEvent::KeyPress))
            refreshStroke();
        return false;
    }
    // The arrow keys move a selection by a cell, wherever the focus is.
    if (ours && event->type() == QEvent::KeyPress && session_.selection() &&
        !session_.strokeActive()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const int dx = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
        const int dy = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
        if (mods == Qt::NoModifier && (dx != 0 || dy != 0)) {
            if (session_.moveSelection(dx, dy)) refreshDocument();
            refreshSelection();
            return true;
        }
    }
    if (watched == client_ && event->type() == QEvent::KeyPress &&
        keyboardPaint(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == client_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        refreshCellCursor();
    // A letter key in the Russian layout that no shortcut took: the key at the same place in
    // the Latin layout, if it is one of this window's.
    if (ours && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int latin = latinKey(key);
        if (latin != key->key()) {
            const QKeySequence asLatin(QKeyCombination(key->modifiers(), Qt::Key(latin)));
            for (QAction* held : findChildren<QAction*>())
                if (held->isEnabled() && held->shortcuts().contains(asLatin)) {
                    held->trigger();
                    return true;
                }
        }
    }
    // A key that is one of this window's, pressed in a control of this window, is the
    // window's: the control is told it may not override it, and the key goes to the action.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* held : findChildren<QAction*>())
            for (const QKeySequence& shortcut : held->shortcuts())
                if (shortcut == pressed) {
                    event->ignore();
                    return true;
                }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace curedit
