// The main window's file actions: the dialogs that open, save, export and install, the set
// window, and the exits that keep the drawing. The files themselves are the document file's
// (usecases/documentfile.h); this shows what it did.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStatusBar>
#include <cstdio>
#include <utility>

#include "cursorfile/files.h"
#include "exchange/imageimport.h"
#include "ui/filetypes.h"
#include "ui/folderdialog.h"
#include "ui/helptexts.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/opendialog.h"
#include "ui/openrule.h"
#include "ui/ownedwindow.h"
#include "ui/pngexport.h"
#include "ui/savedialog.h"
#include "ui/setwindow.h"
#include "ui/themedialog.h"

namespace curedit {

DocumentFile::Hooks MainWindow::fileHooks() {
    return {
        .open = [](const std::string& path) { return openDrawing(QString::fromStdString(path)); },
        .discardKept = [](const std::string& kept) { recovery::discard(kept); },
        .keepOneFilePerRole =
            [](const std::string& set, const std::string& saved) {
                return removeOtherRoleFile(QString::fromStdString(set),
                                           QString::fromStdString(saved));
            },
        .noteRecent =
            [this](const std::string& path) { settings_.noteFile(QString::fromStdString(path)); }};
}

bool MainWindow::openFile(const QString& path) {
    const DocumentFile::Outcome opened = documentFile_.open(path.toStdString());
    if (opened.ok()) refreshDocument();
    return showOutcome(opened);
}

void MainWindow::startNew() {
    if (!isEnabled()) return;
    const DocumentFile::Outcome started = documentFile_.startNew();
    refreshDocument();
    showOutcome(started);
}

bool MainWindow::showOutcome(const DocumentFile::Outcome& outcome) {
    if (!outcome.ok()) {
        showError(outcome.status);
        return false;
    }
    if (outcome.replacedUnsaved)
        statusBar()->showMessage(
            tr("Несохранённые изменения заменены; «Отменить» (Ctrl+Z) вернёт их"));
    if (!outcome.notice.empty()) showNotice(toQString(outcome.notice));
    return true;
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

void MainWindow::showOpenDialog() {
    if (!isEnabled()) return;
    auto* dialog = new OpenDialog(settings_.folder(FileDialogKind::Open, saveFolder()), this);
    connect(dialog, &OpenDialog::openRequested, this, [this](const QString& path) {
        settings_.rememberFolder(FileDialogKind::Open, QFileInfo(path).absolutePath());
    });
    connect(dialog, &OpenDialog::openRequested, this, &MainWindow::openFile);
    dialog->show();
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
    // A name typed as a picture's: the drawing exported as one, as «Экспорт в PNG» at 1 × 1.
    connect(dialog, &SaveDialog::exportRequested, this, [this, dialog](const QString& path) {
        const Status written = exportPngFile(path, document(), 1);
        if (!written) showError(written);
        dialog->saveFinished(written);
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

QFileDialog* MainWindow::fileDialog(FileDialogKind kind, const QString& title, bool saving,
                                    const QStringList& filters, const QString& name) {
    const QString folder = settings_.folder(kind, saveFolder());
    // Not native and not blocking: it looks the same everywhere and tests can answer it.
    auto* dialog = new QFileDialog(this, title, folder);
    dialog->setObjectName(QStringLiteral("fileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    setUpFileDialog(dialog);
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

QFileDialog* MainWindow::pngExportDialog(const QString& title, QComboBox*& scale) {
    QFileDialog* dialog =
        fileDialog(FileDialogKind::ExportPng, title, true, {tr("Изображения PNG (*.png)")},
                   exportName(QStringLiteral(".png")));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    // The enlarged copy: each cell n x n pixels, same palette.
    scale = addPngScaleChoice(dialog);
    return dialog;
}

void MainWindow::exportPng() {
    if (!isEnabled()) return;
    QComboBox* scale = nullptr;
    QFileDialog* dialog = pngExportDialog(tr("Экспорт в PNG"), scale);
    connect(dialog, &QFileDialog::fileSelected, this, [this, scale](const QString& path) {
        const Status written = exportPngFile(path, document(), scale->currentData().toInt());
        if (!written) return showError(written);
        // A PNG holds one frame: the one it was.
        if (const std::size_t frames = session_.cursor().frameCount(); frames > 1)
            showNotice(tr("В «%1» записан кадр %2 из %3. Все кадры записывает «Экспорт кадров в "
                          "PNG…».")
                           .arg(QFileInfo(path).fileName())
                           .arg(session_.currentFrame() + 1)
                           .arg(frames));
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

QString MainWindow::exportName(const QString& suffix) const {
    return QDir(proposedFolder())
        .filePath(QString::fromStdString(session_.exportName(suffix.toStdString())));
}

namespace {

// A folder the program may make files in.
bool folderWritable(const std::string& folder) { return isWritableFolder(folder); }

}  // namespace

QString MainWindow::proposedFolder() const {
    return QString::fromStdString(
        session_.proposedSaveFolder(folderWritable, QDir::homePath().toStdString()));
}

QString MainWindow::proposedName() const {
    return QString::fromStdString(session_.proposedSaveName());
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

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (isEnabled() && !droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (!isEnabled() || path.isEmpty()) return;
    event->acceptProposedAction();
    openFile(path);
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

// This window already filters the application's events (for its keys); from now on it
// also acts on a request to quit.
void MainWindow::takeQuitRequests() { takesQuitRequests_ = true; }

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

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close button ends the program like "Выход", whatever dialogs are open; while the
    // editor stays open, so does its window.
    if (quit())
        event->accept();
    else
        event->ignore();
}

}  // namespace curedit
