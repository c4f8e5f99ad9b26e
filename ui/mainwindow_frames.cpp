// The main window's frames: which one is shown and edited, and the operations of «Кадры».
#include <QBoxLayout>
#include <QCheckBox>
#include <QInputDialog>
#include <QTimer>

#include "core/preview.h"
#include "ui/mainwindow.h"

namespace curedit {

// Shows, edits and plays the frames of the session's cursor. An edit goes to session_ first, and
// refreshDocument() follows only if the session reports a change. Playback runs from
// togglePlaying() through showPlayedFrame(), which takes the frame from the clock and sets the
// timer for the next one, until stopPlaying(). A non-null playTimer_ is what counts as playing.
void MainWindow::goToFrame(std::size_t index) {
    if (session_.goToFrame(index)) refreshDocument();
}

// Only the sign of the offset counts: -3 at frame 5 goes to 4. The index is unsigned, so a step
// back from 0 must end here. Playback stops first, or its next timeout would move the frame again.
void MainWindow::stepFrame(int offset) {
    stopPlaying();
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
    auto* everyFrame = new QCheckBox(tr("Всем кадрам"), dialog);
    everyFrame->setObjectName(QStringLiteral("everyFrameBox"));
    everyFrame->setChecked(allFrames_);
    everyFrame->setVisible(session_.cursor().frameCount() > 1);
    // Between the time and the buttons.
    if (auto* column = qobject_cast<QBoxLayout*>(dialog->layout()))
        column->insertWidget(column->count() - 1, everyFrame);
    // isHidden() leaves out a tick kept from allFrames_ when one frame hides the box. isVisible()
    // would not do: it is also false once the dialog has closed.
    connect(dialog, &QInputDialog::intValueSelected, this, [this, everyFrame](int ms) {
        setFrameTime(ms, !everyFrame->isHidden() && everyFrame->isChecked());
    });
    dialog->open();
}

void MainWindow::setFrameTime(int ms, bool everyFrame) {
    if (everyFrame ? session_.setEveryFrameTime(ms) : session_.setFrameTime(ms)) refreshDocument();
}

bool MainWindow::playing() const { return playTimer_ != nullptr; }

void MainWindow::togglePlaying() {
    if (playing()) return stopPlaying();
    if (session_.cursor().frameCount() < 2) return;
    // From the start of the current frame.
    playedBefore_ = 0;
    // With frames of 100, 50 and 80 ms and the third current, this gives 150.
    for (std::size_t i = 0; i < session_.currentFrame(); ++i)
        playedBefore_ += session_.cursor().frame(i).ms;
    playClock_.start();
    playTimer_ = new QTimer(this);
    playTimer_->setObjectName(QStringLiteral("playTimer"));
    playTimer_->setSingleShot(true);
    playTimer_->setTimerType(Qt::PreciseTimer);
    connect(playTimer_, &QTimer::timeout, this, &MainWindow::showPlayedFrame);
    showPlayedFrame();
}

void MainWindow::stopPlaying() {
    if (!playing()) return;
    // Perhaps from its own timeout.
    playTimer_->stop();
    // Not deleted at once, as its signal may still be running; the null pointer ends playing()
    // already.
    playTimer_->deleteLater();
    playTimer_ = nullptr;
    updateActions();
}

void MainWindow::showPlayedFrame() {
    const AnimationMoment now =
        animationAt(session_.cursor(), playedBefore_ + playClock_.elapsed());
    // A cursor of one frame has nothing to play.
    if (now.msLeft == 0) return stopPlaying();
    // Set before the redraw, so that drawing time is not added to the frame's.
    playTimer_->start(now.msLeft);
    goToFrame(now.frame);
    updateActions();
}

}  // namespace curedit
