#include "ui/mainwindow.h"

#include <unistd.h>

#include <QAction>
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

#include "core/transform.h"
#include "core/windowfit.h"
#include "cursorfile/ani.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/imageimport.h"
#include "exchange/png.h"
#include "ui/bitmaps.h"
#include "ui/canvaswidget.h"
#include "ui/framestrip.h"
#include "ui/helptexts.h"
#include "ui/messages.h"
#include "ui/opendialog.h"
#include "ui/ownedwindow.h"
#include "ui/palette.h"
#include "ui/previewwindow.h"
#include "ui/recentfiles.h"
#include "ui/recovery.h"
#include "ui/savedialog.h"
#include "ui/themedialog.h"
#include "ui/uifont.h"

namespace curedit {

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
    connect(client_, &CanvasWidget::pointerLeft, this, [this] {
        if (!session_.strokeActive()) setReadout(QString());
    });

    buildControls();
    buildMenus();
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
    client_->setAccessibleName(QStringLiteral("Рисунок"));
    client_->setAccessibleDescription(
        QStringLiteral("Клетки курсора 32 × 32: левая кнопка мыши рисует выбранным инструментом, "
                       "правая — прозрачным"));

    palette_ = new Palette(toImage(canvas_.bitmaps().toolPicture), client_);
    palette_->setGeometry(752, 8, 257, 409);
    palette_->setCurrent(tool_);
    connect(palette_, &Palette::toolClicked, this, &MainWindow::setTool);

    cellSizeBar_ = new QScrollBar(Qt::Horizontal, client_);
    cellSizeBar_->setObjectName(QStringLiteral("HScroll1"));
    cellSizeBar_->setGeometry(752, 432, 225, 17);
    cellSizeBar_->setRange(CanvasView::kMinCellSize, largestCellSize_);
    cellSizeBar_->setSingleStep(1);
    cellSizeBar_->setPageStep(1);
    cellSizeBar_->setValue(view_.cellSize);
    cellSizeBar_->setToolTip(QStringLiteral("Размер клетки на экране, в точках"));
    cellSizeBar_->setAccessibleName(QStringLiteral("Размер клетки"));
    cellSizeBar_->setAccessibleDescription(cellSizeBar_->toolTip());
    // Fires both for steps and, with tracking on, while the thumb is dragged.
    connect(cellSizeBar_, &QScrollBar::valueChanged, this, &MainWindow::setCellSize);

    cellSizeText_ = new QLineEdit(QStringLiteral("Text1"), client_);
    cellSizeText_->setObjectName(QStringLiteral("Text1"));
    cellSizeText_->setGeometry(976, 432, 33, 19);
    cellSizeText_->setReadOnly(true);
    cellSizeText_->setTextMargins(0, 0, 0, 0);
    cellSizeText_->setText(QString::number(view_.cellSize));
    cellSizeText_->setToolTip(cellSizeBar_->toolTip());
    cellSizeText_->setAccessibleName(cellSizeBar_->accessibleName());
    cellSizeText_->setAccessibleDescription(cellSizeBar_->toolTip());

    auto* saveButton = new QPushButton(QStringLiteral("Сохранить"), client_);
    saveButton->setObjectName(QStringLiteral("Command1"));
    saveButton->setGeometry(752, 456, 257, 57);
    saveButton->setToolTip(QStringLiteral("Сохранить курсор в файл (Ctrl+S)"));
    connect(saveButton, &QPushButton::clicked, this, &MainWindow::showSaveDialog);

    auto* openButton = new QPushButton(QStringLiteral("Открыть"), client_);
    openButton->setObjectName(QStringLiteral("Command3"));
    openButton->setGeometry(752, 520, 257, 57);
    openButton->setToolTip(QStringLiteral("Открыть файл курсора (Ctrl+O)"));
    connect(openButton, &QPushButton::clicked, this, &MainWindow::showOpenDialog);

    auto* quitButton = new QPushButton(QStringLiteral("Выход"), client_);
    quitButton->setObjectName(QStringLiteral("Command2"));
    quitButton->setGeometry(752, 600, 257, 57);
    quitButton->setToolTip(QStringLiteral("Закрыть редактор (Ctrl+Q)"));
    connect(quitButton, &QPushButton::clicked, this, &MainWindow::quit);

