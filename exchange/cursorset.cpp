#include "exchange/cursorset.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include "cursorfile/ani.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/theme.h"
#include "exchange/themetext.h"

namespace curedit {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOurSchemeMark = "; X-Curedit=true";

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// The role's caption as the role lists show it; the table's captions are literals, so
// terminated, and lupdate has them under "Roles".
Text captionOf(RoleId role) { return Text(TextKey{"Roles", cursorRole(role).caption.data()}); }

// Empty when folder can be read as a set or a source; else why not, as a sentence.
Text folderProblem(const fs::path& folder) {
    const Text name = Text::verbatim(folder.string());
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno == ELOOP)
            return Text(CUREDIT_TEXT("CursorSet",
                                     "«%1» — символические ссылки по кругу; папка не прочитана."),
                        {name});
        return Text(CUREDIT_TEXT("CursorSet", "Папка «%1» не найдена."), {name});
    }
    if (!S_ISDIR(info.st_mode)) return Text(CUREDIT_TEXT("CursorSet", "«%1» — не папка."), {name});
    return {};
}

// The names in folder by their lower-case form: Windows names are matched without case.
std::map<std::string, std::string> namesWithoutCase(const fs::path& folder) {
    std::map<std::string, std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.emplace(lower(it->path().filename().string()), it->path().filename().string());
    return names;
}

// Opens one role's file into the set, or reports why the role stays empty.
void takeRoleFile(LoadedSet& loaded, RoleId role, const fs::path& path, std::string source) {
    RoleReport report{role, std::move(source), {}, {}};
    const auto opened = openCursorFile(path);
    if (!opened) {
        report.problem = opened.text();
    } else {
        loaded.cursors.set(role, opened->cursor);
        if (opened->converted) report.notice = opened->notice;
    }
    loaded.report.roles.push_back(std::move(report));
}

// Takes for each role the first of its candidate names that folder has (without case when
// asked), the rest become missing.
template <class Candidates>
void takeRoles(LoadedSet& loaded, const fs::path& folder, Candidates candidates, bool anyCase,
               std::string_view shownPrefix) {
    const auto names = anyCase ? namesWithoutCase(folder) : std::map<std::string, std::string>{};
    for (const CursorRole& role : cursorRoles()) {
        std::optional<std::string> found;
        for (const std::string& name : candidates(role)) {
            if (anyCase) {
                const auto it = names.find(lower(name));
                if (it != names.end()) found = it->second;
            } else if (entryExists(folder / name)) {
                found = name;
            }
            if (found) break;
        }
        if (found)
            takeRoleFile(loaded, role.id, folder / *found, std::string(shownPrefix) + *found);
        else
            loaded.report.missing.push_back(role.id);
    }
}

// ---- install.inf ---------------------------------------------------------------------------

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
    std::string section;
    for (std::string_view line : trimmedLines(text)) {
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == ';' && !quoted) {
                line = trimmed(line.substr(0, i));
                break;
            }
        }
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            section = lower(trimmed(line.substr(1, line.size() - 2)));
            continue;
        }
        inf.lines.emplace_back(line);
        const auto equals = line.find('=');
        if (section == "strings" && equals != std::string_view::npos)
            inf.strings[lower(trimmed(line.substr(0, equals)))] = unquoted(line.substr(equals + 1));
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

