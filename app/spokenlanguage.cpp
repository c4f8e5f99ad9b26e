#include "app/spokenlanguage.h"

#include <cstdint>
#include <vector>

#include "app/englishtexts.h"
#include "core/status.h"
#include "core/translate.h"
#include "cursorfile/files.h"
#include "exchange/ini.h"

namespace curedit {

// A settings file small enough to be read is read whole by the INI reader.
static_assert(kMaxSettingsBytes <= kMaxIniBytes);

// An empty variable counts as unset: with no XDG_CONFIG_HOME and HOME=/home/u the path is
// /home/u/.config/curedit/curedit.conf. A relative XDG_CONFIG_HOME gives an empty path, which
// rememberedLanguage takes as nothing remembered.
std::string settingsFilePath(const Environment& environment) {
    std::string folder;
    if (const char* config = environment("XDG_CONFIG_HOME"); config && *config) {
        folder = config;
        if (folder.front() != '/') return {};
    } else {
        const char* home = environment("HOME");
        folder = std::string(home && *home ? home : "/") + "/.config";
    }
    return folder + "/curedit/curedit.conf";
}

std::optional<Language> languageInSettings(std::string_view text) {
    std::optional<Language> language;
    IniReader reader(text);
    while (const std::optional<IniLine> line = reader.next()) {
        // The entries before any section are the general ones.
        const bool general = !line->headed || line->in("General", IniCase::Ignored);
        if (line->kind != IniLine::Kind::Entry || !general || line->key != "language") continue;
        // The last entry is the one Qt reads; one this reader cannot be sure of counts as none.
        language = languageFromCode(iniUnquoted(line->value));
    }
    return language;
}

std::optional<Language> rememberedLanguage(const std::string& path) {
    const Result<std::vector<std::uint8_t>> bytes = readFileBytes(path, kMaxSettingsBytes);
    if (!bytes) return std::nullopt;
    return languageInSettings(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

Language chosenLanguage(const Environment& environment) {
    return languageToSpeak(rememberedLanguage(settingsFilePath(environment)), environment);
}

void speak(Language language) {
    setTranslator(language == Language::English ? englishTranslation : nullptr);
}

}  // namespace curedit