    // The frames go in the free room left of the readout, which every window size keeps.
    frameStrip_ = new FrameStrip(client_);
    frameStrip_->setGeometry(752, 664, 140, 66);
    connect(frameStrip_, &FrameStrip::frameClicked, this, &MainWindow::goToFrame);

    readout_ = new QLabel(QStringLiteral("Label6"), client_);
    readout_->setObjectName(QStringLiteral("Label6"));
    readout_->setGeometry(896, 664, 97, 33);
    readout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    readout_->setFont(uiFont(24));
    readout_->setToolTip(QStringLiteral("Клетка под указателем: столбец:строка"));
    readout_->setAccessibleName(QStringLiteral("Клетка под указателем"));
    readout_->setAccessibleDescription(readout_->toolTip());
    fitCaption(readout_, QStringLiteral("Label6"));  // wider than any readout, "32:32"
}

void MainWindow::buildMenus() {
    for (std::size_t i = 0; i < kMenus.size(); ++i) {
        menus_[i] = menuBar()->addMenu(QString::fromUtf8(kMenus[i].title));
        menus_[i]->setObjectName(QString::fromLatin1(kMenus[i].objectName));
    }
    for (const ActionInfo& row : kActions) {
        QAction* action = nullptr;
        if (row.menu == Menu::None) {
            // A key without an item: the window itself holds it.
            action = new QAction(QString::fromUtf8(row.text), this);
            addAction(action);
        } else {
            QMenu* menu = menus_[static_cast<std::size_t>(row.menu)];
            if (row.separatorBefore) menu->addSeparator();
            action = menu->addAction(QString::fromUtf8(row.text));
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
        auto* pick = new QAction(QString::fromUtf8(tool.caption), this);
        pick->setShortcut(
            QKeySequence::fromString(QString::fromUtf8(tool.key), QKeySequence::PortableText));
        const Tool which = tool.tool;
        connect(pick, &QAction::triggered, this, [this, which] { setTool(which); });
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
        case Command::Quit:
            quit();
            return;
        case Command::Undo:
            return undo();
        case Command::Redo:
            return redo();
        case Command::MirrorLeftRight:
            return transform(mirrorLeftRight);
        case Command::MirrorTopBottom:
            return transform(mirrorTopBottom);
        case Command::RotateClockwise:
            return transform(rotateClockwise);
        case Command::RotateCounterClockwise:
            return transform(rotateCounterClockwise);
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
            showMessage(this, {.title = QStringLiteral("Клавиши"),
                               .text = shortcutsText(),
                               .objectName = QStringLiteral("keysBox"),
                               .format = Qt::RichText,
                               .standing = Standing::Modeless});
            return;
        case Command::About:
            showMessage(this, {.title = QStringLiteral("О программе"),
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
}

void MainWindow::setTool(Tool tool) {
    if (!toolInfo(tool)) return;
    tool_ = tool;
    palette_->setCurrent(tool);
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
    dialog->setWindowTitle(QStringLiteral("Время кадра"));
    dialog->setLabelText(
        QStringLiteral("Время показа кадра, мс (от %1 до %2):").arg(kMinFrameMs).arg(kMaxFrameMs));
    dialog->setInputMode(QInputDialog::IntInput);
    dialog->setIntRange(kMinFrameMs, kMaxFrameMs);
    dialog->setIntValue(msFromTicks(session_.cursor().frame(session_.currentFrame()).ticks));
    dialog->setOkButtonText(QStringLiteral("ОК"));
    dialog->setCancelButtonText(QStringLiteral("Отмена"));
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

void MainWindow::refreshTitle() {
    setWindowTitle(QString::fromStdString(session_.windowTitle()));
    setWindowModified(session_.isModified());
}

QString MainWindow::proposedName() const {
    return QString::fromStdString(session_.proposedSaveName());
}

void MainWindow::pointerPressed(QPointF position, Qt::MouseButton button) {
    showReadout(position);
    if (session_.strokeActive()) return;
    const PointerButton which = button == Qt::LeftButton     ? PointerButton::Left
                                : button == Qt::RightButton  ? PointerButton::Right
                                : button == Qt::MiddleButton ? PointerButton::Middle
                                                             : PointerButton::Other;
    if (session_.press(position.x(), position.y(), which, tool_, view_.cellSize)) refreshStroke();
}

void MainWindow::pointerMoved(QPointF position) {
    showReadout(position);
    if (session_.move(position.x(), position.y(), view_.cellSize)) refreshStroke();
}

void MainWindow::pointerReleased() {
    // The whole stroke is one step of the history.
    if (session_.release()) refreshDocument();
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
        fileDialog(FileDialogKind::Import, QStringLiteral("Импорт из PNG"), false,
                   {QStringLiteral("Изображения (*.png *.bmp *.gif *.jpg *.jpeg)"),
                    QStringLiteral("Все файлы (*)")});
    connect(dialog, &QFileDialog::fileSelected, this, &MainWindow::importImageFile);
    dialog->open();
}

bool MainWindow::importImageFile(const QString& path) { return openFile(path); }

void MainWindow::exportPng() {
    if (!isEnabled()) return;
    QFileDialog* dialog =
        fileDialog(FileDialogKind::ExportPng, QStringLiteral("Экспорт в PNG"), true,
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
        const Status written = writeCursorPng(path, document(), scale->currentData().toInt());
        if (!written) showError(written);
    });
    dialog->open();
}

void MainWindow::exportXcursor() {
    if (!isEnabled()) return;
    QFileDialog* dialog =
        fileDialog(FileDialogKind::ExportXcursor, QStringLiteral("Экспорт в Xcursor"), true,
                   {QStringLiteral("Все файлы (*)")}, exportName(QString()));
    connect(dialog, &QFileDialog::fileSelected, this, &MainWindow::exportXcursorFile);
    dialog->open();
}

Status MainWindow::exportXcursorFile(const QString& path) {
    const Status written = writeXcursorFile(
        std::filesystem::path(QFile::encodeName(path).toStdString()), session_.cursor());
    if (!written)
        showError(written);
    else if (hasInverseCells(session_.cursor()))
        showNotice(QString::fromUtf8(kInverseCellsNotice.data(),
                                     static_cast<qsizetype>(kInverseCellsNotice.size())));
    return written;
}

void MainWindow::installIntoTheme() {
    if (!isEnabled()) return;
    auto* dialog = new ThemeDialog(session_.cursor(), this);
    dialog->open();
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
    // More than one frame is an animated cursor; one frame the cursor file it always was.
    const Status saved = writeCursorOrAnimation(
        std::filesystem::path(QFile::encodeName(path).toStdString()), session_.cursor());
    if (!saved) {
        showError(saved);
        return saved;
    }
    // Saved, a drawing kept over an exit is needed no more.
    const std::string kept = session_.saved(QFileInfo(path).absoluteFilePath().toStdString());
    if (!kept.empty()) recovery::discard(QString::fromStdString(kept));
    refreshTitle();
    settings_.noteFile(filePath());
    return saved;
}

bool MainWindow::openFile(const QString& path) {
    // A cursor file by the cursor readers, exact where it can be; anything else by the import
    // rule, which converts it always: a picture is no copy of a cursor file.
    const std::filesystem::path encoded(QFile::encodeName(path).toStdString());
    if (const Result<OpenedCursor> opened = openCursorFile(encoded)) {
        takeOpened(path, opened->cursor(), !opened->exact, opened->notice);
        return true;
    }
    const Result<Imported> imported = importImage(path);
    if (!imported) {
        showError(imported.status());
        return false;
    }
    takeOpened(path, Cursor(imported->document), true, imported->notice);
    return true;
}

void MainWindow::takeOpened(const QString& path, const Cursor& cursor, bool converted,
                            const std::string& notice) {
    session_.open(cursor, QFileInfo(path).absoluteFilePath().toStdString(), converted);
    refreshDocument();
    if (!notice.empty()) showNotice(QString::fromStdString(notice));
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
    showNotice(QStringLiteral("Восстановлен несохранённый рисунок"));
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
    const QString text = QStringLiteral(
                             "Не удалось сохранить рисунок до следующего запуска: "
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
         .buttons = {{QStringLiteral("Сохранить как…"), QMessageBox::AcceptRole, QMessageBox::Save,
                      saveAs},
                     {QStringLiteral("Выйти без сохранения"), QMessageBox::DestructiveRole,
                      QMessageBox::Discard, quitUnsaved},
                     {QStringLiteral("Отмена"), QMessageBox::RejectRole, QMessageBox::Cancel, {}}},
         .defaultButton = 2,
         .escapeButton = 2});
    placeOver(keepFailedBox_, this);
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