void importScheme(LoadedSet& loaded, const fs::path& source, const fs::path& infPath) {
    const auto bytes = readFileBytes(infPath, kMaxTextFileBytes);
    if (!bytes) {
        loaded.report.refused.push_back(bytes.text());
        for (const CursorRole& role : cursorRoles()) loaded.report.missing.push_back(role.id);
        return;
    }
    const InfFile inf = parseInf(infTextAsUtf8(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
    std::vector<std::string> paths;  // by the scheme's order; empty: not listed
    for (const std::string& line : inf.lines) {
        if (lower(line).find("control panel\\cursors\\schemes") == std::string::npos) continue;
        const auto parts = fields(line);
        if (parts.size() < 5) continue;
        if (loaded.info.name.empty()) loaded.info.name = expanded(parts[2], inf);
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
    const auto names = namesWithoutCase(source);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const RoleId role = static_cast<RoleId>(i);
        if (trimmed(paths[i]).empty()) {
            loaded.report.missing.push_back(role);
            continue;
        }
        const std::string file = schemeFileName(paths[i]);
        if (file.empty()) {
            loaded.report.refused.push_back(Text(
                CUREDIT_TEXT("CursorSet",
                             "Путь «%1» роли «%2» ведёт за пределы папки схемы и не прочитан."),
                {Text::verbatim(paths[i]), captionOf(role)}));
            loaded.report.missing.push_back(role);
            continue;
        }
        const auto it = names.find(lower(file));
        if (it == names.end()) {
            loaded.report.refused.push_back(
                Text(CUREDIT_TEXT("CursorSet", "Файла «%1» роли «%2» нет в папке схемы."),
                     {Text::verbatim(file), captionOf(role)}));
            loaded.report.missing.push_back(role);
            continue;
        }
        takeRoleFile(loaded, role, source / it->second, it->second);
    }
}

std::string withoutBreaks(std::string_view text) {
    std::string result;
    for (const char c : text)
        if (c != '\n' && c != '\r') result += c;
    return result;
}

// A scheme name Windows' registry line can hold: no quotes, percent signs, backslashes or
// control characters.
std::string schemeName(std::string_view name) {
    std::string result;
    for (const char c : name)
        if (c != '"' && c != '%' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) result += c;
    result = std::string(trimmed(result));
    return result.empty() ? std::string("curedit") : result;
}

Status makeFolder(const fs::path& folder) {
    fs::path failed;
    const FileError error = makeFolders(folder, 0755, failed);
    return error.status(FileAction::MakeFolder, failed.string());
}

Text roleList(const std::vector<RoleId>& roles) {
    Text text;
    for (const RoleId role : roles)
        text = text.empty() ? Text(CUREDIT_TEXT("CursorSet", "«%1»"), {captionOf(role)})
                            : Text(CUREDIT_TEXT("CursorSet", "%1, «%2»"), {text, captionOf(role)});
    return text;
}

// A role's file: the exact 326-byte cursor of a still one, the animated cursor of more frames.
std::vector<std::uint8_t> encodedRole(const Cursor& cursor) {
    if (cursor.frameCount() > 1) return encodeAnimation(cursor);
    const CursorBytes bytes = encodeCursor(cursor.frame(0).document);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

bool SetReport::failed() const {
    return std::any_of(roles.begin(), roles.end(),
                       [](const RoleReport& role) { return !role.problem.empty(); });
}

std::vector<Text> SetReport::summary() const {
    std::vector<Text> result;
    for (const RoleReport& role : roles) {
        const Text caption = captionOf(role.role);
        const Text source = Text::verbatim(role.source);
        if (!role.problem.empty())
            result.emplace_back(CUREDIT_TEXT("CursorSet", "«%1»: не взят — %2"),
                                std::vector<Text>{caption, role.problem});
        else if (built && !role.notice.empty())
            result.emplace_back(CUREDIT_TEXT("CursorSet", "«%1»: записан в «%2»; %3"),
                                std::vector<Text>{caption, source, role.notice});
        else if (built)
            result.emplace_back(CUREDIT_TEXT("CursorSet", "«%1»: записан в «%2»"),
                                std::vector<Text>{caption, source});
        else if (!role.notice.empty())
            result.emplace_back(CUREDIT_TEXT("CursorSet", "«%1»: из «%2», преобразован: %3"),
                                std::vector<Text>{caption, source, role.notice});
        else
            result.emplace_back(CUREDIT_TEXT("CursorSet", "«%1»: из «%2»"),
                                std::vector<Text>{caption, source});
    }
    if (!missing.empty())
        result.emplace_back(CUREDIT_TEXT("CursorSet", "Нет курсора для ролей: %1."),
                            std::vector<Text>{roleList(missing)});
    result.insert(result.end(), refused.begin(), refused.end());
    return result;
}

std::string indexThemeText(const SetInfo& info, std::string_view extraLines) {
    std::string text = "[Icon Theme]\n";
    if (!info.name.empty()) text += "Name=" + withoutBreaks(info.name) + "\n";
    if (!info.comment.empty()) text += "Comment=" + withoutBreaks(info.comment) + "\n";
    if (!info.inherits.empty()) text += "Inherits=" + withoutBreaks(info.inherits) + "\n";
    text += extraLines;
    return text;
}

SetInfo parseIndexTheme(std::string_view text) {
    SetInfo info;
    bool inSection = false;
    for (const std::string_view line : trimmedLines(text)) {
        if (!line.empty() && line.front() == '[') {
            inSection = line == "[Icon Theme]";
            continue;
        }
        if (!inSection) continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string value(trimmed(line.substr(equals + 1)));
        if (key == "Name") info.name = value;
        if (key == "Comment") info.comment = value;
        if (key == "Inherits") info.inherits = value;
    }
    return info;
}

Result<LoadedSet> readSetFolder(const fs::path& folder) {
    if (Text problem = folderProblem(folder); !problem.empty())
        return Result<LoadedSet>::failure(std::move(problem));
    LoadedSet loaded;
    takeRoles(
        loaded, folder,
        [](const CursorRole& role) {
            return std::vector<std::string>{std::string(role.x11Name) + ".cur",
                                            std::string(role.x11Name) + ".ani"};
        },
        false, "");
    if (entryExists(folder / "index.theme"))
        loaded.info = parseIndexTheme(readSmallFile(folder / "index.theme", Links::Follow));
    return loaded;
}

Status writeSetFolder(const fs::path& folder, const CursorSet& set, const SetInfo& info,
                      const FileOps& each, bool keepOtherRoles) {
    if (Status made = makeFolder(folder); !made) return made;
    removeLeftovers(folder);
    const FileOps ops = batchFileOps(each);
    std::vector<fs::path> batch;  // what the sync at the end flushes
    for (const CursorRole& role : cursorRoles()) {
        const fs::path cur = folder / (std::string(role.x11Name) + ".cur");
        const fs::path ani = folder / (std::string(role.x11Name) + ".ani");
        const Cursor* cursor = set.find(role.id);
        if (!cursor) {
            if (keepOtherRoles) continue;
            for (const fs::path& path : {cur, ani})
                if (entryExists(path) && ::unlink(path.c_str()) != 0)
                    return Status::failure(fileFailure(FileAction::Remove, path.string(),
                                                       errnoReason(errno, FileAction::Remove)));
            continue;
        }
        // An animation is kept whole as .ani, a still cursor as the exact .cur.
        const bool animated = cursor->frameCount() > 1;
        const fs::path& file = animated ? ani : cur;
        const fs::path& other = animated ? cur : ani;
        const std::vector<std::uint8_t> bytes = encodedRole(*cursor);
        if (Status written =
                writeFileAtomically(file, bytes.data(), bytes.size(), ops, Links::Never);
            !written)
            return written;
        batch.push_back(file);
        if (entryExists(other) && ::unlink(other.c_str()) != 0)
            return Status::failure(fileFailure(FileAction::Remove, other.string(),
                                               errnoReason(errno, FileAction::Remove)));
    }
    if (!info.name.empty()) {
        if (Status written = writeFileAtomically(folder / "index.theme", indexThemeText(info), ops,
                                                 Links::Never);
            !written)
            return written;
    }
    if (!info.name.empty()) batch.push_back(folder / "index.theme");
    return syncBatch(batch, {folder});
}

Result<LoadedSet> importSet(const fs::path& source) {
    if (Text problem = folderProblem(source); !problem.empty())
        return Result<LoadedSet>::failure(std::move(problem));
    LoadedSet loaded;
    const fs::path cursors = source / "cursors";
    struct stat info {};
    if (::stat(cursors.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        takeRoles(
            loaded, cursors,
            [](const CursorRole& role) {
                std::vector<std::string> names{std::string(role.x11Name)};
                for (const std::string_view alias : role.aliases) names.emplace_back(alias);
                return names;
            },
            false, "cursors/");
        if (entryExists(source / "index.theme"))
            loaded.info = parseIndexTheme(readSmallFile(source / "index.theme", Links::Follow));
        return loaded;
    }
    const auto names = namesWithoutCase(source);
    if (const auto inf = names.find("install.inf"); inf != names.end()) {
        importScheme(loaded, source, source / inf->second);
        return loaded;
    }
    takeRoles(
        loaded, source,
        [](const CursorRole& role) {
            std::vector<std::string> names;
            for (const std::string_view base : {role.x11Name, role.windowsName})
                for (const char* extension : {".cur", ".ani"})
                    names.push_back(std::string(base) + extension);
            return names;
        },
        true, "");
    return loaded;
}

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::string& out, char32_t c) {
    const auto unit = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    if (c < 0x10000) {
        unit(c);
    } else {
        c -= 0x10000;
        unit(0xD800 | (c >> 10));
        unit(0xDC00 | (c & 0x3FF));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// The code points of UTF-8 text; a byte that starts no valid sequence gives U+FFFD.
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            valid = (byte(i + static_cast<std::size_t>(k)) & 0xC0) == 0x80;
            c = (c << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
        }
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
        if (!valid || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            points.push_back(kReplacement);
            ++i;
            continue;
        }
        points.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

}  // namespace

std::string utf16InfBytes(std::string_view utf8) {
    std::string out = "\xFF\xFE";
    for (const char32_t c : codePoints(utf8)) appendUtf16(out, c);
    return out;
}

std::string infTextAsUtf8(std::string_view bytes) {
    std::string out;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            char32_t unit = static_cast<unsigned char>(bytes[i]) |
                            static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
                const char32_t low = static_cast<unsigned char>(bytes[i + 2]) |
                                     static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 3]))
                                         << 8;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
        }
        return out;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    for (const char32_t c : codePoints(bytes)) appendUtf8(out, c);
    return out;
}

