#include "exchange/theme.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "cursorfile/files.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/themetext.h"

extern char** environ;

namespace curedit {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFallbackTheme = "Adwaita";

bool isOurTheme(const fs::path& theme) {
    const std::string text = readSmallFile(theme / "index.theme", Links::Never);
    const auto lines = trimmedLines(text);
    return std::find(lines.begin(), lines.end(), kOurThemeMark) != lines.end();
}

// What gsettings prints for GNOME's cursor theme, or empty when it is not on PATH, fails or
// takes longer than a second.
std::string askGnomeCursorTheme() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "gsettings", get[] = "get", schema[] = "org.gnome.desktop.interface",
         key[] = "cursor-theme";
    char* arguments[] = {program, get, schema, key, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return {};
    }

    std::string output;
    bool finished = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (output.size() < 4096) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[512];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            finished = got == 0;
            break;
        }
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    if (!finished) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return finished && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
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

// The folders this install made, removed again (innermost first) unless it got to the end.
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

// One name the install puts in the theme: the drawing's file, a link to it, or index.theme.
struct Entry {
    fs::path path;           // where it ends up
    FileAction action;       // Save for a file, MakeLink for a link: how a failure is worded
    std::string linkTarget;  // for a link
    std::string_view bytes;  // for a file
    fs::path staged;         // the new entry, prepared beside
    fs::path backup;         // the entry it replaces, kept until the end; empty if none
    bool placed = false;
};

// Makes entry's new form at staged, a name in a folder only this install uses. A file is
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
// given its name: a disk commit for the whole install instead of one a file. The failure
// names the file as it was to be called.
template <typename StagedOf>
Text flushStaged(const std::vector<Entry>& entries, StagedOf stagedOf, const FileOps& ops) {
    std::vector<const Entry*> files;
    std::vector<fs::path> staged;
    for (const Entry& entry : entries) {
        if (entry.action == FileAction::MakeLink) continue;
        files.push_back(&entry);
        staged.push_back(stagedOf(entry));
    }
    std::size_t failed = 0;
    if (const FileError error = syncFiles(staged, ops, failed))
        return entryFailure(*files[failed], error);
    return {};
}

// A theme that does not exist yet is prepared whole in a temporary folder beside it and
// renamed into place: a desktop, or an install killed part-way, sees no theme or all of it.
Text createTheme(const fs::path& icons, const fs::path& theme, std::vector<Entry>& entries,
                 const FileOps& ops) {
    removeLeftovers(icons);
    Temporary stage(icons, Temporary::Kind::Folder);
    if (const FileError error = stage.error()) return failure(FileAction::MakeFolder, theme, error);
    const fs::path cursors = stage.path() / "cursors";
    fs::path failedAt;
    if (const FileError error = makeFolders(cursors, 0777, failedAt))
        return failure(FileAction::MakeFolder, theme / "cursors", error);
    for (const Entry& entry : entries) {
        const fs::path staged = stage.path() / entry.path.lexically_relative(theme);
        if (const FileError error = prepare(entry, staged, ops))
            return failure(entry.action, entry.path, error);
    }
    const auto stagedOf = [&](const Entry& entry) {
        return stage.path() / entry.path.lexically_relative(theme);
    };
    if (Text message = flushStaged(entries, stagedOf, ops); !message.empty()) return message;
    syncFolder(cursors);
    if (const FileError error = stage.finishFolder())
        return failure(FileAction::MakeFolder, theme, error);
    if (const FileError error = stage.renameNew(theme))
        return failure(FileAction::MakeFolder, theme, error);
    syncFolder(icons);
    return {};
}

// Into a theme that exists, all or nothing: every new entry is prepared in a temporary folder
// of the theme and every name it replaces is kept there too (a hard link, which a link or a
// file allows), before the first is renamed into place; a failure part-way puts back what
// was there. An install killed part-way leaves a theme the next one completes.
Text updateTheme(const fs::path& theme, const fs::path& cursors, std::vector<Entry>& entries,
                 const FileOps& ops) {
    // Checked before anything changes.
    for (const Entry& entry : entries) {
        bool exists = false;
        if (Text problem = whyNotReplaceable(entry, exists); !problem.empty()) return problem;
    }
    bool madeCursors = false;
    if (entryKind(cursors) == EntryKind::Missing) {
        fs::path failedAt;
        if (const FileError error = makeFolders(cursors, 0777, failedAt))
            return failure(FileAction::MakeFolder, cursors, error);
        madeCursors = true;
    } else if (const FileError error = folderWriteError(cursors)) {
        return entryFailure(entries.front(), error);
    }
    removeLeftovers(theme);
    removeLeftovers(cursors);

    Text message;
    {
        Temporary stage(theme, Temporary::Kind::Folder, 0700);
        if (const FileError error = stage.error()) message = entryFailure(entries.front(), error);
        for (std::size_t i = 0; message.empty() && i < entries.size(); ++i) {
            Entry& entry = entries[i];
            entry.staged = stage.path() / ("new-" + std::to_string(i));
            if (const FileError error = prepare(entry, entry.staged, ops)) {
                message = entryFailure(entry, error);
                break;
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
            if (ops.rename(entry.staged.c_str(), entry.path.c_str()) != 0) {
                message = entryFailure(entry, FileError::fromErrno(errno));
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
    if (!message.empty()) {
        if (madeCursors) removeEmptyFolder(cursors);
        return message;
    }
    syncFolder(cursors);
    syncFolder(theme);
    return {};
}

std::string indexThemeText(const ThemeInstall& request) {
    return "[Icon Theme]\nName=" + request.name +
           "\nInherits=" + inheritedTheme(request.themeInUse, request.name) + "\n" +
           std::string(kOurThemeMark) + "\n";
}

}  // namespace

Text themeNameProblem(std::string_view name) {
    if (name.empty()) return CUREDIT_TEXT("Theme", "Имя темы не может быть пустым.");
    for (const char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!allowed)
            return CUREDIT_TEXT("Theme",
                                "В имени темы допустимы только латинские буквы, цифры, «_» и «-»: "
                                "оно становится именем папки.");
    }
    if (name.size() > 64) return CUREDIT_TEXT("Theme", "Имя темы длиннее 64 знаков.");
    return {};
}

fs::path defaultIconsFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".icons";
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir == '/')
        return fs::path(user->pw_dir) / ".icons";
    return {};
}

