#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/language.h"

namespace curedit {

// The language the programs speak before any window exists, found without Qt: the one
// chosen in «Вид → Язык», which the editor keeps in its settings file, else the system's.

// The editor's settings file, where Qt puts it: $XDG_CONFIG_HOME/curedit/curedit.conf, else
// $HOME/.config/curedit/curedit.conf (with no HOME, /.config/…). Empty when XDG_CONFIG_HOME
// is relative: the editor keeps no settings then.
std::string settingsFilePath(const Environment& environment);

// The settings file is read only when it is a regular file of at most this size, as the
// editor's settings are.
inline constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;

// The language chosen in the settings text, an INI file as Qt writes it: the last
// "language=CODE" of the [General] section (or before any section), CODE "ru" or "en",
// optionally in double quotes. nullopt when there is none, or when that entry holds anything
// else (an escape, a list, a code of no language); none in a text larger than
// kMaxSettingsBytes.
std::optional<Language> languageInSettings(std::string_view text);

// The language chosen in the settings file at path; nullopt when none was, and when the file
// is missing, not a regular file (a pipe, a device, a folder), larger than kMaxSettingsBytes
// or unreadable. Never waits: a pipe is not read at all.
std::optional<Language> rememberedLanguage(const std::string& path);

// The language the programs start in: languageToSpeak (core/language.h) of the remembered one.
Language chosenLanguage(const Environment& environment);

// Makes the Qt-free layers speak language from now on: English through the table built from
// curedit_en.ts, Russian through their own source texts.
void speak(Language language);

}  // namespace curedit
