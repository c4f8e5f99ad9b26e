#include "core/translate.h"

namespace curedit {

namespace {
Translator current = nullptr;
}

void setTranslator(Translator translator) { current = translator; }

std::string translated(const char* context, const char* text) {
    return current ? current(context, text) : std::string(text);
}

}  // namespace curedit
