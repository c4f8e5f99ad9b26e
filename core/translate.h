#pragma once

#include <cstdint>
#include <string>

// Marks a UTF-8 literal of a Qt-free layer for lupdate, as Qt's QT_TRANSLATE_NOOP does (the
// build tells lupdate the two are one): the value stays the Russian source text, and the layer
// that shows it translates it with the same context.
#define CUREDIT_TRANSLATE_NOOP(context, text) text

namespace curedit {

// How the Qt-free layers get a text in the language the program speaks: the context and the
// source text as lupdate saw them, and for a counted text its count (else -1); back comes the
// translation (UTF-8, the form for the count chosen, %n left in place), or an empty string
// when there is none and the Russian source stands. The window's layer installs Qt's, the
// command line its own; without one, every text is its Russian source.
using Translator = std::string (*)(const char* context, const char* text, std::int64_t count);
void setTranslator(Translator translator);

// The translation of text, or "" when there is none.
std::string translation(const char* context, const char* text, std::int64_t count = -1);

// text in the program's language. Calls are found by lupdate as Qt's translate() calls are,
// so both arguments are literals.
std::string translated(const char* context, const char* text);

}  // namespace curedit
