/*
 * Chooses between Russian and English, falling back to Russian wherever nothing asks for English.
 * An explicit choice wins; otherwise the environment's variables are tried in order. The two code
 * functions are inverses, so a stored code reads back as the same language.
 */
#include "core/language.h"

namespace curedit {

Language languageOfLocale(std::string_view locale) {
    if (locale.size() < 2 || locale.substr(0, 2) != "en") return Language::Russian;
    if (locale.size() == 2) return Language::English;
    // The character after "en" must end the language part: "en_GB" is English, while "eng" is
    // Russian.
    const char next = locale[2];
    return next == '_' || next == '.' || next == '@' || next == '-' ? Language::English
                                                                    : Language::Russian;
}

Language systemLanguage(const Environment& environment) {
    if (const char* list = environment("LANGUAGE"); list && *list) {
        const std::string_view entries(list);
        const std::string_view first = entries.substr(0, entries.find(':'));
        // An empty first entry, as in ":en", falls through to the variables below; later entries
        // are not looked at.
        if (!first.empty()) return languageOfLocale(first);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = environment(name); value && *value) return languageOfLocale(value);
    return Language::Russian;
}

Language languageToSpeak(std::optional<Language> chosen, const Environment& environment) {
    return chosen ? *chosen : systemLanguage(environment);
}

std::string_view languageCode(Language language) {
    return language == Language::English ? "en" : "ru";
}

std::optional<Language> languageFromCode(std::string_view code) {
    if (code == "ru") return Language::Russian;
    if (code == "en") return Language::English;
    return std::nullopt;
}

}  // namespace curedit
