/*
 * Settles the program's language from the environment and the settings file, without Qt. The path
 * is worked out from the environment, the file is read with a size limit, and its text is scanned
 * for the language entry. When any of these steps yields nothing, the choice falls to the system's
 * language. Choosing changes no state; only speak installs the translator.
 */
#include "app/spokenlanguage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "app/englishtexts.h"
#include "core/translate.h"

namespace curedit {

namespace {

// Carriage returns count as blanks, so lines ending in CRLF parse like those ending in LF.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, so the result does not depend on the locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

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
    // A byte order mark, as some editors leave one.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::optional<Language> language;
    bool general = true;  // the entries before any section are the general ones
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack a newline; then the rest of the text is consumed, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // For "[General]", 9 characters, substr(1, 7) leaves "General". A header with no
            // closing bracket turns general off, so the entries after it are skipped.
            general = line.back() == ']' && equalNoCase(line.substr(1, line.size() - 2), "General");
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!general || equals == std::string_view::npos ||
            trimmed(line.substr(0, equals)) != "language")
            continue;
        std::string_view value = trimmed(line.substr(equals + 1));
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // The last entry is the one Qt reads; one this reader cannot be sure of counts as none.
        language = languageFromCode(value);
    }
    return language;
}

std::optional<Language> rememberedLanguage(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::vector<char> bytes;
    // Only a regular file within the limit is read, so the buffer's size is bounded before it is
    // allocated.
    bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
                  static_cast<std::size_t>(info.st_size) <= kMaxSettingsBytes;
    if (usable) {
        // One byte more than its size tells a file that grew meanwhile.
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            // A read may return fewer bytes than asked, so the loop goes on until end of file, a
            // full buffer or an error; an interrupted read is tried again.
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) usable = false;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // The size is checked again because the file may have passed the limit after fstat.
        usable = usable && got <= kMaxSettingsBytes;
        bytes.resize(got);
    }
    ::close(fd);
    if (!usable) return std::nullopt;
    return languageInSettings(std::string_view(bytes.data(), bytes.size()));
}

Language chosenLanguage(const Environment& environment) {
    if (const std::optional<Language> remembered =
            rememberedLanguage(settingsFilePath(environment)))
        return *remembered;
    return systemLanguage(environment);
}

void speak(Language language) {
    setTranslator(language == Language::English ? englishTranslation : nullptr);
}

}  // namespace curedit
