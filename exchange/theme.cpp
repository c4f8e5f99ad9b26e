#include "exchange/theme.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "cursorfile/files.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/ini.h"
#include "exchange/process.h"
#include "exchange/themetext.h"

namespace curedit {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFallbackTheme = "Adwaita";

// What gsettings prints for GNOME's cursor theme, or empty when it is not on PATH, fails or
// takes longer than a second.
std::string askGnomeCursorTheme() {
    const ProgramRun run =
        runProgram({"gsettings", "get", "org.gnome.desktop.interface", "cursor-theme"},
                   {.timeout = std::chrono::seconds(1), .maxOutput = 4096, .environment = {}});
    return run.succeeded() ? run.output : std::string();
}

// A theme name as other programs spell them may hold more than ours do; this only keeps out
// what could not be one folder name or would break the Inherits line.
bool usableThemeName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '.') return false;
    for (const char c : name)
        if (c == '/' || c == ',' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

InstallResult failed(Text message) { return {InstallOutcome::Failed, std::move(message)}; }

Text failure(FileAction action, const fs::path& path, FileError error) {
    return error.sentence(action, path.string());
}

// The folders this write made, removed again (innermost first) unless it got to the end.
class MadeFolders {
  public:
    MadeFolders() = default;
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;
    ~MadeFolders() {
        for (auto made = made_.rbegin(); made != made_.rend(); ++made) removeEmptyFolder(*made);
    }
    std::vector<fs::path>& list() { return made_; }
    void keep() { made_.clear(); }

  private:
    std::vector<fs::path> made_;
};

// One name the write changes in the folder: a file, a link, or a stale name taken away.
struct Entry {
    fs::path name;           // inside the folder
    fs::path path;           // where it ends up
    FileAction action;       // Save for a file, MakeLink for a link, Remove for a stale name
    std::string linkTarget;  // for a link
    std::string_view bytes;  // for a file
    fs::path staged;         // the new entry, prepared beside
    fs::path backup;         // the entry it replaces, kept until the end; empty if none
    bool placed = false;
};

// Makes entry's new form at staged, a name in a folder only this write uses. A file is
// not flushed yet: flushStaged does them all at once.
FileError prepare(const Entry& entry, const fs::path& staged, const FileOps& ops) {
    if (entry.action == FileAction::MakeLink) return makeLink(entry.linkTarget, staged);
    return writeNewFile(staged, reinterpret_cast<const std::uint8_t*>(entry.bytes.data()),
                        entry.bytes.size(), batchFileOps(ops));
}

Text entryFailure(const Entry& entry, FileError error) {
    return failure(entry.action, entry.path, error);
}

// Why the name entry is about to take cannot be given up, else empty: a folder (even empty)
// or a special file is never replaced; a file or a link is, and nothing it points at is
// touched.
Text whyNotReplaceable(const Entry& entry, bool& exists) {
    FileError why;
    const EntryKind kind = entryKind(entry.path, Links::Never, &why);
    exists = kind != EntryKind::Missing;
    switch (kind) {
        case EntryKind::Missing:
        case EntryKind::File:
        case EntryKind::Link:
            return {};
        case EntryKind::Folder:
            return fileFailure(entry.action, entry.path.string(),
                               CUREDIT_TEXT("Files", "это каталог"));
        case EntryKind::Special:
            return fileFailure(entry.action, entry.path.string(), kNotARegularFile);
        case EntryKind::Loop:
        case EntryKind::Unreachable:
            break;
    }
    return entryFailure(entry, why);
}

// Every file of entries, prepared at stagedOf(entry), made durable in one batch before any is
// given its name: a disk commit for the whole write instead of one a file. The failure
// names the file as it was to be called.
template <typename StagedOf>
Text flushStaged(const std::vector<Entry>& entries, StagedOf stagedOf, const FileOps& ops) {
    std::vector<const Entry*> files;
    std::vector<fs::path> staged;
    for (const Entry& entry : entries) {
        if (entry.action != FileAction::Save) continue;
        files.push_back(&entry);
        staged.push_back(stagedOf(entry));
    }
    std::size_t failed = 0;
    if (const FileError error = syncFiles(staged, ops, failed))
        return entryFailure(*files[failed], error);
    return {};
}

// The folder an empty parent path stands for.
fs::path folderOrHere(const fs::path& folder) { return folder.empty() ? fs::path(".") : folder; }

// A folder that does not exist yet is prepared whole in a temporary folder beside it and
// renamed into place: a desktop, or a write killed part-way, sees no folder or all of it.
// lost: another process made the folder meanwhile, and nothing was done.
Text createFolder(const fs::path& folder, const std::vector<fs::path>& inside,
                  std::vector<Entry>& entries, const FileOps& ops, bool& lost) {
    const fs::path above = folderOrHere(folder.parent_path());
    removeLeftovers(above);
    Temporary stage(above, Temporary::Kind::Folder);
    if (const FileError error = stage.error())
        return failure(FileAction::MakeFolder, folder, error);
    for (const fs::path& name : inside) {
        fs::path failedAt;
        if (const FileError error = makeFolders(stage.path() / name, 0777, failedAt))
            return failure(FileAction::MakeFolder, folder / name, error);
    }
    const auto stagedOf = [&](const Entry& entry) { return stage.path() / entry.name; };
    for (const Entry& entry : entries) {
        if (entry.action == FileAction::Remove) continue;
        if (const FileError error = prepare(entry, stagedOf(entry), ops))
            return entryFailure(entry, error);
    }
    if (Text message = flushStaged(entries, stagedOf, ops); !message.empty()) return message;
    for (const fs::path& name : inside) syncFolder(stage.path() / name);
    if (const FileError error = stage.finishFolder())
        return failure(FileAction::MakeFolder, folder, error);
    if (const FileError error = stage.renameNew(folder)) {
        lost = error.taken();
        return failure(FileAction::MakeFolder, folder, error);
    }
    syncFolder(above);
    return {};
}

// Into a folder that exists, all or nothing: every new entry is prepared in a temporary
// folder of it and every name it replaces or takes away is kept there too (a hard link, which
// a link or a file allows), before the first is renamed into place; a failure part-way puts
// back what was there. A write killed part-way leaves a folder the next one completes.
Text updateFolder(const fs::path& folder, const std::vector<fs::path>& inside,
                  std::vector<Entry>& entries, const FileOps& ops) {
    // Checked before anything changes.
    for (const Entry& entry : entries) {
        bool exists = false;
        if (Text problem = whyNotReplaceable(entry, exists); !problem.empty()) return problem;
    }
    MadeFolders made;
    for (const fs::path& name : inside) {
        const fs::path sub = folder / name;
        const auto first = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
            return entry.name.parent_path() == name;
        });
        if (entryKind(sub) == EntryKind::Missing) {
            fs::path failedAt;
            if (const FileError error = makeFolders(sub, 0777, failedAt, &made.list()))
                return failure(FileAction::MakeFolder, sub, error);
        } else if (const FileError error = folderWriteError(sub)) {
            return entryFailure(first == entries.end() ? entries.front() : *first, error);
        }
    }
    removeLeftovers(folder);
    for (const fs::path& name : inside) removeLeftovers(folder / name);

    Text message;
    {
        Temporary stage(folder, Temporary::Kind::Folder, 0700);
        if (const FileError error = stage.error()) message = entryFailure(entries.front(), error);
        for (std::size_t i = 0; message.empty() && i < entries.size(); ++i) {
            Entry& entry = entries[i];
            entry.staged = stage.path() / ("new-" + std::to_string(i));
            if (entry.action != FileAction::Remove) {
                if (const FileError error = prepare(entry, entry.staged, ops)) {
                    message = entryFailure(entry, error);
                    break;
                }
            }
            bool exists = false;
            if (Text problem = whyNotReplaceable(entry, exists); !problem.empty()) {
                message = std::move(problem);
                break;
            }
            if (!exists) continue;
            entry.backup = stage.path() / ("old-" + std::to_string(i));
            if (const FileError error = linkEntry(entry.path, entry.backup))
                message = entryFailure(entry, error);
        }
        if (message.empty())
            message = flushStaged(
                entries, [](const Entry& entry) { return entry.staged; }, ops);
        if (message.empty()) syncFolder(stage.path());
        for (Entry& entry : entries) {
            if (!message.empty()) break;
            if (entry.action == FileAction::Remove) {
                if (entry.backup.empty()) continue;
                if (Status removed = removeEntry(entry.path); !removed) {
                    message = removed.text();
                    break;
                }
            } else if (const FileError error = renameThrough(ops, entry.staged, entry.path)) {
                message = entryFailure(entry, error);
                break;
            }
            entry.placed = true;
        }
        if (!message.empty()) {
            // Back as it was, newest first; the stage goes with what is left in it.
            for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
                if (!entry->placed) continue;
                if (entry->backup.empty())
                    removeEntry(entry->path);
                else
                    renameEntry(entry->backup, entry->path);
            }
        }
    }
    if (!message.empty()) return message;
    made.keep();
    for (const fs::path& name : inside) syncFolder(folder / name);
    syncFolder(folder);
    return {};
}

}  // namespace

