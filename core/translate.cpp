/*
 * Keeps one program-wide lookup function, null until setTranslator is called; translated replaces
 * its empty answer with the source text.
 */
#include "core/translate.h"

namespace curedit {

namespace {
Translator current = nullptr;
}

// Null removes the installed function.
void setTranslator(Translator translator) { current = translator; }

std::string translation(const char* context, const char* text, std::int64_t count) {
    return current ? current(context, text, count) : std::string();
}

std::string translated(const char* context, const char* text) {
    std::string translatedText = translation(context, text);
    return translatedText.empty() ? std::string(text) : translatedText;
}

}  // namespace curedit
