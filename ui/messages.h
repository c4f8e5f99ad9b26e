#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace curedit {

// Shows a warning over window, modal to that window only, and returns at once: no nested
// event loop, so timers and tests go on while it is open. The box is a child of window,
// found by objectName, titled like window, and deletes itself when closed.
QMessageBox* showWarning(QWidget* window, const QString& text, const QString& objectName);

}  // namespace curedit
