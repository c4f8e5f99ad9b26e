#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace curedit {

// INI texts as the files this program reads them: the editor's settings (as Qt writes them),
// a theme's index.theme and a Windows scheme's install.inf. No Qt.
//
// A text is lines split at '\n', each trimmed of spaces, tabs and carriage returns. A UTF-8
// byte order mark before the first line is dropped. A line is
//   - blank or a comment, and skipped;
//   - a header "[name]": the lines after it are in the section name, as written between the
//     brackets. A header left open ("[name" with no "]" at the end) puts the lines after it
//     in no section at all, until the next header;
//   - an entry "key = value", split at its first '=', both sides trimmed;
//   - any other line, which some files mean too (install.inf's registry lines).
// The text is hostile: reading it is one pass that holds nothing but views into it, junk is
// only lines no reader asks for, and a text longer than kMaxIniBytes gives no line at all.

inline constexpr std::size_t kMaxIniBytes = 1024 * 1024;

enum class IniComments {
    // A line whose first character is ';' or '#' (Qt's settings, index.theme).
    WholeLines,
    // From a ';' outside double quotes to the line's end, anywhere in it (install.inf).
    ToLineEnd,
};

enum class IniCase { Exact, Ignored };

// Whether two names are the same, their ASCII letters compared as asked.
bool sameIniName(std::string_view a, std::string_view b, IniCase letters);

struct IniLine {
    enum class Kind { Header, Entry, Other };

    Kind kind = Kind::Other;
    // The whole line, trimmed, without its comment.
    std::string_view text;
    // The section the line is in, as its header wrote it; a header's own name.
    std::string_view section;
    // Whether a header came before the line (or the line is one), and whether it is left open.
    bool headed = false;
    bool open = false;
    // An entry's.
    std::string_view key;
    std::string_view value;

    // Whether the line is in the section name: under a header that is not left open.
    bool in(std::string_view name, IniCase letters = IniCase::Exact) const {
        return headed && !open && sameIniName(section, name, letters);
    }
};

// The lines of a text that say something, in order: every one but the blank lines and the
// comments. The text must outlive the reader and its lines.
class IniReader {
  public:
    explicit IniReader(std::string_view text, IniComments comments = IniComments::WholeLines);

    // The next line, or nullopt after the last.
    std::optional<IniLine> next();

  private:
    std::string_view rest_;
    IniComments comments_;
    std::string_view section_;
    bool headed_ = false;
    bool open_ = false;
};

// The value of the last entry key in the section (both names as written), or nullopt when
// the section has none: what index.theme's Name, Comment and Inherits are read with.
std::optional<std::string_view> iniValue(std::string_view text, std::string_view section,
                                         std::string_view key);

// value without the one pair of double quotes round it, when it has them.
std::string_view iniUnquoted(std::string_view value);

// text with each "%key%" replaced by what valueOf gives for key; a key it gives nothing for
// (install.inf's %10%, the Windows folder) stays as it is, and so does a '%' left alone.
std::string iniExpanded(
    std::string_view text,
    const std::function<std::optional<std::string_view>(std::string_view key)>& valueOf);

}  // namespace curedit
