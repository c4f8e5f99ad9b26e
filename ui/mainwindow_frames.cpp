// The main window's frames: which one is shown and edited, and the operations of «Кадры».
#include <QInputDialog>

#include "ui/mainwindow.h"

namespace curedit {

void MainWindow::goToFrame(std::size_t index) {
    if (session_.goToFrame(index)) refreshDocument();
}

void MainWindow::stepFrame(int offset) {
    const std::size_t current = session_.currentFrame();
    if (offset < 0 && current == 0) return;
    goToFrame(offset < 0 ? current - 1 : current + 1);
}

void MainWindow::addFrame(NewFrame from) {
    if (session_.addFrame(from)) refreshDocument();
}

void MainWindow::deleteFrame() {
    if (session_.deleteFrame()) refreshDocument();
}

void MainWindow::moveFrame(int offset) {
    if (session_.moveFrame(offset)) refreshDocument();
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
    dialog->setIntValue(static_cast<int>(session_.cursor().frame(session_.currentFrame()).ms));
    dialog->setOkButtonText(tr("ОК"));
    dialog->setCancelButtonText(tr("Отмена"));
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QInputDialog::intValueSelected, this, &MainWindow::setFrameTime);
    dialog->open();
}

void MainWindow::setFrameTime(int ms) {
    if (session_.setFrameTime(ms)) refreshDocument();
}

}  // namespace curedit