std::string indexThemeText(const SetInfo& info, std::string_view extraLines) {
    std::string text = "[Icon Theme]\n";
    if (!info.name.empty()) text += "Name=" + printableText(info.name) + "\n";
    if (!info.comment.empty()) text += "Comment=" + printableText(info.comment) + "\n";
    if (!info.inherits.empty()) text += "Inherits=" + printableText(info.inherits) + "\n";
    text += extraLines;
    return text;
}

SetInfo parseIndexTheme(std::string_view text) {
    const auto value = [text](std::string_view key) {
        const std::optional<std::string_view> found = iniValue(text, "Icon Theme", key);
        return found ? printableText(*found) : std::string();
    };
    return {value("Name"), value("Comment"), value("Inherits")};
}

namespace {

// Whether a character beyond ASCII may be in a theme name: a letter, digit or mark of any
// script, so none of the blocks that hold spaces, punctuation, symbols, emoji, format
// characters (the bidirectional ones among them), private use or noncharacters.
bool nameCharacterBeyondAscii(char32_t c) {
    constexpr std::pair<char32_t, char32_t> kNotLetters[] = {
        {0x0080, 0x00BF},   {0x00D7, 0x00D7},   {0x00F7, 0x00F7},   {0x061C, 0x061C},
        {0x1680, 0x1680},   {0x180E, 0x180E},   {0x2000, 0x2BFF},   {0x2E00, 0x2E7F},
        {0x3000, 0x303F},   {0x3164, 0x3164},   {0xD800, 0xF8FF},   {0xFDD0, 0xFDEF},
        {0xFE00, 0xFE6F},   {0xFEFF, 0xFEFF},   {0xFF00, 0xFF0F},   {0xFF1A, 0xFF20},
        {0xFF3B, 0xFF40},   {0xFF5B, 0xFF65},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFF},
        {0x1F000, 0x1FBFF}, {0xE0000, 0xE007F}, {0xF0000, 0x10FFFF}};
    if ((c & 0xFFFE) == 0xFFFE) return false;  // a noncharacter of any plane
    return std::none_of(std::begin(kNotLetters), std::end(kNotLetters),
                        [c](const auto& range) { return c >= range.first && c <= range.second; });
}

}  // namespace

