/*
 * Joins the SetFolder document to the import, build and install code. An import checks that the
 * set does not lie in the source, reads the source, settles the index.theme text and hands cursors
 * and text to putAll as one change. Build and install go the other way: they read the folder again
 * first, so they work from the disk and not from an older read, and they add the unread roles to
 * the report. Refusals travel between the functions as a Text, where empty means no objection.
 */
#include "usecases/sets.h"

#include <algorithm>
#include <utility>

#include "cursorfile/files.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/themetext.h"

namespace curedit {

namespace fs = std::filesystem;

namespace {

SetOutcome refused(Text message, SetReport report = {}) {
    return {InstallOutcome::Failed, std::move(message), std::move(report)};
}

// The set as the folder holds it now, or why it cannot be read.
Text reread(SetFolder& set) {
    set.reload();
    return set.readProblem();
}

}  // namespace

Text sourceHoldsSet(const fs::path& source, const fs::path& set) {
    if (entryKind(source, Links::Follow) == EntryKind::Missing) return {};
    // The set's nearest folder that exists, then every folder above it as the system sees it.
    fs::path folder = set.lexically_normal();
    // A set that is yet to be created cannot be compared with the source. For new/a/b with nothing
    // there, the walk goes to new/a, to new and then to the current folder; at a root, whose
    // parent is itself, it gives up.
    while (entryKind(folder, Links::Follow) == EntryKind::Missing) {
        const fs::path above = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
        if (above == folder) return {};
        folder = above;
    }
    for (int depth = 0; depth < 4096; ++depth) {
        if (sameFile(folder, source))
            return Text(CUREDIT_TEXT("Sets",
                                     "Набор «%1» — это источник или папка в нём, а "
                                     "источник только читается."),
                        {Text::verbatim(set.string())});
        // The system resolves the two dots after following links, which a parent taken from the
        // text would not: for a link s to /data/in, s/.. is /data.
        const fs::path above = folder / "..";
        if (sameFile(above, folder)) break;  // the root
        folder = above;
    }
    return {};
}

std::string setNameOfSource(const fs::path& source) {
    // A trailing slash leaves no file name: themes/Ink/ falls back to its parent path themes/Ink,
    // and the name is Ink.
    const fs::path normal = source.lexically_normal();
    return printableText(
        (normal.has_filename() ? normal : normal.parent_path()).filename().string());
}

std::optional<std::string> importedIndexText(const std::optional<std::string>& existing,
                                             const SetInfo& source) {
    if (!existing) return indexThemeText(source);
    if (!parseIndexTheme(*existing).name.empty()) return std::nullopt;
    // Everything it says is kept; the name goes first into its [Icon Theme] section.
    const std::string name = indexThemeText({source.name, {}, {}});  // the section and Name
    // Drops the section header, since this line goes under a header that is already there.
    const std::string nameLine = name.substr(name.find('\n') + 1);
    // The raw offset of the current line, needed because a trimmed line no longer tells where it
    // stood. With [Icon Theme] as the first line, start is 0, its line break is at 12 and the name
    // goes in at 13.
    std::size_t start = 0;
    for (std::string_view line : trimmedLines(*existing)) {
        const std::size_t end = existing->find('\n', start);
        if (line == "[Icon Theme]") {
            std::string text = *existing;
            // The header ends the text without a line break, so one is added before the name.
            if (end == std::string::npos) return text + "\n" + nameLine;
            return text.insert(end + 1, nameLine);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // No such section was found: a new one goes in front, and the old text follows unchanged.
    return name + *existing;
}

SetOutcome importIntoSet(SetFolder& set, const fs::path& source) {
    if (Text problem = sourceHoldsSet(source, set.folder()); !problem.empty())
        return refused(std::move(problem));
    const Result<LoadedSet> imported = importSet(source);
    if (!imported) return refused(imported.text());
    SetInfo info = imported->info;
    // Settled before importedIndexText, which puts this name into the text it makes.
    if (info.name.empty()) info.name = setNameOfSource(source);
    std::optional<std::string> existing;
    const fs::path index = set.folder() / "index.theme";
    if (entryKind(index) != EntryKind::Missing) {
        // One it cannot read whole is not replaced either.
        const auto bytes = readFileBytes(index, kMaxTextFileBytes);
        if (!bytes) return refused(bytes.text());
        existing = std::string(bytes->begin(), bytes->end());
    }
    if (const Status written = set.putAll(imported->cursors, importedIndexText(existing, info));
        !written)
        return refused(written.text());
    return {InstallOutcome::Installed, {}, imported->report};
}

SetOutcome buildFromSet(SetFolder& set, const BuildRequest& request) {
    if (Text problem = reread(set); !problem.empty()) return refused(std::move(problem));
    SetOutcome built = buildSet(set.cursors(), set.loaded().info, request);
    // What could not be read stays empty in what was built.
    built.report.addUnreadRoles(set.loaded().report);
    return built;
}

std::string themeNameOf(const SetInfo& info) {
    return themeNameProblem(info.name).empty() ? info.name : std::string(kDefaultThemeName);
}

std::string proposedThemeName(const SetInfo& info, const fs::path& icons) {
    std::string name = themeNameOf(info);
    if (themeNameTakenElsewhere(name, icons).empty()) return name;
    // A name of 64 characters gives up its last ones, each with its UTF-8 continuation bytes.
    const auto characters = [](std::string_view text) {
        // Counts the bytes that begin a character: ч is D1 87, where D1 passes the test and 87
        // does not, so it counts once.
        return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    // The suffix has three characters, so with a limit of 64 a name of 64 is cut to 61, and one of
    // 61 is left whole.
    while (characters(name) + characters(kTakenNameSuffix) > kMaxThemeNameCharacters) {
        while ((static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
        name.pop_back();
    }
    return name + std::string(kTakenNameSuffix);
}

SetOutcome installFromSet(SetFolder& set, std::string name, const fs::path& icons, bool force) {
    if (Text problem = reread(set); !problem.empty()) return refused(std::move(problem));
    const LoadedSet& loaded = set.loaded();
    if (name.empty()) name = themeNameOf(loaded.info);
    SetOutcome result;
    // Filled before the later returns, so that a set without cursors and an install that does not
    // go through still tell which roles are missing or unread.
    result.report.missing = loaded.report.missing;
    result.report.addUnreadRoles(loaded.report);
    // Comes ahead of the empty-set case, so a bad name is refused even when there is nothing to
    // install.
    if (Text problem = themeNameProblem(name); !problem.empty()) return refused(std::move(problem));
    // Nothing to install: the report says which roles are missing.
    if (loaded.cursors.empty()) {
        result.outcome = InstallOutcome::Installed;
        return result;
    }
    InstallResult installed = installSetIntoTheme(
        loaded.cursors, ThemeInstall{icons, name, {}, cursorThemeInUse(icons), force});
    result.outcome = installed.outcome;
    result.message = std::move(installed.message);
    if (result.outcome != InstallOutcome::Installed) return result;
    // Each role installed under the name of the set's file it came from.
    for (const RoleReport& role : loaded.report.roles) {
        const Cursor* cursor = loaded.cursors.find(role.role);
        // Roles with a problem were added by addUnreadRoles above and would be listed twice here.
        if (!role.problem.empty() || !cursor) continue;
        RoleReport done{role.role, role.source, {}, {}};
        if (hasInverseCells(*cursor)) done.notice = kInverseCellsText;
        result.report.roles.push_back(std::move(done));
    }
    return result;
}

}  // namespace curedit