std::string installInfText(std::string_view name, const std::vector<std::string>& fileOfRole) {
    const std::string scheme = schemeName(name);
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
    text += "[Strings]\r\nCUR_DIR = \"Cursors\\" + scheme + "\"\r\nSCHEME_NAME = \"" + scheme +
            "\"\r\n" + strings;
    return text;
}

Result<SetReport> buildSet(const CursorSet& set, const SetInfo& info, const BuildRequest& request,
                           const FileOps& each) {
    const FileOps ops = batchFileOps(each);
    const fs::path& out = request.out;
    const bool xcursor = request.target == BuildTarget::Xcursor;
    struct stat status {};
    bool ours = true;  // what a build of ours left may be taken away again
    if (::lstat(out.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode))
            return Result<SetReport>::failure(Text(
                CUREDIT_TEXT("CursorSet", "«%1» — символическая ссылка; набор в неё не записан."),
                {Text::verbatim(out.string())}));
        if (!S_ISDIR(status.st_mode))
            return Result<SetReport>::failure(Text(CUREDIT_TEXT("CursorSet", "«%1» — не папка."),
                                                   {Text::verbatim(out.string())}));
        const fs::path marker = out / (xcursor ? "index.theme" : "install.inf");
        const std::string raw = readSmallFile(marker, Links::Never);
        const std::string markerText = xcursor ? raw : infTextAsUtf8(raw);
        const auto text = trimmedLines(markerText);  // views into markerText
        const std::string_view mark = xcursor ? kOurThemeMark : kOurSchemeMark;
        ours = std::find(text.begin(), text.end(), mark) != text.end();
        if (!request.force && !ours)
            return Result<SetReport>::failure(
                Text(CUREDIT_TEXT("CursorSet", "Папка «%1» уже есть, и её создал не curedit."),
                     {Text::verbatim(out.string())}));
    }
    const fs::path files = xcursor ? out / "cursors" : out;
    if (Status made = makeFolder(files); !made) return Result<SetReport>::failure(made.text());
    removeLeftovers(files);
    if (xcursor) removeLeftovers(out);

    SetReport report;
    report.built = true;
    std::vector<fs::path> batch;  // what the sync at the end flushes
    std::vector<std::string> fileOfRole(kWindowsSchemeRoles.size());
    // What each role becomes, decided in the table's order; the roles are then encoded and
    // written several at a time, since each costs its own encoding and a few dozen calls on
    // the folder.
    struct Job {
        const CursorRole* role;
        const Cursor* cursor;
        fs::path file;
        RoleReport done;
    };
    std::vector<Job> jobs;
    for (const CursorRole& role : cursorRoles()) {
        const Cursor* cursor = set.find(role.id);
        // The names an earlier build gave this role that this one does not write.
        std::vector<fs::path> stale;
        if (xcursor && !cursor) {
            stale.push_back(files / std::string(role.x11Name));
            for (const std::string_view alias : role.aliases)
                stale.push_back(files / std::string(alias));
        } else if (!xcursor) {
            for (const char* extension : {".cur", ".ani"})
                if (!cursor ||
                    (cursor->frameCount() > 1) != (std::string_view(extension) == ".ani"))
                    stale.push_back(files / (std::string(role.windowsName) + extension));
        }
        for (const fs::path& path : stale) {
            struct stat entry {};
            if (ours && ::lstat(path.c_str(), &entry) == 0 &&
                (S_ISREG(entry.st_mode) || S_ISLNK(entry.st_mode)))
                ::unlink(path.c_str());
        }
        if (!cursor) {
            report.missing.push_back(role.id);
            continue;
        }
        RoleReport done{role.id, std::string(role.x11Name), {}, {}};
        fs::path file = files / std::string(role.x11Name);
        if (!xcursor) {
            done.source =
                std::string(role.windowsName) + (cursor->frameCount() > 1 ? ".ani" : ".cur");
            file = files / done.source;
        }
        jobs.push_back({&role, cursor, std::move(file), std::move(done)});
    }
    const auto build = [&](Job& job) {
        if (xcursor) {
            const auto bytes = encodeXcursor(*job.cursor, job.file.string());
            Status written = bytes ? writeFileAtomically(job.file, bytes->data(), bytes->size(),
                                                         ops, Links::Never)
                                   : bytes.status();
            for (const std::string_view alias : job.role->aliases)
                if (written)
                    written = placeLink(files / std::string(alias), std::string(job.role->x11Name));
            if (!written) job.done.problem = written.text();
            if (hasInverseCells(*job.cursor)) job.done.notice = kInverseCellsText;
        } else {
            const std::vector<std::uint8_t> bytes = encodedRole(*job.cursor);
            const Status written =
                writeFileAtomically(job.file, bytes.data(), bytes.size(), ops, Links::Never);
            if (!written) job.done.problem = written.text();
        }
    };
    forEachAtOnce(0, jobs.size(), 4, [&](std::size_t i) { build(jobs[i]); });
    for (Job& job : jobs) {
        if (job.done.problem.empty()) {
            batch.push_back(job.file);
            if (!xcursor) fileOfRole[static_cast<std::size_t>(job.role->id)] = job.done.source;
        }
        report.roles.push_back(std::move(job.done));
    }
    SetInfo written = info;
    if (written.name.empty()) written.name = out.filename().string();
    Status index = Status::success();
    if (xcursor) {
        if (written.inherits.empty()) written.inherits = "Adwaita";
        index = writeFileAtomically(out / "index.theme",
                                    indexThemeText(written, std::string(kOurThemeMark) + "\n"), ops,
                                    Links::Never);
    } else {
        index = writeFileAtomically(out / "install.inf",
                                    utf16InfBytes(installInfText(written.name, fileOfRole)), ops,
                                    Links::Never);
    }
    if (!index) return Result<SetReport>::failure(index.text());
    batch.push_back(out / (xcursor ? "index.theme" : "install.inf"));
    if (Status synced = syncBatch(batch, {files, out}); !synced)
        return Result<SetReport>::failure(synced.text());
    return report;
}

