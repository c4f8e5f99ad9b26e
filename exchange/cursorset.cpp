/*
 * Moves cursor sets between folders on disk and a CursorSet in memory, keeping a SetReport of what
 * became of each role. Reading starts in readSetFolder or importSet, passes through takeRoles or
 * importScheme, and ends in takeRoleFile, which fills the set and the report together. Writing has
 * two paths: writeSetFolder updates a folder file by file, while buildSet hands a whole theme or
 * scheme to writeTheme or writeScheme. Both directions fill the same report type, and its built
 * flag decides how summary words the lines.
 */
#include "exchange/cursorset.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <utility>

#include "cursorfile/ani.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/formats.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/scheme.h"
#include "exchange/themetext.h"

namespace curedit {

namespace {

namespace fs = std::filesystem;

// Lowers byte by byte with the C locale's rules, so in the default "C" locale only A to Z change.
// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char above 127 can be.
std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

Text loopText(const fs::path& path) {
    return Text(
        CUREDIT_TEXT("CursorSet", "«%1» — символические ссылки по кругу; папка не прочитана."),
        {Text::verbatim(path.string())});
}

// Empty when folder can be read as a set or a source; else why not, as a sentence.
Text folderProblem(const fs::path& folder) {
    const Text name = Text::verbatim(folder.string());
    switch (entryKind(folder, Links::Follow)) {
        case EntryKind::Folder:
            return {};
        case EntryKind::Loop:
            return loopText(folder);
        case EntryKind::Missing:
        case EntryKind::Unreachable:
            return Text(CUREDIT_TEXT("CursorSet", "Папка «%1» не найдена."), {name});
        default:
            return Text(CUREDIT_TEXT("CursorSet", "«%1» — не папка."), {name});
    }
}

// The names in folder by their lower-case form: Windows names are matched without case.
std::map<std::string, std::string> namesWithoutCase(const fs::path& folder) {
    std::map<std::string, std::string> names;
    // A folder that cannot be listed gives an empty map, so lookups find nothing and no error is
    // raised here. Of two names that differ only in case, emplace keeps the first one listed.
    if (const auto listed = folderNames(folder))
        for (const std::string& name : listed.value()) names.emplace(lower(name), name);
    return names;
}

// Opens one role's file into the set, or reports why the role stays empty.
void takeRoleFile(LoadedSet& loaded, RoleId role, const fs::path& path, std::string source) {
    // The report line is built before opening and pushed on both paths, so a file that fails to
    // open still shows up with its problem while its role stays unset in the cursors.
    RoleReport report{role, printableText(source), {}, {}};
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
// asked) and that is a regular file after its links; a name that is there but no file is
// taken, to be reported, only when no other is a file. The rest become missing.
template <class Candidates>
void takeRoles(LoadedSet& loaded, const fs::path& folder, Candidates candidates, bool anyCase,
               std::string_view shownPrefix) {
    // The folder is listed once for the whole role table, and only when case is ignored. Otherwise
    // the map stays empty and is never looked at.
    const auto names = anyCase ? namesWithoutCase(folder) : std::map<std::string, std::string>{};
    for (const CursorRole& role : cursorRoles()) {
        std::optional<std::string> found;
        std::optional<std::string> unusable;
        for (const std::string& candidate : candidates(role)) {
            std::string name = candidate;
            if (anyCase) {
                const auto it = names.find(lower(candidate));
                if (it == names.end()) continue;
                // From here on the spelling on disk is used, since the file system may tell case
                // apart: the candidate left_ptr.cur can match Left_Ptr.CUR, and only the latter
                // opens.
                name = it->second;
            }
            const EntryKind kind = entryKind(folder / name, Links::Follow);
            if (kind == EntryKind::File) {
                found = name;
                break;
            }
            // Only the first unusable name is remembered, and the search goes on, so a later
            // regular file still wins over it.
            if (kind != EntryKind::Missing && !unusable) unusable = name;
        }
        // Falling back to the unusable name sends it through takeRoleFile, so the role is reported
        // under that name and not as missing.
        if (!found) found = unusable;
        if (found)
            takeRoleFile(loaded, role.id, folder / *found, std::string(shownPrefix) + *found);
        else
            loaded.report.missing.push_back(role.id);
    }
}

// The set's description in folder's index.theme, when it has one.
SetInfo infoIn(const fs::path& folder) {
    return parseIndexTheme(readSmallFile(folder / "index.theme", Links::Follow));
}

std::size_t filesFound(const SchemeFiles& scheme) {
    return static_cast<std::size_t>(
        std::count_if(scheme.fileOfRole.begin(), scheme.fileOfRole.end(),
                      [](const std::string& file) { return !file.empty(); }));
}

Result<LoadedSet> importScheme(const fs::path& source, const fs::path& infPath) {
    const auto bytes = readFileBytes(infPath, kMaxTextFileBytes);
    if (!bytes) return Result<LoadedSet>::failure(bytes.text());
    const auto names = namesWithoutCase(source);
    // Of the code pages the bytes may be in, the one under which the most named files exist.
    std::optional<SchemeFiles> scheme;
    for (const std::string& text : infTextReadings(
             std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))) {
        // Each reading is matched against the real folder contents, which is what makes the count
        // below a fair test of the code page.
        SchemeFiles read = readInstallInf(text, names);
        // The comparison is strict, so on a tie the earlier reading stays: counts of 3, 5 and 5
        // keep the second. The empty check takes the first reading even with no files found, so
        // the dereference after the loop needs at least one reading.
        if (!scheme || filesFound(read) > filesFound(*scheme)) scheme = std::move(read);
    }
    if (filesFound(*scheme) == 0)
        return Result<LoadedSet>::failure(
            Text(CUREDIT_TEXT("CursorSet",
                              "«%1» не называет ни одного файла, который есть в папке схемы."),
                 {Text::verbatim(infPath.string())}));
    LoadedSet loaded;
    loaded.info.name = scheme->name;
    for (std::size_t i = 0; i < scheme->fileOfRole.size(); ++i) {
        // The position in fileOfRole is the number of the RoleId. writeScheme fills its own list
        // by the same rule, so renumbering the roles affects both.
        const RoleId role = static_cast<RoleId>(i);
        const std::string& file = scheme->fileOfRole[i];
        if (file.empty())
            loaded.report.missing.push_back(role);
        else
            takeRoleFile(loaded, role, source / file, file);
    }
    loaded.report.refused = scheme->refused;
    return loaded;
}

// Builds the list by nesting: each step wraps the text so far as %1 and adds one caption as %2, so
// three roles give «a», «b», «c». No roles give an empty text, which is why summary checks missing
// first.
Text roleList(const std::vector<RoleId>& roles) {
    Text text;
    for (const RoleId role : roles)
        text = text.empty()
                   ? Text(CUREDIT_TEXT("CursorSet", "«%1»"), {roleCaption(role)})
                   : Text(CUREDIT_TEXT("CursorSet", "%1, «%2»"), {text, roleCaption(role)});
    return text;
}

// A role's file: the exact 326-byte cursor of a still one, the animated cursor of more frames.
std::vector<std::uint8_t> encodedRole(const Cursor& cursor) {
    // Neither format's encoder refuses a drawing.
    return formatFor(cursor.frameCount() > 1).encode(cursor, {}).value();
}

std::string schemeFileOf(const CursorRole& role, bool animated) {
    return roleFileName(role.windowsName, animated);
}

// The Windows scheme of set, as writeFolderWhole writes it.
InstallResult writeScheme(const CursorSet& set, const fs::path& out, const std::string& name,
                          bool force, SetReport& report, const FileOps& ops) {
    FolderWrite write{out, {}, {}, "install.inf", false, force};
    // Indexed by role id below, so the id of each role that has a cursor must be less than the
    // size of kWindowsSchemeRoles. A role without a cursor keeps an empty string here.
    std::vector<std::string> fileOfRole(kWindowsSchemeRoles.size());
    for (const CursorRole& role : cursorRoles()) {
        const Cursor* cursor = set.find(role.id);
        // The names an earlier build gave this role that this one does not write.
        for (const bool animated : {false, true})
            if (!cursor || (cursor->frameCount() > 1) != animated)
                write.stale.push_back(schemeFileOf(role, animated));
        // By this point a role without a cursor has both its .cur and .ani names in stale, and a
        // role with one has just the name of the other kind.
        if (!cursor) continue;
        const std::string file = schemeFileOf(role, cursor->frameCount() > 1);
        const std::vector<std::uint8_t> bytes = encodedRole(*cursor);
        write.entries.push_back({file, std::string(bytes.begin(), bytes.end()), {}});
        fileOfRole[static_cast<std::size_t>(role.id)] = file;
        // Entered before anything is written. buildSet clears these lines again when the write
        // does not succeed.
        report.roles.push_back({role.id, file, {}, {}});
    }
    // Has to follow the loop, because the text is made from the finished fileOfRole.
    write.entries.push_back({"install.inf", utf16InfBytes(installInfText(name, fileOfRole)), {}});
    return writeFolderWhole(write, ops);
}

}  // namespace

Text roleCaption(RoleId role) {
    // The table's captions are literals, so terminated, and lupdate has them under "Roles".
    return Text(TextKey{"Roles", cursorRole(role).caption.data()});
}

fs::path roleFile(const fs::path& folder, RoleId role, bool animated) {
    return folder / roleFileName(cursorRole(role).x11Name, animated);
}

bool SetReport::failed() const {
    // Only a problem counts. Missing roles, inexact conversions and refused entries leave the
    // result false.
    return std::any_of(roles.begin(), roles.end(),
                       [](const RoleReport& role) { return !role.problem.empty(); });
}

// Copies only the roles with a problem, after those already listed. A build that succeeded
// therefore still answers true to failed() when one of its source files could not be read.
void SetReport::addUnreadRoles(const SetReport& read) {
    for (const RoleReport& role : read.roles)
        if (!role.problem.empty()) roles.push_back(role);
}

std::vector<Text> SetReport::summary() const {
    std::vector<Text> result;
    for (const RoleReport& role : roles) {
        const Text caption = roleCaption(role.role);
        const Text source = Text::verbatim(role.source);
        // The problem is tested first, so a role with a problem never shows its notice. The
        // argument lists are spelled out as std::vector<Text> because emplace_back cannot deduce a
        // type from bare braces.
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

Result<LoadedSet> readSetFolder(const fs::path& folder) {
    // Checked up front, since takeRoles alone would turn an absent folder into a set with every
    // role missing instead of a failure.
    if (Text problem = folderProblem(folder); !problem.empty())
        return Result<LoadedSet>::failure(std::move(problem));
    LoadedSet loaded;
    takeRoles(
        loaded, folder,
        [](const CursorRole& role) {
            // An empty folder joined with a name is just the name, so roleFile yields bare file
            // names here. The .cur comes first and wins when both files exist.
            return std::vector<std::string>{roleFile({}, role.id, false).string(),
                                            roleFile({}, role.id, true).string()};
        },
        false, "");
    loaded.info = infoIn(folder);
    return loaded;
}

Status writeSetFolder(const fs::path& folder, const CursorSet& set, const SetInfo& info,
                      const FileOps& each, bool keepOtherRoles) {
    fs::path failedAt;
    if (const FileError error = makeFolders(folder, 0755, failedAt))
        return error.status(FileAction::MakeFolder, failedAt.string());
    removeLeftovers(folder);
    const FileOps ops = batchFileOps(each);
    std::vector<fs::path> batch;  // what the sync at the end flushes
    for (const CursorRole& role : cursorRoles()) {
        const Cursor* cursor = set.find(role.id);
        // Skipping the role here also skips the removal below, so both of its possible files stay
        // as they are.
        if (!cursor && keepOtherRoles) continue;
        // An animation is kept whole as .ani, a still cursor as the exact .cur.
        const bool animated = cursor && cursor->frameCount() > 1;
        if (cursor) {
            const fs::path file = roleFile(folder, role.id, animated);
            const std::vector<std::uint8_t> bytes = encodedRole(*cursor);
            // A failure returns at once: roles handled earlier keep their new files, and the sync
            // at the end is not reached.
            if (Status written =
                    writeFileAtomically(file, bytes.data(), bytes.size(), ops, Links::Never);
                !written)
                return written;
            batch.push_back(file);
        }
        // Runs after the new file is in place, so a failed write does not cost the role its old
        // one. When watch turns from still to animated, watch.ani is written and then watch.cur
        // removed; if it stayed, readSetFolder would pick it first and load the old drawing.
        for (const bool other : {false, true})
            if (!cursor || other != animated)
                if (Status removed = removeEntry(roleFile(folder, role.id, other)); !removed)
                    return removed;
    }
    // With an empty name an index.theme already in the folder is left alone, neither rewritten nor
    // removed.
    if (!info.name.empty()) {
        if (Status written = writeFileAtomically(folder / "index.theme", indexThemeText(info), ops,
                                                 Links::Never);
            !written)
            return written;
        batch.push_back(folder / "index.theme");
    }
    return syncBatch(batch, {folder});
}

Result<LoadedSet> importSet(const fs::path& source) {
    if (Text problem = folderProblem(source); !problem.empty())
        return Result<LoadedSet>::failure(std::move(problem));
    const fs::path cursors = source / "cursors";
    // The order of the tests decides the kind of source: a cursors folder wins over an
    // install.inf, and that wins over loose files.
    switch (entryKind(cursors, Links::Follow)) {
        case EntryKind::Folder: {
            LoadedSet loaded;
            takeRoles(
                loaded, cursors,
                [](const CursorRole& role) {
                    std::vector<std::string> names{std::string(role.x11Name)};
                    // The role's own X11 name is tried before its aliases, so an alias matters
                    // only when the main name is no regular file.
                    for (const std::string_view alias : role.aliases) names.emplace_back(alias);
                    return names;
                },
                false, "cursors/");
            loaded.info = infoIn(source);
            return loaded;
        }
        // A looping link is refused here and does not fall through, while a cursors entry that is
        // absent or not a folder lets the source be tried as a scheme or a plain folder.
        case EntryKind::Loop:
            return Result<LoadedSet>::failure(loopText(cursors));
        default:
            break;
    }
    const auto names = namesWithoutCase(source);
    // Found without regard to case, then opened by its real spelling, such as Install.INF.
    if (const auto inf = names.find("install.inf"); inf != names.end())
        return importScheme(source, source / inf->second);
    LoadedSet loaded;
    takeRoles(
        loaded, source,
        [](const CursorRole& role) {
            std::vector<std::string> names;
            // Gives four candidates in order: the X11 name as .cur and .ani, then the Windows name
            // as .cur and .ani. An X11-named animation thus comes before a Windows-named still
            // cursor.
            for (const std::string_view base : {role.x11Name, role.windowsName})
                for (const bool animated : {false, true})
                    names.push_back(roleFileName(base, animated));
            return names;
        },
        true, "");
    // The info is left as constructed on this path, so the set has no name and buildSet would take
    // one from its output folder.
    return loaded;
}

SetOutcome buildSet(const CursorSet& set, const SetInfo& info, const BuildRequest& request,
                    const FileOps& ops) {
    const fs::path& out = request.out;
    const bool xcursor = request.target == BuildTarget::Xcursor;
    SetOutcome result;
    result.report.built = true;
    for (const CursorRole& role : cursorRoles())
        if (!set.find(role.id)) result.report.missing.push_back(role.id);
    SetInfo written = info;
    // A path ending in a slash has no filename of its own, so its parent is asked: both
    // "build/set" and "build/set/" give "set".
    if (written.name.empty())
        written.name = (out.has_filename() ? out : out.parent_path()).filename().string();
    InstallResult made;
    if (xcursor) {
        // Only a cursor theme: an icon theme the source named (hicolor) has no cursors to give.
        written.inherits = inheritedCursorThemes(written.inherits, cursorThemeFolders());
        made = writeTheme(set, out, written, request.force, true, ops);
        for (const auto& [role, cursor] : set.cursors()) {
            RoleReport done{role, std::string(cursorRole(role).x11Name), {}, {}};
            // Set for themes only, because the scheme files can hold inverse cells exactly and
            // need no checker pattern.
            if (hasInverseCells(cursor)) done.notice = kInverseCellsText;
            result.report.roles.push_back(std::move(done));
        }
    } else {
        made = writeScheme(set, out, written.name, request.force, result.report, ops);
    }
    // Must be assigned before the test below, since the conversion of result to bool reads
    // outcome, which starts as Failed.
    result.outcome = made.outcome;
    result.message = std::move(made.message);
    // Nothing was written: no role is said to be.
    if (!result) result.report.roles.clear();
    return result;
}

}  // namespace curedit
