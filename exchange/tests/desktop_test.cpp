/*
 * Runs real programs, scratch folders and each desktop's own settings tools to check the process
 * runner, the theme lookup and the cursor settings. Most cases are rows of a table: a
 * parameterised test takes one row, acts on it and compares the result with the row's literals.
 * The setting rows go through a fixed path: put a user's value in place, find the setting, read
 * it, write "New Theme", then write the first value back. Between those steps an observer looks at
 * the state by other means, so a matching mistake in reading and writing can't hide. Setting rows
 * whose programs aren't installed are skipped, so a run may cover fewer desktops on one machine
 * than on another.
 */
#include "exchange/desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cursorfile/files.h"
#include "exchange/process.h"
#include "exchange/tests/scratchdesktop.h"

namespace curedit {
namespace {

using namespace std::chrono_literals;
using testing::ScratchDesktop;
using testing::writeText;
namespace fs = std::filesystem;

// ---- Running programs ---------------------------------------------------------------------

struct RunCase {
    const char* name;
    // The program comes first and no shell is added, so escapes reach it as they are: "a\\nb"
    // hands printf a backslash and an n, and printf itself makes the line break.
    std::vector<std::string> arguments;
    ProgramLimits limits;
    ProgramRun::Ending ending;
    // Compared only when the ending is Exited; the 0 in the other rows just fills the place.
    int exitCode;
    std::string output;  // exactly, unless checkOutput is false
    // Turned off for "yes", where the row fixes that the run was stopped but not how much of the
    // text was kept.
    bool checkOutput = true;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunCase. Without it a failing row is printed as raw bytes instead of its name.
void PrintTo(const RunCase& row, std::ostream* out) { *out << row.name; }

class ProgramRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(ProgramRuns, EndAsTheProgramDid) {
    const RunCase& row = GetParam();
    const ProgramRun run = runProgram(row.arguments, row.limits);
    EXPECT_EQ(run.ending, row.ending);
    if (row.ending == ProgramRun::Ending::Exited) {
        EXPECT_EQ(run.exitCode, row.exitCode);
    }
    if (row.checkOutput) {
        EXPECT_EQ(run.output, row.output);
    }
    // Ties two views of the same run together on each row: a success that carries a failure text,
    // or a failure that has none, breaks here.
    EXPECT_EQ(run.succeeded(), run.failure("x").empty());
}

// Keeps the rows short. Each row sets the limit it is about so that it is reached first: "sleep
// 30" gets 300 ms, while "yes" gets 5 s but only 1000 for its output. Environment entries are
// whole "NAME=value" strings.
ProgramLimits limits(std::chrono::milliseconds timeout, std::size_t maxOutput = 4096,
                     std::vector<std::string> environment = {}) {
    return {timeout, maxOutput, std::move(environment)};
}

// The function at the end turns a row's name into the last part of the test's name, as in
// Process/ProgramRuns.EndAsTheProgramDid/Hangs. GoogleTest wants such names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Process, ProgramRuns,
    ::testing::Values(
        RunCase{"Output", {"printf", "a\\nb"}, {}, ProgramRun::Ending::Exited, 0, "a\nb"},
        RunCase{"ExitCode", {"sh", "-c", "exit 3"}, {}, ProgramRun::Ending::Exited, 3, ""},
        // A program that reads its input gets an end at once, never the terminal's.
        RunCase{"InputIsEmpty", {"cat"}, limits(5s), ProgramRun::Ending::Exited, 0, ""},
        RunCase{"NotFound", {"curedit-no-such-program"}, {}, ProgramRun::Ending::NotStarted, 0, ""},
        RunCase{"Hangs", {"sleep", "30"}, limits(300ms), ProgramRun::Ending::TimedOut, 0, ""},
        RunCase{"TalksWithoutEnd",
                {"yes"},
                limits(5s, 1000),
                ProgramRun::Ending::TooMuchOutput,
                0,
                "",
                false},
        RunCase{
            "Signalled", {"sh", "-c", "kill -TERM $$"}, {}, ProgramRun::Ending::Signalled, 0, ""},
        RunCase{"Environment",
                {"printenv", "CUREDIT_PROCESS_TEST"},
                limits(5s, 4096, {"CUREDIT_PROCESS_TEST=given"}),
                ProgramRun::Ending::Exited,
                0,
                "given\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The message has to carry the program's label, the exit code and the first line of its error
// output, but not the second line. The label is the one given to failure(), "tool", and not "sh",
// which really ran.
TEST(Process, FailureNamesTheProgramAndWhatItSaid) {
    const ProgramRun run =
        runProgram({"sh", "-c", "echo '  first line' >&2; echo second >&2; exit 4"});
    const std::string said = run.failure("tool").shown();
    EXPECT_NE(said.find("«tool»"), std::string::npos) << said;
    EXPECT_NE(said.find("4"), std::string::npos) << said;
    EXPECT_NE(said.find("first line"), std::string::npos) << said;
    EXPECT_EQ(said.find("second"), std::string::npos) << said;
}

// Each folder ahead of "c" in the search path holds a different reason to be passed over, so the
// right answer comes out only if all of them are.
TEST(Process, FindsOnlyExecutableFilesInAbsoluteFolders) {
    testing::TempDir dir;
    for (const char* folder : {"a", "b", "c"}) fs::create_directories(dir / folder);
    testing::writeBytes(dir / "a" / "tool", {'x'});  // not executable
    fs::create_directories(dir / "b" / "tool");      // a folder
    testing::writeBytes(dir / "c" / "tool", {'x'});
    // Gives the execute bit that "a/tool" lacks; otherwise the two files are the same.
    fs::permissions(dir / "c" / "tool", fs::perms::owner_all);
    // In order: a relative folder, a file that can't be executed, a folder named like the program,
    // a folder that doesn't exist, and at last the real match.
    const std::string path = "relative:" + (dir / "a").string() + ":" + (dir / "b").string() + ":" +
                             (dir / "missing").string() + ":" + (dir / "c").string();
    EXPECT_EQ(findProgram("tool", path), dir / "c" / "tool");
    // A name with a slash is not searched for, even though "c/tool" under this folder exists and
    // is executable.
    EXPECT_EQ(findProgram("c/tool", dir.path().string()), fs::path());
    // Finding nothing gives an empty path, which callers have to check before they use it.
    EXPECT_EQ(findProgram("tool", (dir / "a").string()), fs::path());
}

// ---- Where themes are -------------------------------------------------------------------

TEST(CursorFolders, ReadAsLibXcursorReadsThem) {
    const fs::path home = "/home/user";
    // An empty search path stands for the default list, with the user's own folder ahead of the
    // system's.
    EXPECT_EQ(
        cursorThemeFolders("", home),
        (std::vector<fs::path>{"/home/user/.icons", "/usr/share/icons", "/usr/share/pixmaps"}));
    // "~/a" is put under the home folder, "relative" and the empty entry between two colons are
    // dropped, and "/c/" keeps its last slash. The slash counts, because fs::path holds "/c/" and
    // "/c" to be different.
    EXPECT_EQ(cursorThemeFolders("~/a:/b:relative::/c/", home),
              (std::vector<fs::path>{"/home/user/a", "/b", "/c/"}));
    // With no home folder the "~" entry is left out; it must not turn into "/a".
    EXPECT_EQ(cursorThemeFolders("~/a:/b", ""), (std::vector<fs::path>{"/b"}));
}

struct NameCase {
    const char* name;
    std::string theme;
    // True when cursorThemeProblem should return an empty text, which means no objection.
    bool usable;
};

void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }

class ThemeNames : public ::testing::TestWithParam<NameCase> {};

// Builds two theme folders and asks about one name. The same tree serves all the rows, so a new
// row may need its theme added here.
TEST_P(ThemeNames, OnlyAnInstalledCursorThemeIsTaken) {
    testing::TempDir dir;
    fs::create_directories(dir / "first" / "Installed" / "cursors");
    fs::create_directories(dir / "second" / "Second folder" / "cursors");
    fs::create_directories(dir / "first" / "IconsOnly");
    // An index.theme alone makes an icon theme; this one has no "cursors" folder and has to be
    // refused.
    testing::writeBytes(dir / "first" / "IconsOnly" / "index.theme", {'x'});
    // Laid out like a complete cursor theme, so that the refusal of "default" comes from its name
    // and not from a missing folder.
    fs::create_directories(dir / "first" / "default" / "cursors");
    DesktopPlaces places;
    places.cursorFolders = {dir / "first", dir / "second"};
    const Text problem = cursorThemeProblem(GetParam().theme, places);
    EXPECT_EQ(problem.empty(), GetParam().usable) << problem.shown();
}

// "Second folder" has a blank in its name and exists only under the second place, so it is
// accepted only if the search goes on past the first.
INSTANTIATE_TEST_SUITE_P(
    Desktop, ThemeNames,
    ::testing::Values(NameCase{"Installed", "Installed", true},
                      NameCase{"InTheSecondFolder", "Second folder", true},
                      NameCase{"NotInstalled", "Missing", false},
                      NameCase{"WithoutCursors", "IconsOnly", false}, NameCase{"Empty", "", false},
                      NameCase{"Parent", "..", false}, NameCase{"Hidden", ".Installed", false},
                      NameCase{"Path", "first/Installed", false},
                      NameCase{"Option", "-Installed", false}, NameCase{"Comma", "a,b", false},
                      NameCase{"LineBreak", "a\nb", false},
                      NameCase{"DefaultItself", "default", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Each desktop's setting against its own programs --------------------------------------

// One setting: the programs it needs, how a user's value is put there by other means first,
// and how its state is seen without the code under test.
struct StoreCase {
    const char* name;
    std::vector<std::string> programs;  // the real ones offered
    bool needsBus;
    bool needsX;
    // Compared as a prefix of the ids found. Rows such as "x11 " and "xresource " give just the
    // start and leave the rest of the id open.
    std::string id;  // of the setting under test, or how it starts
    // Runs once the bus and the X server are up, and before the settings are looked for.
    std::function<void(ScratchDesktop&)> preset;
    // Called three times: before the write, after it, and after the value is put back. The first
    // and last results must be equal, so it has to return the same text for the same state.
    std::function<std::string(const ScratchDesktop&)> observe;
    // Empty when no theme is named, which is not the same as the setting being stored with an
    // empty value.
    std::string themeBefore;      // what read() names before
    // The exact text with the observer's own dress: gsettings adds quotes and a line break, and
    // fileState puts "file:" in front.
    std::string observedApplied;  // what observe() shows once "New Theme" is written
};

void PrintTo(const StoreCase& row, std::ostream* out) { *out << row.name; }

// ScratchDesktop already brings GoogleTest's Test class, so only WithParamInterface is added for
// GetParam. TestWithParam would bring in Test a second time.
class SettingRoundTrip : public ScratchDesktop, public ::testing::WithParamInterface<StoreCase> {};

std::string gsettingsGet(const char* schema) {
    return testing::ask({"gsettings", "get", schema, "cursor-theme"});
}

// Gives each state its own prefix, so that an empty file ("file:") can't be taken for no file
// ("missing") or for a link.
std::string fileState(const fs::path& path) {
    // Has to come before the check for existence, because fs::exists follows links: a link to a
    // file would be read as that file, and a dangling one would count as missing.
    if (fs::is_symlink(path)) return "link:" + fs::read_symlink(path).string();
    if (!fs::exists(path)) return "missing";
    const auto bytes = testing::readBytes(path);
    return "file:" + std::string(bytes.begin(), bytes.end());
}

fs::path kcminputrc(const ScratchDesktop& test) { return test.places().configHome / "kcminputrc"; }

fs::path defaultIndex(const ScratchDesktop& test) {
    return test.home() / ".icons/default/index.theme";
}

// The default "(none)" makes an unset key look different from one set to an empty string, so the
// test notices if putting back leaves an empty entry behind.
std::string kreadconfig(const ScratchDesktop& test) {
    return testing::ask({"kreadconfig5", "--file", kcminputrc(test), "--group", "Mouse", "--key",
                         "cursorTheme", "--default", "(none)"});
}

// Lists the channel's properties first, then adds the theme's value if the property is there. A
// property that should have been removed again therefore shows up in the listing.
std::string xfconf(const ScratchDesktop&) {
    std::string seen = testing::ask({"xfconf-query", "-c", "xsettings", "-l"});
    // The value is asked for only when the property is listed, since xfconf-query reports an error
    // for one that doesn't exist.
    if (seen.find("/Gtk/CursorThemeName") != std::string::npos)
        seen += testing::ask({"xfconf-query", "-c", "xsettings", "-p", "/Gtk/CursorThemeName"});
    return seen;
}

void noPreset(ScratchDesktop&) {}

// Makes a preset out of a command line. The arguments are captured by value, because the preset is
// called long after this function has returned.
std::function<void(ScratchDesktop&)> run(std::vector<std::string> arguments) {
    return [arguments](ScratchDesktop&) { testing::ask(arguments); };
}

// The order matters: programs, bus and X server first, since the presets and observers talk to
// them, then the preset, then the first observation, and only after that the code under test.
TEST_P(SettingRoundTrip, TakesTheThemeAndGivesBackExactlyWhatWasThere) {
    const StoreCase& row = GetParam();
    // GTEST_SKIP returns from the test, so nothing below runs with a program missing.
    for (const std::string& program : row.programs)
        if (!offer(program)) GTEST_SKIP() << program << " is not installed here";
    if (row.needsBus && !sessionBus()) GTEST_SKIP() << "dbus-run-session is not installed here";
    if (row.needsX) {
        if (!startX()) GTEST_SKIP() << "Xvfb is not installed here";
        ::setenv("DISPLAY", places_.display.c_str(), 1);  // for the checks' own xrdb
    }
    row.preset(*this);
    const std::string observedBefore = row.observe(*this);

    // Holds the owners of the settings. The plain pointer picked from it below is borrowed, so
    // this has to live until the last use of it.
    const auto settings = findCursorSettings(places_);
    const CursorSetting* setting = nullptr;
    // The loop doesn't stop at a match, so the last one would be taken; a row's id should be long
    // enough to fit one setting only.
    for (const auto& found : settings)
        if (found->id().starts_with(row.id)) setting = found.get();
    ASSERT_NE(setting, nullptr) << row.id << " not found";

    // This value is the restore point. It has to hold more than the theme's name: for an unset
    // setting the name is "", yet writing the value back must bring back the unset state.
    const auto before = setting->read();
    ASSERT_TRUE(before) << before.message();
    EXPECT_EQ(before->theme, row.themeBefore);
    // The new value is built from the old one and not from the name alone, so the setting can
    // carry over what surrounds the theme, such as the other lines of a file.
    const Status applied = setting->write(setting->valueFor("New Theme", before.value()));
    ASSERT_TRUE(applied) << applied.message();
    EXPECT_EQ(row.observe(*this), row.observedApplied);
    EXPECT_EQ(setting->read()->theme, "New Theme");

    const Status restored = setting->write(before.value());
    ASSERT_TRUE(restored) << restored.message();
    // Checked from outside and then through read(): the first shows that the stored state is as it
    // was, the second that the setting sees it that way too.
    EXPECT_EQ(row.observe(*this), observedBefore);
    EXPECT_EQ(setting->read().value(), before.value());
    // The environment belongs to the whole process, so the rows that follow would otherwise
    // inherit this display.
    if (row.needsX) ::unsetenv("DISPLAY");
}

const std::string kGnome = "gsettings org.gnome.desktop.interface cursor-theme";

// GnomeDefault expects "Adwaita" with nothing set, since gsettings reports the schema's default.
// The apostrophe in GnomeChosen makes gsettings print the value in double quotes instead of single
// ones, so reading has to undo both forms.
INSTANTIATE_TEST_SUITE_P(
    Desktop, SettingRoundTrip,
    ::testing::Values(
        StoreCase{"GnomeDefault",
                  {"gsettings"},
                  true,
                  false,
                  kGnome,
                  noPreset,
                  [](const ScratchDesktop&) { return gsettingsGet("org.gnome.desktop.interface"); },
                  "Adwaita",
                  "'New Theme'\n"},
        StoreCase{"GnomeChosen",
                  {"gsettings"},
                  true,
                  false,
                  kGnome,
                  run({"gsettings", "set", "org.gnome.desktop.interface", "cursor-theme",
                       "\"It's mine\""}),
                  [](const ScratchDesktop&) { return gsettingsGet("org.gnome.desktop.interface"); },
                  "It's mine",
                  "'New Theme'\n"},
        StoreCase{
            "Cinnamon",
            {"gsettings"},
            true,
            false,
            "gsettings org.cinnamon.desktop.interface cursor-theme",
            run({"gsettings", "set", "org.cinnamon.desktop.interface", "cursor-theme", "'Mint'"}),
            [](const ScratchDesktop&) { return gsettingsGet("org.cinnamon.desktop.interface"); },
            "Mint",
            "'New Theme'\n"},
        StoreCase{"Mate",
                  {"gsettings"},
                  true,
                  false,
                  "gsettings org.mate.peripherals-mouse cursor-theme",
                  noPreset,
                  [](const ScratchDesktop&) { return gsettingsGet("org.mate.peripherals-mouse"); },
                  "",
                  "'New Theme'\n"},
        StoreCase{"KdeThroughKwriteconfig",
                  {"kreadconfig5", "kwriteconfig5"},
                  false,
                  false,
                  "kde kcminputrc",
                  [](ScratchDesktop& test) {
                      writeText(kcminputrc(test), "[Mouse]\ncursorTheme=Breeze Light\n");
                  },
                  kreadconfig,
                  "Breeze Light",
                  "New Theme\n"},
        StoreCase{"KdeUnsetThroughKwriteconfig",
                  {"kreadconfig5", "kwriteconfig5"},
                  false,
                  false,
                  "kde kcminputrc",
                  [](ScratchDesktop& test) { writeText(kcminputrc(test), "[Keyboard]\nx=1\n"); },
                  kreadconfig,
                  "",
                  "New Theme\n"},
        // Without KDE's tools the file itself: only the key's line changes.
        StoreCase{"KdeFileOnly",
                  {},
                  false,
                  false,
                  "kde kcminputrc",
                  [](ScratchDesktop& test) {
                      // The file holds "\sold\\one", in which "\s" stands for a blank and "\\" for
                      // one backslash, so the theme reads as " old\one". The group named like the
                      // key, with the same key in it, catches a writer that looks at the key
                      // without its group.
                      writeText(kcminputrc(test),
                                "[Mouse]\nXLbInptAccelProfileFlat=true\ncursorTheme=\\sold\\\\one\n"
                                "\n[cursorTheme]\ncursorTheme=other\n");
                  },
                  [](const ScratchDesktop& test) { return fileState(kcminputrc(test)); },
                  " old\\one",
                  "file:[Mouse]\nXLbInptAccelProfileFlat=true\ncursorTheme=New Theme\n"
                  "\n[cursorTheme]\ncursorTheme=other\n"},
        StoreCase{"KdeFileWithoutTheGroup",
                  {},
                  false,
                  false,
                  "kde kcminputrc",
                  [](ScratchDesktop& test) { writeText(kcminputrc(test), "[Keyboard]\nx=1\n"); },
                  [](const ScratchDesktop& test) { return fileState(kcminputrc(test)); },
                  "",
                  "file:[Keyboard]\nx=1\n\n[Mouse]\ncursorTheme=New Theme\n"},
        StoreCase{"XfceUnset",
                  {"xfconf-query"},
                  true,
                  false,
                  "xfconf xsettings /Gtk/CursorThemeName",
                  noPreset,
                  xfconf,
                  "",
                  "/Gtk/CursorThemeName\nNew Theme\n"},
        StoreCase{"XfceChosen",
                  {"xfconf-query"},
                  true,
                  false,
                  "xfconf xsettings /Gtk/CursorThemeName",
                  run({"xfconf-query", "-c", "xsettings", "-p", "/Gtk/CursorThemeName", "-n", "-t",
                       "string", "-s", "Chosen"}),
                  xfconf,
                  "Chosen",
                  "/Gtk/CursorThemeName\nNew Theme\n"},
        StoreCase{"IndexThemeMissing",
                  {},
                  false,
                  false,
                  "x11 ",
                  noPreset,
                  [](const ScratchDesktop& test) { return fileState(defaultIndex(test)); },
                  "",
                  "file:[Icon Theme]\nInherits=New Theme\n"},
        StoreCase{"IndexThemeOfTheUser",
                  {},
                  false,
                  false,
                  "x11 ",
                  [](ScratchDesktop& test) {
                      // Reading takes the first name of the list, "Old". Writing replaces the
                      // whole list and closes the last line, which had no line break; putting back
                      // has to remove that break again, as the observer compares the full text.
                      writeText(defaultIndex(test),
                                "# mine\n[Icon Theme]\nName=Default\nInherits = Old, hicolor\n"
                                "[Other]\nInherits=x");
                  },
                  [](const ScratchDesktop& test) { return fileState(defaultIndex(test)); },
                  "Old",
                  "file:# mine\n[Icon Theme]\nName=Default\nInherits=New Theme\n"
                  "[Other]\nInherits=x\n"},
        StoreCase{"IndexThemeWithoutGroup",
                  {},
                  false,
                  false,
                  "x11 ",
                  [](ScratchDesktop& test) { writeText(defaultIndex(test), "Name=x\n"); },
                  [](const ScratchDesktop& test) { return fileState(defaultIndex(test)); },
                  "",
                  "file:[Icon Theme]\nInherits=New Theme\nName=x\n"},
        // A link is replaced, never written through, and comes back as the link.
        StoreCase{"IndexThemeLink",
                  {},
                  false,
                  false,
                  "x11 ",
                  [](ScratchDesktop& test) {
                      const fs::path target = test.own() / "elsewhere.theme";
                      writeText(target, "[Icon Theme]\nInherits=Far\n");
                      // fs::create_symlink makes no parent folders, so the link's folder must
                      // exist first.
                      fs::create_directories(defaultIndex(test).parent_path());
                      fs::create_symlink(target, defaultIndex(test));
                  },
                  [](const ScratchDesktop& test) {
                      // Shows both ends of the link. Writing through it would change "Far" in the
                      // second half, and putting back a plain file would show "file:" in the first
                      // half where "link:" was.
                      return fileState(defaultIndex(test)) + "|" +
                             fileState(test.own() / "elsewhere.theme");
                  },
                  "Far",
                  "file:[Icon Theme]\nInherits=New Theme\n|file:[Icon Theme]\nInherits=Far\n"},
        StoreCase{"XresourceUnset",
                  {"xrdb"},
                  false,
                  true,
                  "xresource ",
                  noPreset,
                  [](const ScratchDesktop&) {
                      // Prints the whole resource database, one "name:<tab>value" a line, so an
                      // extra resource left behind would show as well.
                      return testing::ask({"xrdb", "-query"});
                  },
                  "",
                  "Xcursor.theme:\tNew Theme\n"},
        StoreCase{"XresourceChosen",
                  {"xrdb"},
                  false,
                  true,
                  "xresource ",
                  [](ScratchDesktop& test) {
                      const fs::path file = test.own() / "resources";
                      writeText(file, "Xcursor.size: 48\nXcursor.theme: \\ spaced\\\\\n");
                      // "-nocpp" keeps the C preprocessor away from the text, and "-merge" adds to
                      // the database instead of replacing it.
                      testing::ask({"xrdb", "-nocpp", "-merge", file.string()});
                  },
                  [](const ScratchDesktop&) {
                      return testing::ask({"xrdb", "-query"});
                  },
                  " spaced\\",
                  "Xcursor.size:\t48\nXcursor.theme:\tNew Theme\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curedit

int main(int argc, char** argv) { return curedit::testing::runTestsInScratchSession(argc, argv); }
