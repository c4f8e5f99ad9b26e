#include "ownedwindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>

namespace curedit {

OwnedWindow::OwnedWindow(QWidget* owner)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), owner_(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (owner_) {
        // Sent while the owner is being destroyed, before the pointer lets go of it.
        connect(owner_, &QObject::destroyed, this, [this] {
            owner_ = nullptr;
            close();
        });
    }
}

OwnedWindow::~OwnedWindow() { unload(); }

void OwnedWindow::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    unloading();
    if (!owner_) return;
    owner_->setEnabled(true);
    owner_->activateWindow();
}

void OwnedWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        escape();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OwnedWindow::showEvent(QShowEvent* event) {
    if (owner_ && windowHandle() && owner_->window()->windowHandle())
        windowHandle()->setTransientParent(owner_->window()->windowHandle());
    QWidget::showEvent(event);
}

void OwnedWindow::closeEvent(QCloseEvent* event) {
    unload();
    event->accept();
}

}  // namespace curedit