Text themeNameProblem(std::string_view name) {
    if (name.empty()) return CUREDIT_TEXT("Theme", "Имя темы не может быть пустым.");
    const auto characters = utf8CodePoints(name);
    const auto allowed = [](char32_t c) {
        if (c >= 0x80) return nameCharacterBeyondAscii(c);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    };
    if (!characters || !std::all_of(characters->begin(), characters->end(), allowed) ||
        characters->front() == '-')
        return CUREDIT_TEXT("Theme",
                            "В имени темы допустимы только буквы, цифры, «_» и «-» (но не первым "
                            "знаком): оно становится именем папки.");
    // A folder name holds at most 255 bytes, which 64 characters of four bytes would pass.
    if (characters->size() > kMaxThemeNameCharacters || name.size() > 255)
        return CUREDIT_TEXT("Theme", "Имя темы длиннее 64 знаков.");
    return {};
}

fs::path defaultIconsFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".icons";
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir == '/')
        return fs::path(user->pw_dir) / ".icons";
    return {};
}

std::vector<fs::path> cursorThemeFolders() {
    const fs::path home = defaultIconsFolder().parent_path();
    std::vector<fs::path> folders;
    if (const char* path = std::getenv("XCURSOR_PATH"); path && *path) {
        std::string_view rest = path;
        while (!rest.empty()) {
            const std::string_view folder = rest.substr(0, rest.find(':'));
            rest.remove_prefix(std::min(rest.size(), folder.size() + 1));
            if (folder.starts_with('~') && !home.empty())
                folders.push_back(fs::path(home) += folder.substr(1));
            else if (folder.starts_with('/'))
                folders.emplace_back(folder);
        }
        return folders;
    }
    if (!home.empty()) folders = {home / ".local/share/icons", home / ".icons"};
    folders.emplace_back("/usr/share/icons");
    folders.emplace_back("/usr/share/pixmaps");
    return folders;
}

