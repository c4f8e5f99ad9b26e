#include "form2.h"

namespace curedit {

// Placeholder until the dialog is built.
Form2::Form2(EditorState& state, QWidget* mainWindow) : state_(state), mainWindow_(mainWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
}

}  // namespace curedit
