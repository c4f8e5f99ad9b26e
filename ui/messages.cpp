#include "ui/messages.h"

#include <QMessageBox>

namespace curedit {

QMessageBox* showWarning(QWidget* window, const QString& text, const QString& objectName) {
    auto* box =
        new QMessageBox(QMessageBox::Warning, window->windowTitle(), text, QMessageBox::Ok, window);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->show();
    return box;
}

}  // namespace curedit
