#include "ui/ownedwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace curedit {

QRect usableArea(const QScreen* screen) {
    const QRect available = screen->availableGeometry();
    if (available != screen->geometry() ||
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return available;
    return available.adjusted(0, kUntoldPanels, 0, 0);
}

void placeOver(QWidget* window, const QWidget* owner) {
    const QWidget* ownerWindow = owner->window();
    const QRect over = ownerWindow->frameGeometry();
    QScreen* screen = ownerWindow->screen();
    const QRect available = screen ? usableArea(screen) : over;
    QRect placed(QPoint(0, 0), window->frameGeometry().size());
    placed.moveCenter(over.center());
    placed.moveRight(std::min(placed.right(), available.right()));
    placed.moveBottom(std::min(placed.bottom(), available.bottom()));
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    window->move(placed.topLeft());
}

OwnedWindow::OwnedWindow(QWidget* owner)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), owner_(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (!owner_) return;
    owner_->setEnabled(false);
    // An owner that is going is not enabled again: the dialog lets go of it and closes.
    const auto ownerGone = [this] {
        owner_ = nullptr;
        close();
    };
    // Sent while the owner is being destroyed, before the pointer lets go of it.
    connect(owner_, &QObject::destroyed, this, ownerGone);
    // A dialog opened from a dialog goes with it, at once rather than at the deletion.
    if (auto* ownerDialog = qobject_cast<OwnedWindow*>(owner_.data()))
        connect(ownerDialog, &OwnedWindow::going, this, ownerGone);
}

OwnedWindow::~OwnedWindow() { releaseOwner(); }

void OwnedWindow::deleteOwnedBy(const QWidget* owner) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    QList<QPointer<OwnedWindow>> owned;
    for (QWidget* window : windows)
        if (auto* dialog = qobject_cast<OwnedWindow*>(window); dialog && dialog->owner() == owner)
            owned.append(dialog);
    // A dialog opened from one of these goes with it (going).
    for (const QPointer<OwnedWindow>& dialog : std::as_const(owned)) delete dialog.data();
}

void OwnedWindow::releaseOwner() {
    if (released_) return;
    released_ = true;
    emit going();
    if (!owner_) return;
    owner_->setEnabled(true);
    owner_->activateWindow();
}

void OwnedWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OwnedWindow::showEvent(QShowEvent* event) {
    if (owner_ && windowHandle() && owner_->window()->windowHandle())
        windowHandle()->setTransientParent(owner_->window()->windowHandle());
    if (!placed_ && owner_) {
        placed_ = true;
        // Without a parent, the window system would put it where it likes, often the
        // screen's corner.
        placeOver(this, owner_);
    }
    QWidget::showEvent(event);
}

void OwnedWindow::closeEvent(QCloseEvent* event) {
    releaseOwner();
    event->accept();
}

}  // namespace curedit
