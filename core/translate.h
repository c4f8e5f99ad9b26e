#pragma once

#include <string>

// Marks a UTF-8 literal of a Qt-free layer for lupdate, as Qt's QT_TRANSLATE_NOOP does (the
// build tells lupdate the two are one): the value stays the Russian source text, and the layer
// that shows it translates it with the same context.
#define CUREDIT_TRANSLATE_NOOP(context, text) text

namespace curedit {

// How the Qt-free layers get a text in the language the program speaks: the context and the
// source text as lupdate saw them, the translation back (UTF-8). The window's layer installs
// Qt's; without one, every text is its Russian source.
using Translator = std::string (*)(const char* context, const char* text);
void setTranslator(Translator translator);

// text in the program's language. Calls are found by lupdate as Qt's translate() calls are,
// so both arguments are literals.
std::string translated(const char* context, const char* text);

}  // namespace curedit
