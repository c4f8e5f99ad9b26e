#pragma once

#include <QList>
#include <QString>

namespace curedit {

// The texts of the «Справка» menu, and the version the build gives the program.

// The project's version, e.g. "1.0"; plain text, usable before any Qt object exists.
const char* programVersion();

// The program's name as windows and boxes show it: core/session.h's kProgramTitle.
QString programTitle();

// One line of the shortcut table: the keys as the user presses them, and what they do.
struct Shortcut {
    QString keys;
    QString action;
};

// Every key of the editor, in the order «Клавиши» lists them: the actions' keys in the
// order of the menus (actions.h), then the palette's keys (core/tools.h), then the keys and
// buttons that are no action.
QList<Shortcut> shortcuts();

// The shortcut table as rich text, for «Клавиши».
QString shortcutsText();

// Rich text for «О программе»: the program's name, its version and the full text of its
// licence (the MIT licence, from the LICENSE file built into the program).
QString aboutText();

}  // namespace curedit
