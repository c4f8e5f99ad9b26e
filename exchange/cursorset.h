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
    std::vector<Text> refused;      // per-entry refusals, as sentences
    bool built = false;             // the sources are files written, not read
    // True when some role had a file that could not be taken: the command exits with 1.
    bool failed() const;
    // The lines of the summary: one per role taken, converted or failed, one naming the
    // missing roles, one per refusal.
    std::vector<Text> summary() const;
    // Adds the roles of read whose file could not be read: they stay empty in what was made.
    void addUnreadRoles(const SetReport& read);
};

struct LoadedSet {
    CursorSet cursors;
    SetInfo info;
    SetReport report;
};

// The role's caption as the role lists show it.
Text roleCaption(RoleId role);

// The file of a role in a set folder: its X11 name and ".cur", or ".ani" for an animated one.
std::filesystem::path roleFile(const std::filesystem::path& folder, RoleId role, bool animated);

// Reads a set folder. A folder that is missing, not a folder, or a link loop is refused as
// a whole; a role file that cannot be read leaves its role empty and is reported.
Result<LoadedSet> readSetFolder(const std::filesystem::path& folder);

// Writes every role of the set into folder (made if missing) as its roleFile, every frame and
// time of an animation kept; a role's file of the other extension is removed, and so are the
// files of the roles the set lacks unless keepOtherRoles (an import adds to a set, it takes
// nothing away). index.theme is written when info has a name. Files of other names stay.
// Each file is written atomically with ops as one batch, made durable once at the end
// (syncBatch).
Status writeSetFolder(const std::filesystem::path& folder, const CursorSet& set,
                      const SetInfo& info, const FileOps& ops = systemFileOps(),
                      bool keepOtherRoles = false);

// Reads SRC as an Xcursor theme (it has a cursors/ folder), a Windows scheme (it has an
// install.inf) or a plain folder of .cur/.ani files named by X11 or Windows role names; each
// file goes through the conversion rule. A role's first name that is no regular file (a FIFO,
// a device) gives way to its next. A source, a cursors/ folder or an install.inf that cannot
// be read is refused as a whole. SRC is only read; every text taken from it is printable.
Result<LoadedSet> importSet(const std::filesystem::path& source);

struct BuildRequest {
    std::filesystem::path out;
    BuildTarget target = BuildTarget::Xcursor;
    bool force = false;  // also write into an OUT that the editor did not make
};

// What a build or an install did: Installed (done), NotOurs (only --force would help) or
// Failed, with the sentence why; the report of every role.
struct SetOutcome {
    InstallOutcome outcome = InstallOutcome::Failed;
    Text message;
    SetReport report;
    explicit operator bool() const { return outcome == InstallOutcome::Installed; }
};

// Builds the set into out with writeFolderWhole: an Xcursor theme folder (index.theme,
// cursors/ with every role at 32, 64 and 96 pixels and every alias a relative link) or a
// Windows scheme folder (the role files exact, .ani for an animated role, and an
// install.inf); animated roles stay animated in both. Nothing inside out is followed; an out
// not made by the editor gives NotOurs unless forced; all or nothing. Empty roles are left out
// and named in the report; out's own name is the set's when it has none.
SetOutcome buildSet(const CursorSet& set, const SetInfo& info, const BuildRequest& request,
                    const FileOps& ops = systemFileOps());

}  // namespace curedit
