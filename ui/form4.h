#pragma once

#include <QWidget>

#include "editorstate.h"

namespace curedit {

// The open dialog "Открыть". It never reads a file itself: "Открыть" sets the editor's
// flopn, and the main window's next tick loads the file.
class Form4 : public QWidget {
    Q_OBJECT
public:
    // The main window disables itself before showing this dialog; the dialog enables it
    // again when it closes. It is not the dialog's Qt parent.
    Form4(EditorState& state, QWidget* mainWindow);

private:
    EditorState& state_;
    QWidget* mainWindow_;
};

}  // namespace curedit
