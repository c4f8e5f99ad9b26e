#pragma once

class QCoreApplication;

namespace curedit {

// Loads Qt's own Russian texts (qtbase_ru, from the system's Qt translations) into app, so
// that the file dialogs, the standard buttons and the key names in menus speak Russian as
// the rest of the program does. False when they are not installed: the editor still works,
// with those texts in English.
bool installQtTranslations(QCoreApplication& app);

}  // namespace curedit
