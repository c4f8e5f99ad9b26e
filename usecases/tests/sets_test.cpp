/*
 * Exercises moving a whole cursor set in and out: installing a SetFolder as an icon theme, and
 * importing a source folder into a set. Each test builds its folders in a scratch directory, and
 * the failure cases compare the tree or the files before and after to show that nothing changed.
 * Between those come the smaller rules both directions rest on: how a theme name is chosen, when a
 * source contains the set, and how index.theme text is completed.
 */
#include "usecases/sets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cursorfile/tests/testsupport.h"
#include "cursorfile/xcursorwriter.h"

namespace curedit {
namespace {

namespace fs = std::filesystem;
using testing::fixture;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a later line reads it. Binary mode keeps the newlines as given.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const fs::path& path) {
    const auto bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Every entry under folder, a file's bytes or a link's target: equal means untouched.
std::map<std::string, std::string> entriesUnder(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    // The directory iterator throws on a folder that doesn't exist, so a missing folder counts as
    // having no entries.
    if (!fs::exists(folder)) return entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        // The link test has to come first: is_directory follows links, so a link to a folder would
        // otherwise be recorded as "dir" and a changed target would go unnoticed.
        entries[name] = entry.is_symlink()     ? "link:" + fs::read_symlink(entry.path()).string()
                        : entry.is_directory() ? "dir"
                                               : readText(entry.path());
    }
    return entries;
}

// What the command line and the set window install: the report keeps the roles that could
// not be read and the missing ones, and names the installed roles only once all are in.
TEST(InstallFromSet, ReportsEachRoleByItsFileAndInstallsAllOrNothing) {
    TempDir dir;
    const fs::path folder = dir / "set";
    fs::create_directories(folder);
    // Every kind of cell: inverse ones too.
    writeBytes(folder / "left_ptr.cur", readBytes(fixture("valid/all_kinds.cur")));
    writeBytes(folder / "watch.cur", readBytes(fixture("valid/default.cur")));
    // An empty file can't be read as a cursor. The role is therefore left out of cursors(), which
    // holds 2, but stays in the report with a problem.
    writeText(folder / "xterm.cur", "");  // 0 bytes
    SetFolder set(folder);
    ASSERT_EQ(set.cursors().size(), 2u);
    const fs::path icons = dir / "icons";

    // A name taken by a folder: nothing is installed, and no role is said to be.
    fs::create_directories(icons / "mine" / "cursors" / "wait");
    writeText(icons / "mine" / "index.theme", "[Icon Theme]\nName=mine\nX-Curedit=true\n");
    const auto before = entriesUnder(icons);
    SetOutcome result = installFromSet(set, "mine", icons, false);
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    // The message must name the path that blocked the install, so that the user can find it.
    EXPECT_NE(result.message.shown().find((icons / "mine" / "cursors" / "wait").string()),
              std::string::npos)
        << result.message.shown();
    EXPECT_EQ(entriesUnder(icons), before);
    // Left_ptr and watch were readable, yet neither may be listed after a failed install; only the
    // unreadable xterm remains.
    ASSERT_EQ(result.report.roles.size(), 1u);
    EXPECT_EQ(result.report.roles[0].role, RoleId::Xterm);
    EXPECT_FALSE(result.report.roles[0].problem.empty());
    EXPECT_EQ(result.report.missing, set.loaded().report.missing);

    // This removes the folder only because it is empty. With the obstacle gone, the same set
    // object and the same arguments now succeed.
    fs::remove(icons / "mine" / "cursors" / "wait");
    result = installFromSet(set, "mine", icons, false);
    ASSERT_EQ(result.outcome, InstallOutcome::Installed) << result.message.shown();
    EXPECT_TRUE(result.message.empty());
    // The outcome and the report are separate answers: the theme is Installed while failed() is
    // still true, so a caller has to look at both.
    EXPECT_TRUE(result.report.failed());  // the role that could not be read
    EXPECT_EQ(result.report.missing, set.loaded().report.missing);
    // The unreadable role first, then the installed ones in the table's order.
    ASSERT_EQ(result.report.roles.size(), 3u);
    EXPECT_EQ(result.report.roles[0].role, RoleId::Xterm);
    EXPECT_EQ(result.report.roles[1].role, RoleId::LeftPtr);
    EXPECT_EQ(result.report.roles[2].role, RoleId::Watch);
    for (const RoleReport& role : {result.report.roles[1], result.report.roles[2]}) {
        EXPECT_TRUE(role.problem.empty());
        EXPECT_EQ(role.source, std::string(cursorRole(role.role).x11Name) + ".cur");
    }
    EXPECT_EQ(result.report.roles[1].notice.shown(), Text(kInverseCellsText).shown());
    EXPECT_TRUE(result.report.roles[2].notice.empty());
    // Xcursor files start with these four bytes, so this shows that the .cur was converted and not
    // just copied.
    EXPECT_EQ(readText(icons / "mine" / "cursors" / "left_ptr").substr(0, 4), "Xcur");
    EXPECT_FALSE(fs::exists(icons / "mine" / "cursors" / "xterm"));
}

TEST(InstallFromSet, ASetWithoutACursorOrABadNameCreatesNothing) {
    TempDir dir;
    const fs::path folder = dir / "set";
    fs::create_directories(folder);
    writeText(folder / "xterm.cur", "");
    SetFolder set(folder);
    const fs::path icons = dir / "icons";

    SetOutcome result = installFromSet(set, "mine", icons, false);
    // With no readable cursor the outcome is still Installed although nothing is written, so the
    // outcome alone doesn't prove that a theme exists.
    EXPECT_EQ(result.outcome, InstallOutcome::Installed);
    // An unreadable role is not a missing one: xterm has a file, so it is the one role subtracted
    // here.
    EXPECT_EQ(result.report.missing.size(), cursorRoles().size() - 1);
    EXPECT_EQ(result.report.roles.size(), 1u);  // only the role that could not be read
    EXPECT_FALSE(fs::exists(icons));

    writeBytes(folder / "left_ptr.cur", readBytes(fixture("valid/default.cur")));
    result = installFromSet(set, "a/b", icons, false);
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    // The refusal carries the name rule's own message unchanged.
    EXPECT_EQ(result.message.shown(), themeNameProblem("a/b").shown());
    EXPECT_FALSE(fs::exists(icons));
}

TEST(InstallFromSet, TheDefaultThemeIsTheSetsOwnNameWhenItCanBeOne) {
    EXPECT_EQ(themeNameOf({"Bright_Arrows-2", "", ""}), "Bright_Arrows-2");
    for (const char* unusable : {"", "a/b", "Two words", ".."})
        EXPECT_EQ(themeNameOf({unusable, "", ""}), std::string(kDefaultThemeName)) << unusable;
}

// A name another cursor theme folder already has is proposed with "-чб", which the theme name
// rule takes and installs, in the user's folder, beside the theme it would have replaced.
TEST(InstallFromSet, ANameTakenElsewhereIsProposedWithASuffixThatInstalls) {
    TempDir dir;
    const fs::path icons = dir / "home" / ".icons";
    const fs::path system = dir / "system";
    // 63 letters plus one Cyrillic letter make 64 characters but 65 bytes in UTF-8, so a limit
    // counted in bytes would give a different result. The suffix takes 3 characters, which leaves
    // 61 of the original: two x and the last letter are dropped, and 61 + 3 is 64 again.
    std::string long64(63, 'x');
    long64 += "ж";
    for (const std::string& name : {std::string("Adwaita"), long64})
        fs::create_directories(system / name / "cursors");
    const char* was = std::getenv("XCURSOR_PATH");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer serves only to tell an unset variable from an empty one.
    const std::string saved = was ? was : "";
    ::setenv("XCURSOR_PATH", (icons.string() + ":" + system.string()).c_str(), 1);

    EXPECT_EQ(proposedThemeName({"Adwaita", "", ""}, icons), "Adwaita-чб");
    EXPECT_EQ(proposedThemeName({"Mine", "", ""}, icons), "Mine") << "a name nobody has";
    EXPECT_EQ(proposedThemeName({long64, "", ""}, icons), std::string(61, 'x') + "-чб")
        << "64 characters at most, none split";
    EXPECT_EQ(proposedThemeName({"Adwaita", "", ""}, dir / "elsewhere"), "Adwaita")
        << "a folder no desktop looks in stands in for no theme";

    const fs::path folder = dir / "set";
    fs::create_directories(folder);
    writeBytes(folder / "left_ptr.cur", readBytes(fixture("valid/default.cur")));
    SetFolder set(folder);
    const SetOutcome installed = installFromSet(set, "Adwaita-чб", icons, false);
    // The variable is restored before the assertions, since a failed ASSERT returns from the test
    // at once and would leave the changed path to later tests in this process.
    if (was)
        ::setenv("XCURSOR_PATH", saved.c_str(), 1);
    else
        ::unsetenv("XCURSOR_PATH");
    ASSERT_EQ(installed.outcome, InstallOutcome::Installed) << installed.message.shown();
    EXPECT_TRUE(fs::is_regular_file(icons / "Adwaita-чб" / "cursors" / "left_ptr"));
}

// ---- The source and the set ----------------------------------------------------------------

struct HoldsRow {
    const char* name;
    const char* set;  // under the scratch folder; the source is "src", with "src/in" in it
    bool held;
};

class SourceHoldsSet : public ::testing::TestWithParam<HoldsRow> {};

TEST_P(SourceHoldsSet, OnlyWhenTheSetIsTheSourceOrInsideItAfterLinks) {
    TempDir dir;
    fs::create_directories(dir / "src" / "in");
    fs::create_directories(dir / "other");
    // A relative link target is resolved from the folder holding the link, so this leads to the
    // src beside it.
    fs::create_symlink("src", dir / "link");
    const fs::path set = dir / GetParam().set;
    // A non-empty result means that the source holds the set.
    EXPECT_EQ(!sourceHoldsSet(dir / "src", set).empty(), GetParam().held);
    EXPECT_EQ(!sourceHoldsSet(dir / "link/", set).empty(), GetParam().held) << "a link as source";
}

// The rows cover paths that don't exist yet, such as src/in/a/b, as well as links and "..". In the
// row with src-set the path begins with the same letters as src but is a different folder, so
// comparing plain text prefixes would be wrong.
INSTANTIATE_TEST_SUITE_P(Sets, SourceHoldsSet,
                         ::testing::Values(HoldsRow{"TheSourceItself", "src", true},
                                           HoldsRow{"AFolderInIt", "src/in", true},
                                           HoldsRow{"ANewFolderDeepInIt", "src/in/a/b", true},
                                           HoldsRow{"ThroughALink", "link/new", true},
                                           HoldsRow{"ClimbingBackIn", "other/../src/x", true},
                                           HoldsRow{"ABesideFolder", "other/set", false},
                                           HoldsRow{"ANameThatStartsTheSame", "src-set", false},
                                           HoldsRow{"TheFolderAbove", ".", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetNameOfSource, IsTheFolderItselfWithOrWithoutATrailingSlash) {
    EXPECT_EQ(setNameOfSource("/usr/share/icons/Adwaita"), "Adwaita");
    EXPECT_EQ(setNameOfSource("/usr/share/icons/Adwaita/"), "Adwaita");
    EXPECT_EQ(setNameOfSource("themes/Mine//"), "Mine");
    // The two control bytes, 0x1b and 0x07, each become one replacement character, while the
    // printable text between them is kept.
    EXPECT_EQ(setNameOfSource("a\x1b]0;x\x07"), "a\uFFFD]0;x\uFFFD") << "no escape sequence";
}

// ---- index.theme of an import --------------------------------------------------------------

struct IndexRow {
    const char* name;
    // No value stands for a set without an index.theme.
    std::optional<std::string> existing;
    // No value means that the existing text already has a name and needs no rewriting.
    std::optional<std::string> expected;
};

class ImportedIndex : public ::testing::TestWithParam<IndexRow> {};

TEST_P(ImportedIndex, KeepsWhatTheSetSaysAndAddsOnlyAMissingName) {
    EXPECT_EQ(importedIndexText(GetParam().existing, {"Src", "Их", "Adwaita"}),
              GetParam().expected);
}

// Comment and Inherits come from the source only when there is no index at all; an existing one
// gains just Name, directly below its section header. In the Nameless row the Name under [Other]
// doesn't count, so Name=Src is still added. A header without a line break gets one first, and a
// missing section is put ahead of the others.
INSTANTIATE_TEST_SUITE_P(
    Sets, ImportedIndex,
    ::testing::Values(
        IndexRow{"None", std::nullopt, "[Icon Theme]\nName=Src\nComment=Их\nInherits=Adwaita\n"},
        IndexRow{"Named", "[Icon Theme]\nName=Mine\nX-Other=1\n", std::nullopt},
        IndexRow{
            "Nameless", "# mine\n[Icon Theme]\nComment=Мой\nInherits=hicolor\n[Other]\nName=x\n",
            "# mine\n[Icon Theme]\nName=Src\nComment=Мой\nInherits=hicolor\n[Other]\nName=x\n"},
        IndexRow{"SectionLastWithoutABreak", "[Icon Theme]", "[Icon Theme]\nName=Src\n"},
        IndexRow{"NoSection", "[Other]\nKey=1\n", "[Icon Theme]\nName=Src\n[Other]\nKey=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImportIntoSet, AFailurePartWayChangesNothingAndClaimsNothing) {
    TempDir dir;
    const fs::path source = dir / "source";
    const fs::path folder = dir / "set";
    fs::create_directories(source);
    fs::create_directories(folder / "watch.ani");  // a role's name taken by a folder
    writeBytes(source / "left_ptr.cur", readBytes(fixture("valid/default.cur")));
    // Unlike left_ptr, this role has no file in the set, so the import covers a new file as well
    // as a replaced one.
    writeBytes(source / "question_arrow.cur", readBytes(fixture("valid/default.cur")));
    writeBytes(source / "watch.cur", readBytes(fixture("valid/all_kinds.cur")));
    writeBytes(folder / "left_ptr.cur", readBytes(fixture("valid/all_kinds.cur")));
    // Taken before the set is opened, so the comparison also covers anything opening it might
    // write.
    const auto before = entriesUnder(folder);
    SetFolder set(folder);
    const SetOutcome imported = importIntoSet(set, source);
    EXPECT_EQ(imported.outcome, InstallOutcome::Failed);
    EXPECT_NE(imported.message.shown().find("watch.ani"), std::string::npos)
        << imported.message.shown();
    // No role may be reported as imported, not even those that had nothing in their way.
    EXPECT_TRUE(imported.report.roles.empty());
    EXPECT_EQ(entriesUnder(folder), before);
    EXPECT_FALSE(set.canUndo());

    fs::remove(folder / "watch.ani");
    ASSERT_TRUE(importIntoSet(set, source));
    EXPECT_EQ(readBytes(folder / "left_ptr.cur"), readBytes(fixture("valid/default.cur")));
    EXPECT_TRUE(fs::exists(folder / "question_arrow.cur"));
    // The source has no index.theme, so the name comes from its folder, and no Comment or Inherits
    // line is written.
    EXPECT_EQ(readText(folder / "index.theme"), "[Icon Theme]\nName=source\n");
    // The whole import is one step: a single undo both restores the replaced cursor and removes
    // the added one.
    ASSERT_TRUE(set.undo());
    EXPECT_EQ(readBytes(folder / "left_ptr.cur"), readBytes(fixture("valid/all_kinds.cur")));
    EXPECT_FALSE(fs::exists(folder / "question_arrow.cur"));
}

TEST(ImportIntoSet, AnIndexThemeThatCannotBeReadWholeIsNotReplaced) {
    TempDir dir;
    const fs::path source = dir / "source";
    fs::create_directories(source);
    writeBytes(source / "left_ptr.cur", readBytes(fixture("valid/default.cur")));
    fs::create_directories(dir / "set");
    // About 70 KB, with a comment but no Name. The import would want to add a name here, and
    // rewriting from a partly read text would lose the rest.
    const std::string big = "[Icon Theme]\nComment=" + std::string(70 * 1024, 'x') + "\n";
    writeText(dir / "set" / "index.theme", big);
    SetFolder set(dir / "set");
    EXPECT_FALSE(importIntoSet(set, source));
    EXPECT_EQ(readText(dir / "set" / "index.theme"), big);
    // The refusal covers the cursors too: the readable left_ptr must not be brought in without its
    // index.
    EXPECT_FALSE(fs::exists(dir / "set" / "left_ptr.cur"));
}

}  // namespace
}  // namespace curedit
