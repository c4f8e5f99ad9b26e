#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cursorfile/files.h"

// What the theme installer and the cursor sets both read of the folders they write into: the
// line that marks a theme or set as the editor's, and small text files such as index.theme.
// Internal to the theme library. No Qt.
namespace curedit {

inline constexpr std::string_view kOurThemeMark = "X-Curedit=true";
// The most of a text file either reads: an index.theme or install.inf is a few lines, and a
// huge one is not ours anyway.
inline constexpr std::uintmax_t kMaxTextFileBytes = 64 * 1024;

// text without the blanks (space, tab, CR, LF) at either end.
std::string_view trimmed(std::string_view text);
// Each line of text, trimmed; views into text.
std::vector<std::string_view> trimmedLines(std::string_view text);
// Also true for a link, whatever it points at.
bool entryExists(const std::filesystem::path& path);
// At most kMaxTextFileBytes of a regular file, never a FIFO or a device; empty when it cannot
// be read. Inside a theme nothing is read through a link (Links::Never).
std::string readSmallFile(const std::filesystem::path& path, Links links);

}  // namespace curedit
