#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cursorfile/files.h"

// What the theme writer, the schemes and the cursor sets all read of the folders they write
// into and take from: the line that marks a folder as the editor's, small text files such as
// index.theme and install.inf, and their text made safe to show and to write. Internal to the
// theme library. No Qt.
namespace curedit {

inline constexpr std::string_view kOurThemeMark = "X-Curedit=true";
// The same mark in an INF file, where it is a comment.
inline constexpr std::string_view kOurSchemeMark = "; X-Curedit=true";
// The most of a text file either reads: an index.theme or install.inf is a few lines, and a
// huge one is not ours anyway.
inline constexpr std::uintmax_t kMaxTextFileBytes = 64 * 1024;

// text without the blanks (space, tab, CR, LF) at either end.
std::string_view trimmed(std::string_view text);
// Each line of text, trimmed; views into text.
std::vector<std::string_view> trimmedLines(std::string_view text);
// At most kMaxTextFileBytes of a regular file, never a FIFO or a device; empty when it cannot
// be read. Inside a theme nothing is read through a link (Links::Never).
std::string readSmallFile(const std::filesystem::path& path, Links links);

// Whether the editor made the folder whose mark file (index.theme or install.inf) this is:
// the file, never read through a link, has the mark as one of its lines.
bool madeByCuredit(const std::filesystem::path& markFile);

// Windows reads an INF file as the system's 8-bit code page unless it starts with the UTF-16
// byte order mark, so a scheme is written as UTF-16LE with that mark: a name in any script
// survives.
std::string utf16InfBytes(std::string_view utf8);
// The other way, every text an INF file's bytes may be as UTF-8, as Windows reads them: one
// from UTF-16 with either byte order mark, or without one when its zero bytes show it; one
// from UTF-8 with or without its mark, when the bytes are valid UTF-8; else two, from
// Windows-1252 and from Windows-1251, the code pages of the systems whose schemes are met
// most, for the caller to take the one under which the files named exist. What is not valid
// becomes U+FFFD.
std::vector<std::string> infTextReadings(std::string_view bytes);
// The first of them.
std::string infTextAsUtf8(std::string_view bytes);

// The code points of text when it is valid UTF-8 (no overlong form, no surrogate), else none.
std::optional<std::u32string> utf8CodePoints(std::string_view text);

// text from a file of someone else's, safe for a terminal and for a line of a file: every
// control character (C0, DEL, C1: an escape sequence's start, a line break) and every byte
// that is not valid UTF-8 becomes U+FFFD.
std::string printableText(std::string_view text);

}  // namespace curedit
