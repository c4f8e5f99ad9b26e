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
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"
#include "cursorfile/xcursorwriter.h"

extern char** environ;

namespace curedit {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOurMark = "X-Curedit=true";
constexpr std::string_view kFallbackTheme = "Adwaita";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Also true for a link, whatever it points at.
bool entryExists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// At most 64 KiB of a regular file (a FIFO would block): an index.theme is a few lines, and
// a huge one is not ours anyway.
std::string readSmallFile(const fs::path& path) {
    std::error_code unreadable;
    if (!fs::is_regular_file(path, unreadable)) return {};
    std::ifstream in(path, std::ios::binary);
    std::string text(64 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::vector<std::string_view> trimmedLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(trimmed(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

bool isOurTheme(const fs::path& theme) {
    const std::string text = readSmallFile(theme / "index.theme");
    const auto lines = trimmedLines(text);
    return std::find(lines.begin(), lines.end(), kOurMark) != lines.end();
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

InstallResult failed(std::string message) { return {InstallOutcome::Failed, std::move(message)}; }

std::string saveReason(int err) { return reasonForErrno(err, FileAction::Save); }

// What this install put on disk that was not there before; removed again, newest first,
// unless the install got to the end.
class Undo {
  public:
    Undo() = default;
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;
    ~Undo() {
        for (auto made = made_.rbegin(); made != made_.rend(); ++made) std::remove(made->c_str());
    }
    void made(fs::path path) { made_.push_back(std::move(path)); }
    void keep() { made_.clear(); }

  private:
    std::vector<fs::path> made_;
};

// Creates folder and its missing parents; empty on success, else the message.
std::string makeFolders(const fs::path& folder, Undo& undo) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return {};
        return "Не удалось создать папку «" + folder.string() + "»: " + saveReason(ENOTDIR);
    }
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if (std::string message = makeFolders(folder.parent_path(), undo); !message.empty())
            return message;
    }
    if (::mkdir(folder.c_str(), 0777) != 0)
        return "Не удалось создать папку «" + folder.string() + "»: " + saveReason(errno);
    undo.made(folder);
    return {};
}

// Points link at target, a name in the same folder. The link is made under a temporary name
// and renamed over link, so a desktop looking it up finds the old link or the new one.
std::string placeLink(const fs::path& link, std::string_view target) {
    static std::atomic<unsigned> counter{0};
    auto failure = [&](int err) {
        return "Не удалось создать ссылку «" + link.string() + "»: " + saveReason(err);
    };
    fs::path temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = link.parent_path() / (".curedit-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(counter++) + ".link");
        if (::symlink(std::string(target).c_str(), temporary.c_str()) == 0) break;
        if (errno != EEXIST || attempt == 100) return failure(errno);
    }
    if (::rename(temporary.c_str(), link.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return failure(err);
    }
    return {};
}

std::string indexThemeText(const ThemeInstall& request) {
    return "[Icon Theme]\nName=" + request.name +
           "\nInherits=" + inheritedTheme(request.themeInUse, request.name) + "\n" +
           std::string(kOurMark) + "\n";
}

}  // namespace

const std::vector<CursorRole>& cursorRoles() {
    static const std::vector<CursorRole> roles{
        {"left_ptr", "Обычная стрелка", {"default", "arrow", "top_left_arrow"}},
        {"xterm", "Текст", {"text", "ibeam"}},
        {"hand2", "Ссылка (рука)", {"pointer", "hand1", "pointing_hand"}},
        {"watch", "Ожидание", {"wait"}},
        {"left_ptr_watch", "Стрелка с ожиданием", {"progress"}},
        {"crosshair", "Перекрестие", {"cross", "tcross"}},
        {"fleur", "Перемещение", {"move", "all-scroll"}},
        {"crossed_circle", "Недоступно", {"not-allowed", "forbidden"}},
        {"question_arrow", "Справка", {"help"}},
        {"sb_h_double_arrow", "Размер по горизонтали", {"ew-resize", "h_double_arrow"}},
        {"sb_v_double_arrow", "Размер по вертикали", {"ns-resize", "v_double_arrow"}},
        {"bd_double_arrow", "Размер по диагонали: слева сверху — справа снизу", {"nwse-resize"}},
        {"fd_double_arrow", "Размер по диагонали: справа сверху — слева снизу", {"nesw-resize"}},
    };
    return roles;
}

const CursorRole* findCursorRole(std::string_view x11Name) {
    for (const CursorRole& role : cursorRoles())
        if (role.x11Name == x11Name) return &role;
    return nullptr;
}

std::string themeNameProblem(std::string_view name) {
    if (name.empty()) return "Имя темы не может быть пустым.";
    for (const char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!allowed)
            return "В имени темы допустимы только латинские буквы, цифры, «_» и «-»: оно "
                   "становится именем папки.";
    }
    if (name.size() > 64) return "Имя темы длиннее 64 знаков.";
    return {};
}

fs::path defaultIconsFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".icons";
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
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
    return themeFromIndexTheme(readSmallFile(icons / "default" / "index.theme"));
}

std::string inheritedTheme(std::string_view themeInUse, std::string_view name) {
    if (themeInUse == name || !usableThemeName(themeInUse)) return std::string(kFallbackTheme);
    return std::string(themeInUse);
}

InstallResult installIntoTheme(const Document& document, const ThemeInstall& request) {
    if (std::string problem = themeNameProblem(request.name); !problem.empty())
        return failed(problem);
    const CursorRole* role = findCursorRole(request.role);
    if (!role) return failed("Нет такой роли курсора: «" + request.role + "».");

    const fs::path theme = request.icons / request.name;
    const fs::path cursors = theme / "cursors";
    for (const fs::path& folder : {theme, cursors}) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0) continue;
        if (S_ISLNK(info.st_mode))
            return failed("«" + folder.string() +
                          "» — символическая ссылка, а курсоры записываются только в саму "
                          "папку темы.");
        if (!S_ISDIR(info.st_mode)) return failed("«" + folder.string() + "» — не папка.");
    }
    const bool themeExists = entryExists(theme);
    const bool ours = themeExists && isOurTheme(theme);
    if (themeExists && !ours && !request.force)
        return {InstallOutcome::NotOurs,
                "Папка «" + theme.string() + "» уже есть, и это не тема, установленная curedit."};
    const fs::path index = theme / "index.theme";
    // A theme someone else made keeps its own description even when forced.
    const bool writeIndex = ours || !entryExists(index);

    Undo undo;
    if (std::string message = makeFolders(cursors, undo); !message.empty()) return failed(message);

    const fs::path file = cursors / role->x11Name;
    const bool fileIsNew = !entryExists(file);
    if (const Status written = writeXcursorFile(file, document); !written)
        return failed(written.message());
    if (fileIsNew) undo.made(file);

    for (const std::string_view alias : role->aliases) {
        const fs::path link = cursors / alias;
        const bool linkIsNew = !entryExists(link);
        if (std::string message = placeLink(link, role->x11Name); !message.empty())
            return failed(message);
        if (linkIsNew) undo.made(link);
    }

    if (writeIndex) {
        const bool indexIsNew = !entryExists(index);
        if (const Status written = writeFileAtomically(index, indexThemeText(request)); !written)
            return failed(written.message());
        if (indexIsNew) undo.made(index);
    }
    undo.keep();
    return {InstallOutcome::Installed, {}};
}

std::string themeSelectionHowTo(std::string_view name) {
    const std::string theme(name);
    return "Чтобы рабочий стол взял курсоры темы «" + theme +
           "», выберите её в его настройках или командой:\n"
           "GNOME: gsettings set org.gnome.desktop.interface cursor-theme " +
           theme +
           "\n"
           "KDE Plasma: plasma-apply-cursortheme " +
           theme +
           "\n"
           "другие среды X11: XCURSOR_THEME=" +
           theme + " в окружении сеанса.";
}

}  // namespace curedit
