#include "exchange/scheme.h"

#include <cctype>

#include "core/roles.h"
#include "exchange/cursorset.h"
#include "exchange/ini.h"

namespace curedit {

namespace {

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

struct InfFile {
    std::map<std::string, std::string> strings;  // [Strings], keys in lower case
    std::vector<std::string> lines;              // every line, comments removed
};

std::string unquoted(std::string_view text) {
    text = trimmed(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

InfFile parseInf(std::string_view text) {
    InfFile inf;
    // Windows' own reading: a comment runs from a ';' outside quotes to the line's end, and a
    // section's name is matched without case or the blanks inside its brackets.
    IniReader reader(text, IniComments::ToLineEnd);
    while (const std::optional<IniLine> line = reader.next()) {
        if (line->kind == IniLine::Kind::Header) continue;
        inf.lines.emplace_back(line->text);
        if (line->kind == IniLine::Kind::Entry && line->headed && !line->open &&
            sameIniName(trimmed(line->section), "Strings", IniCase::Ignored))
            inf.strings[lower(line->key)] = std::string(iniUnquoted(line->value));
    }
    return inf;
}

// %NAME% replaced from [Strings]; names it lacks (%10%, the Windows folder) stay.
std::string expanded(std::string_view text, const InfFile& inf) {
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        const auto close = text[i] == '%' ? text.find('%', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            result += text[i++];
            continue;
        }
        const auto it = inf.strings.find(lower(text.substr(i + 1, close - i - 1)));
        if (it != inf.strings.end())
            result += it->second;
        else
            result += text.substr(i, close - i + 1);
        i = close + 1;
    }
    return result;
}

// Fields split at commas outside quotes, each unquoted.
std::vector<std::string> fields(std::string_view line) {
    std::vector<std::string> result;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == '"') quoted = !quoted;
        if (i == line.size() || (line[i] == ',' && !quoted)) {
            result.push_back(unquoted(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    return result;
}

// The file name a scheme path ends in, or empty when the path must not be read: one that
// climbs (..), is absolute (\, /, a drive letter) or names another computer (\\). A path
// into the Windows folder (%10%\…) is where the scheme is installed to; its file comes from
// the scheme's own folder.
std::string schemeFileName(std::string_view path) {
    path = trimmed(path);
    if (path.empty()) return {};
    if (path.front() == '\\' || path.front() == '/') return {};
    if (path.size() >= 2 && path[1] == ':') return {};
    std::string last;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            last = std::string(trimmed(path.substr(start, i - start)));
            if (last == ".." || last == ".") return {};
            start = i + 1;
        }
    }
    return last;
}

// The names scheme files usually have in [Strings] when no scheme line lists them.
std::vector<std::string> usualStringKeys(std::string_view windowsName) {
    static const std::map<std::string_view, std::vector<std::string>> keys{
        {"Arrow", {"pointer", "arrow"}},
        {"Help", {"help"}},
        {"AppStarting", {"work", "working", "appstarting"}},
        {"Wait", {"busy", "wait"}},
        {"Crosshair", {"cross", "precision", "crosshair"}},
        {"IBeam", {"text", "ibeam"}},
        {"NWPen", {"hand", "handwriting", "nwpen"}},
        {"No", {"unavailable", "unavailiable", "no"}},
        {"SizeNS", {"vert", "sizens"}},
        {"SizeWE", {"horz", "sizewe"}},
        {"SizeNWSE", {"dgn1", "sizenwse"}},
        {"SizeNESW", {"dgn2", "sizenesw"}},
        {"SizeAll", {"move", "sizeall"}},
        {"UpArrow", {"alternate", "uparrow"}},
        {"Hand", {"link", "hand2"}},
        {"Pin", {"pin", "location"}},
        {"Person", {"person"}},
    };
    const auto it = keys.find(windowsName);
    return it == keys.end() ? std::vector<std::string>{} : it->second;
}

// The first count UTF-16 units of text, cut between code points.
std::string firstUtf16Units(std::string_view text, std::size_t count) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::size_t needs = length == 4 ? 2 : 1;  // beyond the BMP: a surrogate pair
        if (units + needs > count) break;
        units += needs;
        i += length;
    }
    return std::string(text.substr(0, i));
}

// A scheme name Windows' registry line can hold: no quotes, percent signs, backslashes or
// control characters (text not valid UTF-8 is replaced), and short enough for the scheme line
// to stay within its limit.
std::string schemeName(std::string_view name) {
    std::string result;
    for (const char c : name)
        if (c != '"' && c != '%' && c != '\\' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            result += c;
    result = printableText(result);
    result = std::string(trimmed(firstUtf16Units(trimmed(result), kMaxSchemeNameUnits)));
    return result.empty() ? std::string(kDefaultSchemeName) : result;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Whether Windows takes a name for a device (CON, NUL, COM1, …), whatever follows its first
// dot and in any case.
bool deviceName(std::string_view name) {
    const std::string base = upper(trimmed(name.substr(0, name.find('.'))));
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string windowsFolderName(std::string_view name) {
    std::string result;
    for (const char c : schemeName(name))
        result += std::string_view("<>:\"/\\|?*").find(c) == std::string_view::npos ? c : '_';
    // Windows drops a trailing dot or space, so that the folder would not be the one named.
    const auto dropTrailing = [&] {
        while (!result.empty() && (result.back() == '.' || result.back() == ' ')) result.pop_back();
    };
    dropTrailing();
    if (result.empty()) return std::string(kDefaultSchemeName);
    if (deviceName(result)) {
        const std::size_t base = std::min(result.find('.'), result.size());
        result = firstUtf16Units(result.substr(0, base) + "_" + result.substr(base),
                                 kMaxSchemeNameUnits);
        dropTrailing();
    }
    return result;
}

SchemeFiles readInstallInf(std::string_view text,
                           const std::map<std::string, std::string>& namesByLowerCase) {
    const InfFile inf = parseInf(text);
    SchemeFiles scheme;
    std::vector<std::string> paths;  // by the scheme's order; empty: not listed
    for (const std::string& line : inf.lines) {
        if (lower(line).find("control panel\\cursors\\schemes") == std::string::npos) continue;
        const auto parts = fields(line);
        if (parts.size() < 5) continue;
        scheme.name = printableText(expanded(parts[2], inf));
        for (const std::string& path : fields(expanded(parts[4], inf))) paths.push_back(path);
        break;
    }
    if (paths.empty()) {
        for (const CursorRole& role : cursorRoles()) {
            std::string found;
            for (const std::string& key : usualStringKeys(role.windowsName)) {
                const auto it = inf.strings.find(key);
                if (it != inf.strings.end()) {
                    found = it->second;
                    break;
                }
            }
            paths.push_back(found);
        }
    }
    paths.resize(kWindowsSchemeRoles.size());
    scheme.fileOfRole.resize(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const RoleId role = static_cast<RoleId>(i);
        if (trimmed(paths[i]).empty()) continue;
        const std::string file = schemeFileName(paths[i]);
        if (file.empty()) {
            scheme.refused.push_back(Text(
                CUREDIT_TEXT("CursorSet",
                             "Путь «%1» роли «%2» ведёт за пределы папки схемы и не прочитан."),
                {Text::verbatim(printableText(paths[i])), roleCaption(role)}));
            continue;
        }
        const auto it = namesByLowerCase.find(lower(file));
        if (it == namesByLowerCase.end()) {
            scheme.refused.push_back(
                Text(CUREDIT_TEXT("CursorSet", "Файла «%1» роли «%2» нет в папке схемы."),
                     {Text::verbatim(printableText(file)), roleCaption(role)}));
            continue;
        }
        scheme.fileOfRole[i] = it->second;
    }
    return scheme;
}

std::string installInfText(std::string_view name, const std::vector<std::string>& fileOfRole) {
    const std::string scheme = schemeName(name);
    const std::string folder = windowsFolderName(name);
    std::string paths;
    std::string copies;
    std::string strings;
    for (std::size_t i = 0; i < kWindowsSchemeRoles.size(); ++i) {
        if (i > 0) paths += ",";
        const std::string file = i < fileOfRole.size() ? fileOfRole[i] : std::string();
        if (file.empty()) continue;
        const std::string key(kWindowsSchemeRoles[i]);
        paths += "%10%\\%CUR_DIR%\\%" + key + "%";
        copies += "\"" + file + "\"\r\n";
        strings += key + " = \"" + file + "\"\r\n";
    }
    std::string text;
    text += std::string(kOurSchemeMark) + "\r\n";
    text += "[Version]\r\nsignature=\"$CHICAGO$\"\r\n\r\n";
    text += "[DefaultInstall]\r\nCopyFiles = Scheme.Cur\r\nAddReg = Scheme.Reg\r\n\r\n";
    text += "[DestinationDirs]\r\nScheme.Cur = 10,\"%CUR_DIR%\"\r\n\r\n";
    text += "[Scheme.Reg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,\"" +
            paths + "\"\r\n\r\n";
    text += "[Scheme.Cur]\r\n" + copies + "\r\n";
    text += "[Strings]\r\nCUR_DIR = \"Cursors\\" + folder + "\"\r\nSCHEME_NAME = \"" + scheme +
            "\"\r\n" + strings;
    return text;
}

}  // namespace curedit
