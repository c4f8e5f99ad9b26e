#pragma once

#include <cstdint>
#include <string>

namespace curedit {

// The English translation of a text of the program, from the table built from
// translations/curedit_en.ts, with no Qt: a Translator for setTranslator (core/translate.h).
// A counted text takes its first form for a count of 1 and its second for any other; "" when
// the table has no translation and the Russian source stands.
std::string englishTranslation(const char* context, const char* text, std::int64_t count);

struct EnglishTable;
// The same from any table made by translations/tstable.py.
std::string translationIn(const EnglishTable& table, const char* context, const char* text,
                          std::int64_t count);

}  // namespace curedit
