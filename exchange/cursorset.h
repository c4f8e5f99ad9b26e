#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/cursorset.h"
#include "core/roles.h"
#include "core/status.h"
#include "core/text.h"
#include "cursorfile/files.h"
#include "exchange/theme.h"

// A cursor set on disk is a folder with one file per role, named by the role's X11 name
// (left_ptr.cur, watch.ani, …), and an optional index.theme with the set's name, comment and
// inherited theme. Files of other names belong to the user and are never touched. No Qt.
namespace curedit {

struct SetInfo {
    std::string name;
    std::string comment;
    std::string inherits;
    bool operator==(const SetInfo&) const = default;
};

// What happened to one role while a set was read, imported or built.
struct RoleReport {
    RoleId role;
    std::string source;  // the file taken, as the user knows it; empty when none was
    Text notice;         // a conversion that was not exact, else empty
    Text problem;        // why the role is empty although a file was there, else empty
};

struct SetReport {
    std::vector<RoleReport> roles;  // the roles a file was found for, in the table's order
    std::vector<RoleId> missing;    // the roles nothing was found for
    std::vector<Text> refused;      // whole-source or per-entry refusals, as sentences
    bool built = false;             // the sources are files written, not read
    // True when some role had a file that could not be taken: the command exits with 1.
    bool failed() const;
    // The lines of the summary: one per role taken, converted or failed, one naming the
    // missing roles, one per refusal.
    std::vector<Text> summary() const;
};

struct LoadedSet {
    CursorSet cursors;
    SetInfo info;
    SetReport report;
};

// Reads a set folder. A folder that is missing, not a folder, or a link loop is refused as
// a whole; a role file that cannot be read leaves its role empty and is reported.
Result<LoadedSet> readSetFolder(const std::filesystem::path& folder);

// Writes every role of the set into folder (made if missing) as X11 name + ".cur", or
// ".ani" for an animated one (every frame and time kept); a role's
// file of the other extension is removed, and so are the files of the roles the set lacks
// unless keepOtherRoles (an import adds to a set, it takes nothing away).
// index.theme is written when info has a name. Files of other names stay. Each file is
// written atomically with ops as one batch, made durable once at the end (syncBatch).
Status writeSetFolder(const std::filesystem::path& folder, const CursorSet& set,
                      const SetInfo& info, const FileOps& ops = systemFileOps(),
                      bool keepOtherRoles = false);

// Reads SRC as an Xcursor theme (it has a cursors/ folder), a Windows scheme (it has an
// install.inf) or a plain folder of .cur/.ani files named by X11 or Windows role names; each
// file goes through the conversion rule. SRC is only read.
Result<LoadedSet> importSet(const std::filesystem::path& source);

// The index.theme text of a set: [Icon Theme], Name, Comment, Inherits, each present when
// not empty; extra lines (e.g. the editor's mark) follow.
std::string indexThemeText(const SetInfo& info, std::string_view extraLines = {});
// Name, Comment and Inherits of an index.theme text, from its [Icon Theme] section.
SetInfo parseIndexTheme(std::string_view text);

// The install.inf of a scheme named name whose roles are the given file names, in the
// order of kWindowsSchemeRoles (an empty name: the role is left out).
std::string installInfText(std::string_view name, const std::vector<std::string>& fileOfRole);

// Windows reads an INF file as the system's 8-bit code page unless it starts with the UTF-16
// byte order mark, so a scheme is written as UTF-16LE with that mark: a name in any script
// survives. The other way, the text of an INF file as UTF-8, from UTF-16LE with its mark, from
// UTF-8 with or without one; what is not valid becomes U+FFFD.
std::string utf16InfBytes(std::string_view utf8);
std::string infTextAsUtf8(std::string_view bytes);

enum class BuildTarget { Xcursor, Windows };

struct BuildRequest {
    std::filesystem::path out;
    BuildTarget target = BuildTarget::Xcursor;
    bool force = false;  // also write into an OUT that the editor did not make
};

// Builds the set into out: an Xcursor theme folder (index.theme, cursors/ with every role at
// 32, 64 and 96 pixels and every alias a relative link) or a Windows scheme folder (the
// role files exact, .ani for an animated role, and an install.inf); animated roles stay
// animated in both. An out that exists and was not made by the editor
// is refused unless forced. Empty roles are left out and named in the report. The files are
// one batch, made durable once at the end.
Result<SetReport> buildSet(const CursorSet& set, const SetInfo& info, const BuildRequest& request,
                           const FileOps& ops = systemFileOps());

// The theme a set is installed as unless the user names one: the set's own name when it may
// be a theme name, else kDefaultThemeName.
std::string themeNameOf(const SetInfo& info);

struct SetInstall {
    InstallOutcome outcome = InstallOutcome::Failed;
    Text message;  // for NotOurs and Failed: the sentence of installSetIntoTheme
    // The roles whose file could not be read and the missing ones; once installed, then
    // every installed role with the set's file it came from as source, and the notice of
    // inverse cells where it had them.
    SetReport report;
};

// Installs a set read by readSetFolder into the theme of request with installSetIntoTheme:
// all of its roles or, on any failure, none (the theme stays as it was). A set without a
// single cursor installs nothing and says so in the report's missing roles. request.role is
// not read.
SetInstall installSet(const LoadedSet& set, const ThemeInstall& request,
                      const FileOps& ops = systemFileOps());

}  // namespace curedit
