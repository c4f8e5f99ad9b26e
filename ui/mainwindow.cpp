// The main window's wiring: its controls and menus built from the action table, the one
// updateActions, the messages, and the keys of any of its controls. What the actions do is
// in mainwindow_file.cpp, mainwindow_edit.cpp, mainwindow_frames.cpp and mainwindow_view.cpp.
#include "ui/mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <utility>

#include "core/windowfit.h"
#include "cursorfile/formats.h"
#include "ui/bitmaps.h"
#include "ui/canvaswidget.h"
#include "ui/framestrip.h"
#include "ui/helptexts.h"
#include "ui/messages.h"
#include "ui/ownedwindow.h"
#include "ui/palette.h"
#include "ui/recentfiles.h"
#include "ui/toolbar.h"
#include "ui/uifont.h"

namespace curedit {

namespace {

// The Latin key at the place of a Cyrillic letter in the Russian layout (ЙЦУКЕН), so that
// the letter keys work whichever of the two layouts is on. Platforms report a letter key as
// its upper-case character.
constexpr std::pair<char16_t, Qt::Key> kRussianLayout[] = {
    {u'Й', Qt::Key_Q},           {u'Ц', Qt::Key_W},
    {u'У', Qt::Key_E},           {u'К', Qt::Key_R},
    {u'Е', Qt::Key_T},           {u'Н', Qt::Key_Y},
    {u'Г', Qt::Key_U},           {u'Ш', Qt::Key_I},
    {u'Щ', Qt::Key_O},           {u'З', Qt::Key_P},
    {u'Ф', Qt::Key_A},           {u'Ы', Qt::Key_S},
    {u'В', Qt::Key_D},           {u'А', Qt::Key_F},
    {u'П', Qt::Key_G},           {u'Р', Qt::Key_H},
    {u'О', Qt::Key_J},           {u'Л', Qt::Key_K},
    {u'Д', Qt::Key_L},           {u'Я', Qt::Key_Z},
    {u'Ч', Qt::Key_X},           {u'С', Qt::Key_C},
    {u'М', Qt::Key_V},           {u'И', Qt::Key_B},
    {u'Т', Qt::Key_N},           {u'Ь', Qt::Key_M},
    {u'Х', Qt::Key_BracketLeft}, {u'Ъ', Qt::Key_BracketRight},
    {u'Ж', Qt::Key_Semicolon},   {u'Э', Qt::Key_Apostrophe},
    {u'Б', Qt::Key_Comma},       {u'Ю', Qt::Key_Period},
    {u'Ё', Qt::Key_QuoteLeft},
};

// The key of a key event as the Latin layout names it: a Cyrillic letter becomes the Latin
// one at its place; any other key stays.
int latinKey(const QKeyEvent* event) {
    for (const auto& [cyrillic, latin] : kRussianLayout)
        if (event->key() == cyrillic) return latin;
    return event->key();
}

// The Cyrillic letter at the place of a Latin letter key, lower case as menus mark it; a null
// QChar for any other key.
QChar cyrillicAtPlace(const QKeyEvent* event) {
    for (const auto& [cyrillic, latin] : kRussianLayout)
        if (event->key() == latin) return QChar(cyrillic).toLower();
    return {};
}

bool isWithin(const QObject* object, const QObject* owner) {
    for (; object; object = object->parent())
        if (object == owner) return true;
    return false;
}

}  // namespace

MainWindow::MainWindow(BuiltinBitmaps bitmaps, QWidget* parent)
    : QMainWindow(parent),
      session_(QDir::currentPath().toStdString(), curedit::withoutSavedExtension),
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
        pointerOver_ = false;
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
    // A line under the client area for what the window says in passing.
    statusBar()->setObjectName(QStringLiteral("statusLine"));
    statusBar()->setSizeGripEnabled(false);
    retranslate();
    // The column's controls are placed for the first size; each size after that places
    // them anew from there.
    for (QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        designedColumn_.append({control, control->geometry()});
    // The first size, until the screen is known: the client area, the tools, the menu bar and
    // the status line.
    resize(windowfit::kDesignWidth + toolBar_->sizeHint().width(),
           windowfit::kDesignHeight +
               (menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height()) +
               statusBar()->sizeHint().height());

    refreshDocument();
    refreshCellCursor();
}

MainWindow::~MainWindow() {
    OwnedWindow::deleteOwnedBy(this);
    for (const QPointer<QMessageBox>& box : std::as_const(errorBoxes_)) delete box.data();
}

void MainWindow::buildControls() {
    palette_ = new Palette(toImage(canvas_.bitmaps().toolPicture), client_);
    palette_->setGeometry(752, 8, 257, 409);
    palette_->setCurrent(tool_);
    connect(palette_, &Palette::toolClicked, this, &MainWindow::setTool);

    toolBar_ = new ToolBar(this);
    addToolBar(Qt::LeftToolBarArea, toolBar_);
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
    connect(frameStrip_, &FrameStrip::frameClicked, this, [this](std::size_t index) {
        stopPlaying();
        goToFrame(index);
    });
    connect(frameStrip_, &FrameStrip::playRequested, this, &MainWindow::togglePlaying);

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

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (takesQuitRequests_ && watched == QCoreApplication::instance() &&
        event->type() == QEvent::Quit) {
        quitUnattended();
        return true;
    }
    // A letter of the Latin layout in a menu of this window, or in its menu bar, picks the item
    // whose letter lies at that place in the Russian one.
    if (event->type() == QEvent::KeyPress &&
        (qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched)) &&
        isWithin(watched, this)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const QChar letter = cyrillicAtPlace(key); !letter.isNull() && key->text() != letter) {
            QKeyEvent atPlace(QEvent::KeyPress, key->key(), key->modifiers(), QString(letter));
            QCoreApplication::sendEvent(watched, &atPlace);
            return true;
        }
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
            if (moveSelectionByArrow(key) || triggerAtLatinPlace(key) || openMenuAtPlace(key))
                return true;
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

bool MainWindow::openMenuAtPlace(const QKeyEvent* key) {
    if (key->modifiers() != Qt::AltModifier) return false;
    const QChar letter = cyrillicAtPlace(key);
    if (letter.isNull()) return false;
    for (QMenu* menu : menus_)
        if (mnemonic(menu->title()) == letter) {
            menuBar()->setActiveAction(menu->menuAction());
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
