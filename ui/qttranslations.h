#pragma once

#include "core/language.h"

namespace curedit {

// Makes the program speak language from now on: its own texts (the English translation built
// into the program; Russian is the source and needs none), Qt's own texts (file dialogs,
// buttons, key names: qtbase_ru from the system's Qt translations for Russian, Qt's source for
// English) and the texts of the Qt-free layers. Every widget is sent a LanguageChange event,
// so the open windows show the new texts at once. Needs the application object.
//
// False when a translation could not be loaded (Qt's Russian texts not installed): the editor
// still works, with those texts in their source language.
bool useLanguage(Language language);

// The language of the last useLanguage(); Russian before any.
Language currentLanguage();

}  // namespace curedit
