#include "form4.h"

namespace curedit {

// Placeholder until the dialog is built.
Form4::Form4(EditorState& state, QWidget* mainWindow) : state_(state), mainWindow_(mainWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
}

}  // namespace curedit