std::string themeFromGsettings(std::string_view output) {
    std::string_view value = trimmed(output);
    if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string themeFromIndexTheme(std::string_view text) {
    for (const std::string_view line : trimmedLines(text)) {
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || trimmed(line.substr(0, equals)) != "Inherits")
            continue;
        const std::string_view value = line.substr(equals + 1);
        return std::string(trimmed(value.substr(0, value.find(','))));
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

namespace {

// One role and the cursor it gets.
struct RoleInstall {
    const CursorRole* role;
    const Cursor* cursor;
};

// Installs every role of roles into the theme of request, in one go: the checks of
// installIntoTheme, then all the roles' files and links and the index as one set of entries.
InstallResult installRoles(const std::vector<RoleInstall>& roles, const ThemeInstall& request,
                           const FileOps& ops) {
    // A relative folder would put the theme wherever the program happens to run.
    if (request.icons.empty() || !request.icons.is_absolute()) return failed(kNoHomeText);

    const fs::path theme = request.icons / request.name;
    const fs::path cursors = theme / "cursors";
    for (const fs::path& folder : {theme, cursors}) {
        // What cannot be looked at is found out by making it.
        const EntryKind kind = entryKind(folder);
        if (kind == EntryKind::Missing || kind == EntryKind::Unreachable) continue;
        if (kind == EntryKind::Link)
            return failed(Text(CUREDIT_TEXT("Theme",
                                            "«%1» — символическая ссылка, а курсоры записываются "
                                            "только в саму папку темы."),
                               {Text::verbatim(folder.string())}));
        if (kind != EntryKind::Folder)
            return failed(
                Text(CUREDIT_TEXT("Theme", "«%1» — не папка."), {Text::verbatim(folder.string())}));
    }
    const bool themeExists = entryExists(theme);
    const bool ours = themeExists && isOurTheme(theme);
    if (themeExists && !ours && !request.force)
        return {InstallOutcome::NotOurs,
                Text(CUREDIT_TEXT("Theme",
                                  "Папка «%1» уже есть, и это не тема, установленная curedit."),
                     {Text::verbatim(theme.string())})};
    const fs::path index = theme / "index.theme";
    // A theme someone else made keeps its own description even when forced.
    const bool writeIndex = ours || !entryExists(index);

    // Every role's drawing, then its other names; the description that marks the theme ours
    // comes last.
    std::vector<std::vector<std::uint8_t>> files;
    files.reserve(roles.size());
    std::vector<Entry> entries;
    for (const RoleInstall& install : roles) {
        const fs::path file = cursors / install.role->x11Name;
        // An animation of any role is an animated Xcursor file.
        auto xcursor = encodeXcursor(*install.cursor, file.string());
        if (!xcursor) return failed(xcursor.text());
        files.push_back(std::move(xcursor.value()));
        const std::string_view bytes(reinterpret_cast<const char*>(files.back().data()),
                                     files.back().size());
        entries.push_back({file, FileAction::Save, {}, bytes, {}, {}, false});
        const std::string target(install.role->x11Name);
        for (const std::string_view alias : install.role->aliases)
            entries.push_back({cursors / alias, FileAction::MakeLink, target, {}, {}, {}, false});
    }
    const std::string indexText = indexThemeText(request);
    if (writeIndex) entries.push_back({index, FileAction::Save, {}, indexText, {}, {}, false});

    Text message;
    if (themeExists) {
        message = updateTheme(theme, cursors, entries, ops);
    } else {
        MadeFolders made;
        fs::path failedAt;
        if (const FileError error = makeFolders(request.icons, 0777, failedAt, &made.list()))
            return failed(failure(FileAction::MakeFolder, failedAt, error));
        message = createTheme(request.icons, theme, entries, ops);
        if (message.empty()) made.keep();
    }
    if (!message.empty()) return failed(message);
    return {InstallOutcome::Installed, {}};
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
    return installRoles({{role, &cursor}}, request, ops);
}

InstallResult installSetIntoTheme(const CursorSet& set, const ThemeInstall& request,
                                  const FileOps& ops) {
    if (Text problem = themeNameProblem(request.name); !problem.empty())
        return failed(std::move(problem));
    if (set.empty())
        return failed(
            Text(CUREDIT_TEXT("Theme", "В наборе нет ни одного курсора: тема не установлена.")));
    std::vector<RoleInstall> roles;
    for (const auto& [role, cursor] : set.cursors()) roles.push_back({&cursorRole(role), &cursor});
    return installRoles(roles, request, ops);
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