std::string themeNameOf(const SetInfo& info) {
    return themeNameProblem(info.name).empty() ? info.name : std::string(kDefaultThemeName);
}

SetInstall installSet(const LoadedSet& set, const ThemeInstall& request, const FileOps& ops) {
    SetInstall result;
    result.report.missing = set.report.missing;
    for (const RoleReport& role : set.report.roles)
        if (!role.problem.empty()) result.report.roles.push_back(role);
    if (Text problem = themeNameProblem(request.name); !problem.empty()) {
        result.message = std::move(problem);
        return result;
    }
    // Nothing to install: the report says which roles are missing.
    if (set.cursors.empty()) {
        result.outcome = InstallOutcome::Installed;
        return result;
    }
    InstallResult installed = installSetIntoTheme(set.cursors, request, ops);
    result.outcome = installed.outcome;
    result.message = std::move(installed.message);
    if (result.outcome != InstallOutcome::Installed) return result;
    // Each role installed under the name of the set's file it came from.
    for (const RoleReport& role : set.report.roles) {
        const Cursor* cursor = set.cursors.find(role.role);
        if (!role.problem.empty() || !cursor) continue;
        RoleReport done{role.role, role.source, {}, {}};
        if (hasInverseCells(*cursor)) done.notice = kInverseCellsText;
        result.report.roles.push_back(std::move(done));
    }
    return result;
}

}  // namespace curedit
