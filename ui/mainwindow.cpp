#include "ui/mainwindow.h"

#include <unistd.h>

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
#include "ui/recovery.h"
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
      canvas_(std::move(bitmaps)),
      documentFile_(session_, fileHooks()) {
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
    setCentralWidget(client_);
    connect(client_, &CanvasWidget::pointerPressed, this, &MainWindow::pointerPressed);
    connect(client_, &CanvasWidget::pointerMoved, this, &MainWindow::pointerMoved);
    connect(client_, &CanvasWidget::pointerReleased, this, [this] { pointerReleased(); });
    connect(client_, &CanvasWidget::zoomRequested, this,
            [this](int steps) { setCellSize(view_.cellSize + steps); });
    connect(client_, &CanvasWidget::pointerLeft, this, [this] {
        if (!session_.strokeActive()) setReadout(QString());
    });
    connect(client_, &CanvasWidget::keyboardMoved, this, &MainWindow::moveKeyCell);
    connect(client_, &CanvasWidget::keyboardPressed, this, &MainWindow::pressKeyCell);
    connect(client_, &CanvasWidget::resized, this, &MainWindow::layoutClient);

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
    refreshCellCursor();
}

DocumentFile::Hooks MainWindow::fileHooks() {
    return {
        .open = [](const std::string& path) { return openDrawing(QString::fromStdString(path)); },
        .discardKept =
            [](const std::string& kept) { recovery::discard(QString::fromStdString(kept)); },
        .keepOneFilePerRole =
            [](const std::string& set, const std::string& saved) {
                return removeOtherRoleFile(QString::fromStdString(set),
                                           QString::fromStdString(saved));
            },
        .noteRecent =
            [this](const std::string& path) { settings_.noteFile(QString::fromStdString(path)); }};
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
    for (const ActionInfo& row : actionTable()) {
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
        action->setCheckable(row.checked != nullptr);
        connect(action, &QAction::triggered, this, [this, run = row.run] { run(*this); });
        actions_.append(action);
        // The strip's context menu: the frame operations.
        if (row.menu == Menu::Frames) frameStrip_->addAction(action);
    }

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
    const qsizetype next =
        items.indexOf(file->findChild<QAction*>(QStringLiteral("saveAction"))) + 1;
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
    for (qsizetype i = 0; i < actions_.size(); ++i)
        actions_[i]->setText(actionText(actionTable()[std::size_t(i)].text));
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

void MainWindow::updateActions() {
    const std::span<const ActionInfo> rows = actionTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QAction* action = actions_[qsizetype(i)];
        if (rows[i].enabled) action->setEnabled(rows[i].enabled(*this));
        if (rows[i].checked) action->setChecked(rows[i].checked(*this));
    }
}

void MainWindow::transform(Document (*apply)(const Document&)) {
    if (allFrames_) {
        if (session_.changeAll(apply)) refreshDocument();
        return;
    }
    changeDocument(apply(document()));
}

void MainWindow::turn(Document (*drawing)(const Document&), Patch (*selected)(const Patch&)) {
    if (!session_.selection()) return transform(drawing);
    if (session_.transformSelection(selected)) refreshDocument();
    refreshSelection();
}

void MainWindow::setAllFrames(bool on) {
    allFrames_ = on;
    updateActions();
}

void MainWindow::cutSelection() {
    copySelection();
    deleteSelection();
}

void MainWindow::deleteSelection() {
    if (session_.deleteSelection()) refreshDocument();
    refreshSelection();
}

void MainWindow::selectAll() {
    session_.selectAll();
    // So that a drag moves it at once.
    setDrawingTool(DrawingTool::Selection);
    refreshSelection();
}

void MainWindow::dropSelection() {
    session_.dropSelection();
    refreshSelection();
}

void MainWindow::cancelShape() {
    if (session_.strokeActive()) {
        if (session_.cancel()) refreshDocument();
    } else if (session_.putSelectionBack()) {
        refreshDocument();
    }
    refreshSelection();
}

void MainWindow::outline() { changeDocument(outlined(document(), *toolInfo(kindTool_)->kind)); }

void MainWindow::addFrame(NewFrame from) {
    if (session_.addFrame(from)) refreshDocument();
}

void MainWindow::deleteFrame() {
    if (session_.deleteFrame()) refreshDocument();
}