Text themeNameTakenElsewhere(std::string_view name, const fs::path& icons) {
    const std::vector<fs::path> folders = cursorThemeFolders();
    // icons may not be made yet: then its path alone says which it is.
    const auto isIcons = [&](const fs::path& folder) {
        return folder.lexically_normal() == icons.lexically_normal() || sameFile(folder, icons);
    };
    // A folder libXcursor does not look in stands in for no theme.
    if (std::none_of(folders.begin(), folders.end(), isIcons)) return {};
    for (const fs::path& folder : folders) {
        if (isIcons(folder)) continue;
        if (entryKind(folder / name, Links::Follow) == EntryKind::Folder)
            return Text(CUREDIT_TEXT("Theme",
                                     "Тема «%1» уже есть в папке «%2»: тема с тем же именем "
                                     "заменила бы её во всех программах."),
                        {Text::verbatim(std::string(name)), Text::verbatim(folder.string())});
    }
    return {};
}

std::string inheritedCursorThemes(std::string_view inherits, const std::vector<fs::path>& folders) {
    std::string kept;
    while (!inherits.empty()) {
        const std::size_t comma = std::min(inherits.find(','), inherits.size());
        const std::string_view theme = trimmed(inherits.substr(0, comma));
        inherits.remove_prefix(std::min(inherits.size(), comma + 1));
        if (!usableThemeName(theme)) continue;
        const bool cursors = std::any_of(folders.begin(), folders.end(), [&](const fs::path& f) {
            return entryKind(f / theme / "cursors", Links::Follow) == EntryKind::Folder;
        });
        if (!cursors) continue;
        if (!kept.empty()) kept += ',';
        kept.append(theme);
    }
    return kept;
}

