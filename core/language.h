#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace curedit {

// The languages the editor speaks. Russian is its own: the texts in the code are Russian, and
// English is a translation of them.
enum class Language { Russian, English };

// The language a locale name asks for: English for "en" and its variants ("en_GB.UTF-8",
// "en@quot", "en-US"), Russian for everything else, C and POSIX included.
Language languageOfLocale(std::string_view locale);

// Reads an environment variable: its value, nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

// The language of the system's messages, read through environment: the first entry of
// LANGUAGE, else the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, else
// Russian.
Language systemLanguage(const Environment& environment);

// The language the programs speak: the one chosen in «Вид → Язык» when there is one, else the
// system's.
Language languageToSpeak(std::optional<Language> chosen, const Environment& environment);

// The code the settings keep a language under: "ru", "en".
std::string_view languageCode(Language language);
// The language of a code; nullopt for anything else (the settings' file is hostile).
std::optional<Language> languageFromCode(std::string_view code);

}  // namespace curedit
