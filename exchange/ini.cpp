/*
 * Cuts an INI text into its meaningful lines and works on the values found there. The reader takes
 * lines off the front of rest_ and carries the section state from a header to the lines after it,
 * so one reader goes through a text once; iniValue is a loop over such a reader. Lines and values
 * are views into the caller's text, while iniExpanded builds a new string.
 */
#include "exchange/ini.h"

namespace curedit {

namespace {

std::string_view trimmedLine(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// line up to the comment that ends it, when comments may stand after text.
std::string_view beforeComment(std::string_view line) {
    // The quote state starts afresh on each line: x = "a;b" ;c keeps "a;b", and an unpaired quote
    // keeps every ';' after it.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ';' && !quoted) return line.substr(0, i);
    }
    return line;
}

}  // namespace

bool sameIniName(std::string_view a, std::string_view b, IniCase letters) {
    if (letters == IniCase::Exact) return a == b;
    // Equal lengths are what make b[i] valid in the loop below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// A text over the limit becomes an empty view, so the first next() already gives nullopt.
IniReader::IniReader(std::string_view text, IniComments comments)
    : rest_(text.size() <= kMaxIniBytes ? text : std::string_view()), comments_(comments) {
    // A byte order mark, as some editors leave one.
    if (rest_.starts_with("\xEF\xBB\xBF")) rest_.remove_prefix(3);
}

std::optional<IniLine> IniReader::next() {
    while (!rest_.empty()) {
        const std::size_t end = rest_.find('\n');
        std::string_view line = rest_.substr(0, end);
        // The last line may lack its '\n': end is then npos, which substr accepts but
        // remove_prefix must not be given.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        if (comments_ == IniComments::ToLineEnd) line = beforeComment(line);
        line = trimmedLine(line);
        if (line.empty()) continue;
        if (comments_ == IniComments::WholeLines && (line.front() == ';' || line.front() == '#'))
            continue;

        IniLine result;
        result.text = line;
        if (line.front() == '[') {
            headed_ = true;
            // "[a" and "[a] x" are both left open, while "[]" is a closed header with an empty
            // name.
            open_ = line.size() < 2 || line.back() != ']';
            section_ = open_ ? line.substr(1) : line.substr(1, line.size() - 2);
            result.kind = IniLine::Kind::Header;
        } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
            result.kind = IniLine::Kind::Entry;
            result.key = trimmedLine(line.substr(0, equals));
            result.value = trimmedLine(line.substr(equals + 1));
        }
        result.section = section_;
        result.headed = headed_;
        result.open = open_;
        return result;
    }
    return std::nullopt;
}

std::optional<std::string_view> iniValue(std::string_view text, std::string_view section,
                                         std::string_view key) {
    // The loop runs on after a match, so a later entry, even under a repeated header, replaces an
    // earlier one.
    std::optional<std::string_view> value;
    IniReader reader(text);
    while (const std::optional<IniLine> line = reader.next())
        if (line->kind == IniLine::Kind::Entry && line->in(section) && line->key == key)
            value = line->value;
    return value;
}

std::string_view iniUnquoted(std::string_view value) {
    // The size test keeps a lone quote from counting as both ends of a pair.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

std::string iniExpanded(
    std::string_view text,
    const std::function<std::optional<std::string_view>(std::string_view key)>& valueOf) {
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        // With a = 1 and b unknown, "%a%%b%" gives "1%b%": an unknown key is copied with both its
        // signs, and inserted values are not searched again.
        const std::size_t close = text[i] == '%' ? text.find('%', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            result += text[i++];
            continue;
        }
        if (const std::optional<std::string_view> value =
                valueOf(text.substr(i + 1, close - i - 1)))
            result += *value;
        else
            result += text.substr(i, close - i + 1);
        i = close + 1;
    }
    return result;
}

}  // namespace curedit
