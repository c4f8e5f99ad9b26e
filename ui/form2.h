#pragma once

#include <QWidget>

#include "editorstate.h"

namespace curedit {

// The save dialog "Сохранение". It never writes a file itself: "Принять" sets the editor's
// qqq and flname, and the main window's next tick writes the file.
class Form2 : public QWidget {
    Q_OBJECT
public:
    // mainWindow is disabled while the dialog is open and enabled again when it closes.
    // It is not the dialog's Qt parent, so disabling it does not disable the dialog.
    Form2(EditorState& state, QWidget* mainWindow);

private:
    EditorState& state_;
    QWidget* mainWindow_;
};

}  // namespace curedit
