#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/cursor.h"
#include "core/cursorset.h"
#include "core/document.h"
#include "core/roles.h"
#include "core/text.h"
#include "cursorfile/files.h"

namespace curedit {

// What a theme's index.theme says of it.
struct SetInfo {
    std::string name;
    std::string comment;
    std::string inherits;
    bool operator==(const SetInfo&) const = default;
};

// The index.theme text of a theme: [Icon Theme], Name, Comment, Inherits, each present when
// not empty and each on one line; extra lines (e.g. the editor's mark) follow.
std::string indexThemeText(const SetInfo& info, std::string_view extraLines = {});
// Name, Comment and Inherits of an index.theme text, from its [Icon Theme] section, each with
// its control characters replaced (printableText).
SetInfo parseIndexTheme(std::string_view text);

// Every role of the role table (core/roles.h) can be installed. Desktops ask for a cursor by
// any of several names; the file carries the X11 name and every alias is a relative symbolic
// link to it.

inline constexpr std::string_view kDefaultThemeName = "curedit";

// Empty when name may be a theme name: valid UTF-8 of 1 to 64 characters, each a letter or
// digit of any script, "_" or "-", the first no "-" (a command reading it would take it for an
// option). Otherwise a sentence saying why not. Such a name is a single plain folder name
// without "/", ",", a blank, a leading "." or a control character, so it can never reach
// outside the icons folder, nor split an Inherits list or a command line.
inline constexpr std::size_t kMaxThemeNameCharacters = 64;
Text themeNameProblem(std::string_view name);

// $HOME/.icons: Debian 12's libXcursor looks for the user's cursor themes there and in the
// system's icon folders, not in ~/.local/share/icons. HOME is used when it is an absolute
// path, else the user's home from the passwd database; empty when neither says.
std::filesystem::path defaultIconsFolder();

// Why an install into an empty (or relative) icons folder is refused.
inline constexpr TextKey kNoHomeText =
    CUREDIT_TEXT("Theme",
                 "Не найдена домашняя папка: переменная HOME не задана, и в списке пользователей "
                 "её нет. Тема не установлена.");

// The folders libXcursor looks for cursor themes in, in its order: those of XCURSOR_PATH when
// it is set (a leading "~" the home folder), else ~/.local/share/icons, ~/.icons,
// /usr/share/icons and /usr/share/pixmaps.
std::vector<std::filesystem::path> cursorThemeFolders();

// Empty when icons is no folder of cursorThemeFolders() or no other of them holds a theme
// called name; else the sentence why a theme of that name in icons must not be made unasked:
// it would stand in for that theme (the system's Adwaita, say) in every program of the user.
Text themeNameTakenElsewhere(std::string_view name, const std::filesystem::path& icons);

// The themes of an Inherits value (comma-separated) that are cursor themes, those with a
// cursors/ folder in one of folders, in order and joined by commas; empty when none is.
std::string inheritedCursorThemes(std::string_view inherits,
                                  const std::vector<std::filesystem::path>& folders);

// The cursor theme the desktop uses now, or empty when nothing says: the XCURSOR_THEME
// variable, else GNOME's setting (asked of gsettings, when it is on PATH, for at most a
// second), else the Inherits of icons/default/index.theme.
std::string cursorThemeInUse(const std::filesystem::path& icons);

// The theme name in what `gsettings get` printed, e.g. "'Adwaita'\n" gives Adwaita.
std::string themeFromGsettings(std::string_view output);
// The first theme of the Inherits line of an index.theme text, or empty.
std::string themeFromIndexTheme(std::string_view text);

// What a theme called name inherits the cursors it lacks from: themeInUse, unless that is
// empty, name itself or not a usable folder name; then Adwaita.
std::string inheritedTheme(std::string_view themeInUse, std::string_view name);

struct ThemeInstall {
    std::filesystem::path icons;  // the folder of the themes, usually defaultIconsFolder()
    std::string name;             // the theme
    std::string role;             // the role's X11 name
    std::string themeInUse;       // for inheritedTheme; the caller asks cursorThemeInUse
    bool force = false;           // also write into a theme folder that is not ours
};

enum class InstallOutcome {
    Installed,
    NotOurs,  // the theme folder exists but curedit did not make it; nothing was touched
    Failed,   // nothing was touched, or what this install had made was removed again
};

struct InstallResult {
    InstallOutcome outcome = InstallOutcome::Failed;
    Text message;  // for NotOurs and Failed: a sentence naming the folder
};

// Installs the drawing into icons/NAME/cursors/ as the role's X11 name, links its other
// names to it (relative links) and writes icons/NAME/index.theme ([Icon Theme], Name,
// Inherits, and X-Curedit=true, which marks the theme as ours); the roles installed before,
// and every other name in the theme, are kept as they are.
// - A bad name or role, or an icons folder that is empty or relative (no home), is refused
//   before anything is created, the icons folder included.
// - Nothing is ever followed inside the theme: a theme or cursors folder that is a symbolic
//   link is refused, and a name that is a link is replaced by a rename, never written through,
//   so nothing outside icons/NAME changes.
// - A theme folder without X-Curedit=true (read without following a link) gives NotOurs
//   unless forced; when forced, an index.theme it has is left as it is. So does a name that
//   another folder of cursorThemeFolders() has a theme of (themeNameTakenElsewhere).
// - All or nothing: a new theme is prepared whole beside and renamed into place; in a theme
//   that exists, everything is prepared and checked first (a name taken by a folder or a
//   special file is refused), and a failure part-way puts back what was there. An install
//   killed part-way leaves no theme, or one the next install completes; the temporary files
//   it leaves are removed by the next install.
// The files are written through ops and flushed to disk together, with one batch, once all
// are prepared and before any takes its name.
InstallResult installIntoTheme(const Cursor& cursor, const ThemeInstall& request,
                               const FileOps& ops = systemFileOps());
// A still cursor of that drawing.
inline InstallResult installIntoTheme(const Document& document, const ThemeInstall& request,
                                      const FileOps& ops = systemFileOps()) {
    return installIntoTheme(Cursor(document), request, ops);
}

// Installs every role of set into the theme as installIntoTheme installs one, all of them in
// one go: every role's file and its other names, and the index, are prepared and checked
// together, and a failure anywhere puts back everything that was there (an install killed
// part-way leaves no theme, the theme as it was, or one the next install completes). The
// roles of the theme that the set lacks stay as they are. request.role is not read; an empty
// set is refused.
InstallResult installSetIntoTheme(const CursorSet& set, const ThemeInstall& request,
                                  const FileOps& ops = systemFileOps());

// ---- The one writer of theme and scheme folders ---------------------------------------------

// One name a theme or scheme folder gets: a file, or a relative symbolic link.
struct FolderEntry {
    std::filesystem::path name;  // inside the folder, e.g. "cursors/left_ptr"
    std::string bytes;           // a file's
    std::string linkTarget;      // a link's; empty for a file
};

struct FolderWrite {
    std::filesystem::path folder;  // made, with the folders above it, when missing
    std::vector<FolderEntry> entries;
    std::vector<std::filesystem::path> stale;  // names inside taken away, in a folder of ours
    std::filesystem::path mark;  // the entry whose X-Curedit=true line makes the folder ours
    bool keepTheirMark = false;  // a folder not ours keeps its mark file (its description)
    bool force = false;          // also write into a folder not ours
};

// Writes the entries into the folder as installIntoTheme writes a theme: nothing inside is
// followed (a folder on the way that is a link is refused, a name that is a link replaced by
// a rename); a folder not ours gives NotOurs unless forced, and keeps its stale names; a new
// folder is prepared whole beside it under a name of this process and renamed into place
// (one made meanwhile by another process is then written into as one that exists); into one
// that exists, all or nothing, a failure part-way putting back what was there. The temporary
// names a killed write leaves are removed by the next. NotOurs' message is the one of a
// built folder: "Папка «%1» уже есть, и её создал не curedit."
InstallResult writeFolderWhole(const FolderWrite& write, const FileOps& ops = systemFileOps());

// The theme of set in folder by writeFolderWhole: every role as an Xcursor file of its X11
// name in cursors/, its other names relative links to it, and index.theme of info with the
// mark. wholeSet: the roles the set lacks go from a theme of ours (a build); else they stay
// (an install).
InstallResult writeTheme(const CursorSet& set, const std::filesystem::path& folder,
                         const SetInfo& info, bool force, bool wholeSet,
                         const FileOps& ops = systemFileOps());

// How the user makes the desktop use the theme; the program changes no setting itself.
Text themeSelectionHowTo(std::string_view name);

}  // namespace curedit