std::string themeFromGsettings(std::string_view output) {
    std::string_view value = trimmed(output);
    if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string themeFromIndexTheme(std::string_view text) {
    // The first Inherits, in whatever section: the file is the user's.
    IniReader reader(text);
    while (const std::optional<IniLine> line = reader.next()) {
        if (line->kind != IniLine::Kind::Entry || line->key != "Inherits") continue;
        return std::string(trimmed(line->value.substr(0, line->value.find(','))));
    }
    return {};
}

std::string cursorThemeInUse(const fs::path& icons) {
    if (const char* variable = std::getenv("XCURSOR_THEME"); variable && *variable) return variable;
    if (std::string gnome = themeFromGsettings(askGnomeCursorTheme()); !gnome.empty()) return gnome;
    return themeFromIndexTheme(readSmallFile(icons / "default" / "index.theme", Links::Follow));
}

std::string inheritedTheme(std::string_view themeInUse, std::string_view name) {
    if (themeInUse == name || !usableThemeName(themeInUse)) return std::string(kFallbackTheme);
    return std::string(themeInUse);
}

InstallResult writeFolderWhole(const FolderWrite& write, const FileOps& ops) {
    // "out/" is the folder out.
    const fs::path folder = write.folder.has_filename() ? write.folder : write.folder.parent_path();
    // The folders inside that hold entries, each once, in the order first named.
    std::vector<fs::path> inside;
    const auto note = [&](const fs::path& name) {
        const fs::path parent = name.parent_path();
        if (!parent.empty() && std::find(inside.begin(), inside.end(), parent) == inside.end())
            inside.push_back(parent);
    };
    for (const FolderEntry& entry : write.entries) note(entry.name);
    for (const fs::path& name : write.stale) note(name);
    std::vector<fs::path> checked{folder};
    for (const fs::path& name : inside) checked.push_back(folder / name);
    for (const fs::path& path : checked) {
        // What cannot be looked at is found out by making it.
        const EntryKind kind = entryKind(path);
        if (kind == EntryKind::Missing || kind == EntryKind::Unreachable) continue;
        if (kind == EntryKind::Link)
            return failed(Text(CUREDIT_TEXT("Theme",
                                            "«%1» — символическая ссылка, а курсоры записываются "
                                            "только в саму папку темы."),
                               {Text::verbatim(path.string())}));
        if (kind != EntryKind::Folder)
            return failed(
                Text(CUREDIT_TEXT("Theme", "«%1» — не папка."), {Text::verbatim(path.string())}));
    }

    // Twice at most: a folder another process made meanwhile is then written into.
    for (int attempt = 0;; ++attempt) {
        // What cannot be looked at is made, and that says why not.
        const bool exists = entryKind(folder) == EntryKind::Folder;
        const bool ours = exists && madeByCuredit(folder / write.mark);
        if (exists && !ours && !write.force)
            return {InstallOutcome::NotOurs,
                    Text(CUREDIT_TEXT("Theme", "Папка «%1» уже есть, и её создал не curedit."),
                         {Text::verbatim(folder.string())})};
        // A folder someone else made keeps its own description even when forced.
        const bool keepMark =
            write.keepTheirMark && !ours && entryKind(folder / write.mark) != EntryKind::Missing;
        std::vector<Entry> entries;
        for (const FolderEntry& entry : write.entries) {
            if (keepMark && entry.name == write.mark) continue;
            const FileAction action =
                entry.linkTarget.empty() ? FileAction::Save : FileAction::MakeLink;
            entries.push_back(
                {entry.name, folder / entry.name, action, entry.linkTarget, entry.bytes, {}, {}});
        }
        // Only a file or a link goes: a folder of that name is someone's.
        if (ours)
            for (const fs::path& name : write.stale) {
                const EntryKind kind = entryKind(folder / name);
                if (kind == EntryKind::File || kind == EntryKind::Link)
                    entries.push_back({name, folder / name, FileAction::Remove, {}, {}, {}, {}});
            }
        // The mark last: a write killed part-way leaves no folder marked ours that is not.
        std::stable_partition(entries.begin(), entries.end(),
                              [&](const Entry& entry) { return entry.name != write.mark; });

        Text message;
        if (exists) {
            message = updateFolder(folder, inside, entries, ops);
        } else {
            MadeFolders made;
            fs::path failedAt;
            if (const FileError error =
                    makeFolders(folderOrHere(folder.parent_path()), 0777, failedAt, &made.list()))
                return failed(failure(FileAction::MakeFolder, failedAt, error));
            bool lost = false;
            message = createFolder(folder, inside, entries, ops, lost);
            if (lost && attempt == 0) continue;
            if (message.empty()) made.keep();
        }
        if (!message.empty()) return failed(message);
        return {InstallOutcome::Installed, {}};
    }
}

InstallResult writeTheme(const CursorSet& set, const fs::path& folder, const SetInfo& info,
                         bool force, bool wholeSet, const FileOps& ops) {
    FolderWrite write{folder, {}, {}, "index.theme", true, force};
    // Every role's drawing, then its other names; the description that marks the theme ours
    // comes last.
    for (const CursorRole& role : cursorRoles()) {
        const fs::path file = fs::path("cursors") / role.x11Name;
        const Cursor* cursor = set.find(role.id);
        if (!cursor) {
            if (!wholeSet) continue;
            write.stale.push_back(file);
            for (const std::string_view alias : role.aliases)
                write.stale.push_back(fs::path("cursors") / alias);
            continue;
        }
        // An animation of any role is an animated Xcursor file.
        auto xcursor = encodeXcursor(*cursor, (folder / file).string());
        if (!xcursor) return failed(xcursor.text());
        write.entries.push_back({file, std::string(xcursor->begin(), xcursor->end()), {}});
        for (const std::string_view alias : role.aliases)
            write.entries.push_back({fs::path("cursors") / alias, {}, std::string(role.x11Name)});
    }
    write.entries.push_back(
        {"index.theme", indexThemeText(info, std::string(kOurThemeMark) + "\n"), {}});
    return writeFolderWhole(write, ops);
}

namespace {

// Installs set into the theme of request: the checks of installIntoTheme, then writeTheme.
InstallResult installRoles(const CursorSet& set, const ThemeInstall& request, const FileOps& ops) {
    // A relative folder would put the theme wherever the program happens to run.
    if (request.icons.empty() || !request.icons.is_absolute()) return failed(kNoHomeText);
    const fs::path theme = request.icons / request.name;
    if (!request.force)
        if (Text taken = themeNameTakenElsewhere(request.name, request.icons); !taken.empty())
            return {InstallOutcome::NotOurs, std::move(taken)};
    InstallResult result =
        writeTheme(set, theme, {request.name, {}, inheritedTheme(request.themeInUse, request.name)},
                   request.force, false, ops);
    if (result.outcome == InstallOutcome::NotOurs)
        result.message = Text(
            CUREDIT_TEXT("Theme", "Папка «%1» уже есть, и это не тема, установленная curedit."),
            {Text::verbatim(theme.string())});
    return result;
}

}  // namespace

InstallResult installIntoTheme(const Cursor& cursor, const ThemeInstall& request,
                               const FileOps& ops) {
    if (Text problem = themeNameProblem(request.name); !problem.empty())
        return failed(std::move(problem));
    const CursorRole* role = findCursorRole(request.role);
    if (!role)
        return failed(Text(CUREDIT_TEXT("Theme", "Нет такой роли курсора: «%1»."),
                           {Text::verbatim(request.role)}));
    CursorSet one;
    one.set(role->id, cursor);
    return installRoles(one, request, ops);
}

InstallResult installSetIntoTheme(const CursorSet& set, const ThemeInstall& request,
                                  const FileOps& ops) {
    if (Text problem = themeNameProblem(request.name); !problem.empty())
        return failed(std::move(problem));
    if (set.empty())
        return failed(
            Text(CUREDIT_TEXT("Theme", "В наборе нет ни одного курсора: тема не установлена.")));
    return installRoles(set, request, ops);
}

Text themeSelectionHowTo(std::string_view name) {
    return Text(CUREDIT_TEXT("Theme",
                             "Чтобы рабочий стол взял курсоры темы «%1», выберите её в его "
                             "настройках или командой:\n"
                             "GNOME: gsettings set org.gnome.desktop.interface cursor-theme %1\n"
                             "KDE Plasma: plasma-apply-cursortheme %1\n"
                             "другие среды X11: XCURSOR_THEME=%1 в окружении сеанса."),
                {Text::verbatim(std::string(name))});
}

}  // namespace curedit
