// The main window's frames from pictures and to them: «Кадры из рисунков…» and «Экспорт
// кадров в PNG…».
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "exchange/imageimport.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/pngexport.h"
#include "usecases/frames.h"

namespace curedit {

// Brings pictures in as frames and writes the frames out as PNG files. Each dialog hands its
// answer to a method that works without one: insertFramesFrom() gathers the frames and gives them
// to the session, exportFramesPngFiles() writes them and leaves the session as it is. Both report
// failures through showError().
void MainWindow::importFramesFromPictures() {
    if (!isEnabled()) return;
    QFileDialog* dialog = fileDialog(FileDialogKind::Import, tr("Кадры из рисунков"), false,
                                     {tr("Изображения (*.png *.bmp *.gif *.jpg *.jpeg)"),
                                      tr("Курсоры (*.cur *.ani)"), tr("Все файлы (*)")});
    // Replaces the single-file mode that fileDialog() sets.
    dialog->setFileMode(QFileDialog::ExistingFiles);
    // With several files chosen Qt does not emit fileSelected, so the folder that fileDialog()
    // would remember there is remembered here.
    connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList& paths) {
        if (!paths.isEmpty())
            settings_.rememberFolder(FileDialogKind::Import,
                                     QFileInfo(paths.front()).absolutePath());
        insertFramesFrom(paths);
    });
    dialog->open();
}

bool MainWindow::insertFramesFrom(const QStringList& paths) {
    std::vector<std::string> files;
    for (const QString& path : paths) files.push_back(path.toStdString());
    FrameGathering how;
    // Frames already in the cursor take up part of the limit: with 3 there, kMaxFrames - 3 may
    // come.
    how.room = kMaxFrames - session_.cursor().frameCount();
    how.hotspot = document().hotspot();
    const Result<GatheredFrames> gathered = gatherFrames(
        files,
        [](const std::string& path) {
            return openDrawing(QString::fromStdString(path), PictureFrames::Strip);
        },
        how);
    if (!gathered) {
        showError(gathered.status());
        return false;
    }
    if (!session_.insertFrames(gathered->frames)) return false;
    refreshDocument();
    QStringList said;
    // Notices are matched to paths by position, so there must be one for each path, empty where
    // there is nothing to say.
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (const Text& notice = gathered->notices[std::size_t(i)]; !notice.empty())
            said << tr("«%1»: %2").arg(QFileInfo(paths[i]).fileName(), toQString(notice));
    if (!said.isEmpty()) showNotice(said.join(u'\n'));
    return true;
}

void MainWindow::exportFramesPng() {
    if (!isEnabled()) return;
    // Filled in by pngExportDialog() through its reference parameter; the value is read only when
    // a file is chosen.
    QComboBox* scale = nullptr;
    QFileDialog* dialog = pngExportDialog(tr("Экспорт кадров в PNG"), scale);
    connect(dialog, &QFileDialog::fileSelected, this, [this, scale](const QString& path) {
        exportFramesPngFiles(path, scale->currentData().toInt());
    });
    dialog->open();
}

Status MainWindow::exportFramesPngFiles(const QString& path, int scale) {
    const QFileInfo chosen(path);
    // The name without ".png": the frames' numbers go before it.
    QString base = chosen.fileName();
    // "walk.PNG" becomes "walk"; a name with another ending stays whole.
    if (base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) base.chop(4);
    const WrittenFrames written =
        writeFramesAsPng(session_.cursor(), QFile::encodeName(chosen.absolutePath()).toStdString(),
                         base.toStdString(), {.scale = scale, .resolution = screenPngResolution()});
    if (!written.status) {
        showError(written.status);
        return written.status;
    }
    // front() and back() need at least one written file; with exactly one, both names are the
    // same.
    showNotice(tr("Записано кадров: %1, от «%2» до «%3».")
                   .arg(written.written.size())
                   .arg(QFile::decodeName(written.written.front().filename().c_str()),
                        QFile::decodeName(written.written.back().filename().c_str())));
    return written.status;
}

}  // namespace curedit