void MainWindow::moveFrame(int offset) {
    if (session_.moveFrame(offset)) refreshDocument();
}

void MainWindow::stepFrame(int offset) {
    const std::size_t current = session_.currentFrame();
    if (offset < 0 && current == 0) return;
    goToFrame(offset < 0 ? current - 1 : current + 1);
}

void MainWindow::showOnionSkin(bool on) {
    onionSkin_ = on;
    refreshCanvas();
    updateActions();
}

void MainWindow::showKeys() {
    showMessage(this, {.title = tr("Клавиши"),
                       .text = shortcutsText(),
                       .objectName = QStringLiteral("keysBox"),
                       .format = Qt::RichText,
                       .standing = Standing::Modeless});
}

void MainWindow::showAbout() {
    showMessage(this, {.title = tr("О программе"),
                       .text = aboutText(),
                       .objectName = QStringLiteral("aboutBox"),
                       .format = Qt::RichText,
                       .standing = Standing::Modeless});
}

void MainWindow::openMenuBar() { menuBar()->setActiveAction(menuBar()->actions().constFirst()); }

void MainWindow::setGrid(bool on) {
    view_.grid = on;
    // Both marks, so that choosing the checked item keeps it checked.
    updateActions();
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

void MainWindow::refreshDocument() {
    refreshCanvas();
    refreshSelection();
    refreshTitle();
    updateActions();
    frameStrip_->setCursor(session_.cursor(), session_.currentFrame());
    if (preview_) preview_->setCursor(session_.cursor());
}

void MainWindow::refreshCanvas() {
    const Document* under = onionSkin_ ? session_.frameBeneath() : nullptr;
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
    const int s = view_.cellSize;
    client_->setCellCursor(PixelRect{keyCell_.column * s, keyCell_.row * s, s, s});
}

QPointF MainWindow::keyCellCentre() const {
    const int s = view_.cellSize;
    return QPointF((keyCell_.column + 0.5) * s, (keyCell_.row + 0.5) * s);
}

void MainWindow::moveKeyCell(int columns, int rows, bool constrained) {
    keyCell_ = {std::clamp(keyCell_.column + columns, 0, kCursorSize - 1),
                std::clamp(keyCell_.row + rows, 0, kCursorSize - 1)};
    showReadout(keyCellCentre());
    refreshCellCursor();
    // A shape or a selection being set by the keyboard follows the cell.
    pointerMoved(keyCellCentre(), constrained ? Qt::ShiftModifier : Qt::NoModifier);
}

void MainWindow::pressKeyCell(bool constrained) {
    showReadout(keyCellCentre());
    lastPointer_ = keyCellCentre();
    switch (session_.pressKey(keyCell_, tool_, drawingTool_, constrained)) {
        case Session::GestureStep::Recorded:
            refreshDocument();
            break;
        case Session::GestureStep::Shown:
            refreshStroke();
            break;
        case Session::GestureStep::Nothing:
            break;
    }
    refreshSelection();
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
    if (Session::pressTakesKind(pointerButton(button), keys & Qt::ControlModifier, tool_,
                                drawingTool_)) {
        if (const std::optional<Tool> kind =
                session_.toolOfCellAt(position.x(), position.y(), view_.cellSize))
            setTool(*kind);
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
    const DocumentFile::Outcome exported = documentFile_.exportXcursor(path.toStdString());
    showOutcome(exported);
    return exported.status;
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
    const DocumentFile::Outcome edited = documentFile_.editRole(path.toStdString(), exists);
    if (edited.ok()) refreshDocument();
    if (!showOutcome(edited)) return;
    raise();
    activateWindow();
}

namespace {

// A folder the program may make files in.
bool folderWritable(const std::string& folder) {
    return !folder.empty() && QFileInfo(QString::fromStdString(folder)).isDir() &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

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
    const DocumentFile::Outcome saved = documentFile_.save(path.toStdString());
    if (!saved.ok()) {
        showError(saved.status);
        return saved.status;
    }
    refreshTitle();
    if (!saved.tidied) showError(saved.tidied);
    emit fileSaved(filePath());
    return saved.status;
}

bool MainWindow::openFile(const QString& path) {
    const DocumentFile::Outcome opened = documentFile_.open(path.toStdString());
    if (opened.ok()) refreshDocument();
    return showOutcome(opened);
}

bool MainWindow::showOutcome(const DocumentFile::Outcome& outcome) {
    if (!outcome.ok()) {
        showError(outcome.status);
        return false;
    }
    if (!outcome.notice.empty()) showNotice(QString::fromStdString(outcome.notice.shown()));
    return true;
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
    if (!found.notice.isEmpty()) showNotice(found.notice);
    if (!found.drawing) return;
    const QString& path = found.drawing->filePath;
    session_.restore(
        found.drawing->frames.empty() ? Cursor(found.drawing->document)
                                      : Cursor(found.drawing->frames),
        path.isEmpty() ? std::string() : QFileInfo(path).absoluteFilePath().toStdString(),
        found.drawing->keptPath.toStdString());
    claim_ = std::move(found.drawing->claim);
    refreshDocument();
    showNotice(tr("Восстановлен несохранённый рисунок"));
}

std::vector<recovery::Keeping> MainWindow::keepDrawing(bool anywhere) {
    std::vector<recovery::Keeping> failures;
    if (!session_.needsKeeping()) return failures;
    QStringList folders{recovery::stateFolder()};
    if (anywhere && recovery::defaultStateFolder() != folders.first())
        folders << recovery::defaultStateFolder();
    for (const QString& folder : std::as_const(folders)) {
        recovery::Keeping kept = recovery::keepIn(folder, session_.cursor(), filePath());
        if (!kept.ok()) {
            failures.push_back(std::move(kept));
            continue;
        }
        // The drawing kept before is this one's older self; the new one is claimed before the
        // old one goes, so that no other editor takes either meanwhile.
        const std::string older = session_.kept(kept.keptPath.toStdString());
        if (!older.empty()) recovery::discard(QString::fromStdString(older));
        claim_ = std::move(kept.claim);
        return {};
    }
    return failures;
}

bool MainWindow::keepUnsaved() {
    const std::vector<recovery::Keeping> failures = keepDrawing(true);
    for (const recovery::Keeping& failed : failures)
        std::fprintf(stderr, "curedit: %s\n", failed.failure().toLocal8Bit().constData());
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
    const QString text = tr("Не удалось сохранить рисунок до следующего запуска: "
                            "%1 (папка «%2»)")
                             .arg(failed.reason, failed.folder);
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
    }
    QMainWindow::showEvent(event);
}

void MainWindow::fitToScreen() {
    const QRect available = screen()->availableGeometry();
    // The frame is known only once the window system has put it around the window; until
    // then it counts as nothing, and moveEvent fits again when it comes.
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
    // Below: the keys pressed in any control of this window.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // The control is told it may not override the window's key, which goes to the
            // action.
            if (isWindowKey(static_cast<QKeyEvent*>(event))) {
                event->ignore();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            followShift(key, true);
            if (moveSelectionByArrow(key) || triggerAtLatinPlace(key)) return true;
            break;
        }
        case QEvent::KeyRelease:
            followShift(static_cast<QKeyEvent*>(event), false);
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::followShift(const QKeyEvent* key, bool held) {
    if (key->key() != Qt::Key_Shift || !session_.strokeActive()) return;
    if (session_.move(lastPointer_.x(), lastPointer_.y(), view_.cellSize, held)) refreshStroke();
}

bool MainWindow::moveSelectionByArrow(const QKeyEvent* key) {
    if (!session_.selection() || session_.strokeActive()) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const int columns = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
    const int rows = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
    if (columns == 0 && rows == 0) return false;
    if (session_.moveSelection(columns, rows)) refreshDocument();
    refreshSelection();
    return true;
}

bool MainWindow::triggerAtLatinPlace(const QKeyEvent* key) {
    const int latin = latinKey(key);
    if (latin == key->key()) return false;
    const QKeySequence asLatin(QKeyCombination(key->modifiers(), Qt::Key(latin)));
    for (QAction* held : findChildren<QAction*>())
        if (held->isEnabled() && held->shortcuts().contains(asLatin)) {
            held->trigger();
            return true;
        }
    return false;
}

bool MainWindow::isWindowKey(const QKeyEvent* key) const {
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* held : findChildren<QAction*>())
        if (held->shortcuts().contains(pressed)) return true;
    return false;
}

}  // namespace curedit
