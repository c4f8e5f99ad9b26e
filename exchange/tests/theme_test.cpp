/*
 * Installs cursors into theme folders and checks what lands on disk, what libXcursor then finds,
 * and that a refused or failed install leaves the folder as it was. A test typically makes a
 * Scratch folder, installs drawings from roleDrawing through request, and compares the text that
 * outcomeText makes of the result. The failure tests put a snapshot from before the install
 * against one from after it; the faults come from a restricted child process or from replaced file
 * calls. Work that changes limits, privileges or what libXcursor remembers runs in a child, so the
 * tests that follow start from an unchanged process.
 */
#include "exchange/theme.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cursorfile/tests/faults.h"
#include "cursorfile/tests/testsupport.h"

// Last: Xlib, which it includes, defines macros named like our own types.
#include <X11/Xcursor/Xcursor.h>
#undef Status
#undef Bool
#undef None

namespace curedit {
namespace {

namespace fs = std::filesystem;
using testing::giveUpRoot;
using testing::runInChild;

// A fresh folder per test that an unprivileged child may enter; removed afterwards.
class Scratch {
  public:
    // mkdtemp replaces the X's in pattern itself, so pattern holds the real name afterwards. It
    // makes the folder for its owner alone, which is why the permissions are widened: a child that
    // has given up root must still get in.
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "curedit-theme-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
        fs::permissions(path_, fs::perms::all);
    }
    // Some tests leave folders without write permission, and an ordinary user cannot remove
    // entries from those. Each folder gets its owner's rights back before the iterator steps into
    // it, and only then is the tree removed.
    ~Scratch() {
        std::error_code ignored;
        // Links are passed over because permissions() follows them and would change the target,
        // which may lie elsewhere.
        for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    // Two objects with one path would remove the folder twice, the first time while the other
    // still uses it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Binary, so that cursor files come back byte for byte. A file that cannot be opened reads as an
// empty string.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held; the folder it goes into must exist already.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every entry under folder with its kind, a file's bytes or a link's target: equal snapshots
// mean nothing was created, removed or changed.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Names are relative to folder, such as "icons/curedit/index.theme", so expected entries
        // can be written without the temporary path.
        const std::string name = entry.path().lexically_relative(folder).string();
        // Links must be asked about first: is_directory() follows them and would record a link to
        // a folder as "dir". The iterator does not enter linked folders, so their contents are not
        // listed.
        if (entry.is_symlink())
            entries[name] = "link:" + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "dir";
        else
            entries[name] = "file:" + readText(entry.path());
    }
    return entries;
}

// As on a disk that fills up part-way: no file may grow past a few kilobytes, and a write
// beyond fails with EFBIG instead of killing the process.
bool limitFileSize() {
    // Without this the signal's default action would end the child before it could report a
    // message.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit alike, so an ordinary process cannot raise it again; call this only in a
    // child. The 32-pixel image takes 32 * 32 * 4 = 4096 bytes of pixels, so a cursor file with
    // its headers cannot fit, while an index.theme does.
    const rlimit size{4096, 4096};
    return ::setrlimit(RLIMIT_FSIZE, &size) == 0;
}

// A drawing that tells the roles apart: cell (i, 0) black, (i + 1, 0) white, the rest
// transparent, hotspot (i, 31 - i).
Document roleDrawing(int i) {
    // i + 1 must still be a column of the grid, so i runs from 0 to 30. For i = 3 cell (3, 0) is
    // black, (4, 0) white and the hotspot (3, 28).
    Document document;
    document.setCell(i, 0, CellKind::Black);
    document.setCell(i + 1, 0, CellKind::White);
    document.setHotspot({i, 31 - i});
    return document;
}

// The values shared by these tests: Breeze_Snow as the inherited theme and no force. An install of
// a whole set takes its roles from the CursorSet, so those tests mostly pass an empty role.
ThemeInstall request(const fs::path& icons, const std::string& role,
                     const std::string& name = "curedit") {
    return ThemeInstall{icons, name, role, "Breeze_Snow", false};
}

// Outcome and message in one string, so that a single comparison checks both and a failed one
// prints the reason.
std::string outcomeText(const InstallResult& result) {
    switch (result.outcome) {
        case InstallOutcome::Installed:
            return "installed";
        case InstallOutcome::NotOurs:
            return "not ours: " + result.message.shown();
        case InstallOutcome::Failed:
            return "failed: " + result.message.shown();
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when an enumerator is added without a case.
    return "?";
}

TEST(CursorRoles, HoldEveryNameDesktopsAskForOnce) {
    // The least each role must offer: further aliases in the table are allowed here, a missing one
    // is not.
    const std::map<std::string, std::vector<std::string>> required{
        {"left_ptr", {"default", "arrow", "top_left_arrow"}},
        {"xterm", {"text", "ibeam"}},
        {"hand2", {"pointer", "hand1", "pointing_hand"}},
        {"watch", {"wait"}},
        {"left_ptr_watch", {"progress"}},
        {"crosshair", {"cross", "tcross"}},
        {"fleur", {"move", "all-scroll"}},
        {"crossed_circle", {"not-allowed", "forbidden"}},
        {"question_arrow", {"help"}},
        {"sb_h_double_arrow", {"ew-resize", "h_double_arrow"}},
        {"sb_v_double_arrow", {"ns-resize", "v_double_arrow"}},
        {"bd_double_arrow", {"nwse-resize"}},
        {"fd_double_arrow", {"nesw-resize"}},
    };
    for (const auto& [x11Name, aliases] : required) {
        const CursorRole* role = findCursorRole(x11Name);
        ASSERT_NE(role, nullptr) << x11Name;
        for (const std::string& alias : aliases)
            EXPECT_NE(std::find(role->aliases.begin(), role->aliases.end(), alias),
                      role->aliases.end())
                << x11Name << " lacks " << alias;
    }
    // X11 names and aliases share one set because they all become entries of the same cursors
    // folder, where a name used twice would let one role overwrite another. insert() reports a
    // repeat by returning false in second.
    std::set<std::string_view> names;
    std::set<std::string_view> titles;
    for (const CursorRole& role : cursorRoles()) {
        EXPECT_TRUE(titles.insert(role.caption).second) << role.caption;
        EXPECT_TRUE(names.insert(role.x11Name).second) << role.x11Name;
        for (const std::string_view alias : role.aliases)
            EXPECT_TRUE(names.insert(alias).second) << alias;
    }
    EXPECT_EQ(findCursorRole("default"), nullptr) << "roles are found by X11 name only";
}

// The theme as libXcursor's own lookup finds it, in a child process: the library reads
// XCURSOR_PATH once and keeps it. Empty when every name of every role gives its drawing.
std::string lookupProblems(const fs::path& icons, const std::string& theme) {
    ::setenv("XCURSOR_PATH", icons.c_str(), 1);
    std::string problems;
    const auto& roles = cursorRoles();
    // A role's place in the table is also the number of its drawing, so the caller must have
    // installed roleDrawing(i) for role i.
    for (std::size_t i = 0; i < roles.size(); ++i) {
        const int column = static_cast<int>(i);
        std::vector<std::string_view> names(roles[i].aliases.begin(), roles[i].aliases.end());
        names.push_back(roles[i].x11Name);
        for (const std::string_view name : names) {
            const std::string cursor(name);
            // Sizes 32 and 64: the drawing as it is and at twice the size.
            for (const int n : {1, 2}) {
                // libXcursor returns the nearest size it has, not a failure, when the wanted one
                // is missing. That is why the size is compared below as well.
                XcursorImage* image =
                    XcursorLibraryLoadImage(cursor.c_str(), theme.c_str(), 32 * n);
                if (!image) {
                    problems += cursor + " not found\n";
                    continue;
                }
                // The first pixel row is enough, as the marked cells lie in row 0. At n = 2 cell 3
                // begins at pixel 6.
                const auto pixel = [&](int x) { return image->pixels[x * n]; };
                // Positions grow with n: role 3 at size 64 has its hotspot at (6, 56). Reading
                // column + 2 stays inside the row for columns up to 29, so this check holds for a
                // table of at most 30 roles.
                if (image->size != static_cast<XcursorDim>(32 * n) ||
                    image->xhot != static_cast<XcursorDim>(column * n) ||
                    image->yhot != static_cast<XcursorDim>((31 - column) * n) ||
                    pixel(column) != 0xFF000000 || pixel(column + 1) != 0xFFFFFFFF ||
                    pixel(column + 2) != 0)
                    problems += cursor + " at size " + std::to_string(32 * n) +
                                " is not the drawing of " + std::string(roles[i].x11Name) + "\n";
                XcursorImageDestroy(image);
            }
        }
    }
    // Success is the word "found", which the callers compare with; otherwise there is one line for
    // each name and size that went wrong.
    return problems.empty() ? "found" : problems;
}

// The roles go into one theme by separate installs, so the lookup at the end also shows that later
// installs kept the earlier roles.
TEST(InstallIntoTheme, EveryNameOfEveryRoleIsFoundByLibXcursorAfterInstallingThemOneByOne) {
    Scratch scratch;
    const fs::path icons = scratch / "icons";
    const auto& roles = cursorRoles();
    for (std::size_t i = 0; i < roles.size(); ++i) {
        const InstallResult result = installIntoTheme(
            roleDrawing(static_cast<int>(i)), request(icons, std::string(roles[i].x11Name)));
        ASSERT_EQ(outcomeText(result), "installed") << roles[i].x11Name;
    }
    // The first function restricts the child and here has nothing to do; the second one's text
    // comes back to the parent.
    EXPECT_EQ(runInChild([] { return true; }, [&] { return lookupProblems(icons, "curedit"); }),
              "found");
}

// An animation in a role that is usually still and in one that is usually busy: libXcursor's
// lookup, as a desktop does it, finds every frame in order with its delay.
TEST(InstallIntoTheme, AnAnimationPlaysInAnyRole) {
    Scratch scratch;
    const fs::path icons = scratch / "icons";
    // Two frames with different delays and different hotspots, so that a swapped order, a lost
    // delay or a hotspot taken from the wrong frame shows in the text below.
    const Cursor animation(std::vector<Frame>{{roleDrawing(3), 100}, {roleDrawing(4), 500}});
    for (const char* role : {"left_ptr", "watch"})
        ASSERT_EQ(outcomeText(installIntoTheme(animation, request(icons, role))), "installed")
            << role;
    const auto frames = [&] {
        ::setenv("XCURSOR_PATH", icons.c_str(), 1);
        std::string seen;
        for (const char* role : {"left_ptr", "watch"}) {
            // Unlike the call for a single image, this returns the whole sequence of frames at the
            // size found.
            XcursorImages* images = XcursorLibraryLoadImages(role, "curedit", 32);
            seen.append(role);
            if (!images) return seen.append(" not found");
            seen.append(":");
            for (int i = 0; i < images->nimage; ++i) {
                // A frame is written as its delay and hotspot column, for instance " 100ms@3".
                seen.append(" ").append(std::to_string(images->images[i]->delay));
                seen.append("ms@").append(std::to_string(images->images[i]->xhot));
            }
            seen.append(";");
            XcursorImagesDestroy(images);
        }
        return seen;
    };
    // Both frames take the first one's hotspot, column 3.
    EXPECT_EQ(runInChild([] { return true; }, frames),
              "left_ptr: 100ms@3 500ms@3;watch: 100ms@3 500ms@3;");
}

// XCURSOR_PATH set for the life of one test.
class CursorPath {
  public:
    // This changes the test process itself, not a child. Declare it before the install it is meant
    // for and let it go out of scope before code that expects the variable unset.
    explicit CursorPath(const std::string& path) { ::setenv("XCURSOR_PATH", path.c_str(), 1); }
    ~CursorPath() { ::unsetenv("XCURSOR_PATH"); }
    // The end of a copy would unset the variable while the original still counts on it.
    CursorPath(const CursorPath&) = delete;
    CursorPath& operator=(const CursorPath&) = delete;
};

// A theme name that another folder libXcursor looks in already has: a theme of that name
// would stand in for it, so only --force writes it.
struct TakenNameCase {
    const char* name;
    const char* theme;       // the name installed
    bool iconsInCursorPath;  // the install goes into a folder libXcursor looks in
    bool force;
    // Compared only over its own length, since a refusal goes on with a temporary path that the
    // table cannot know.
    const char* outcome;  // "installed", or the start of the refusal
};
void PrintTo(const TakenNameCase& c, std::ostream* os) { *os << c.name; }
class TakenThemeName : public ::testing::TestWithParam<TakenNameCase> {};

TEST_P(TakenThemeName, IsRefusedUnlessForced) {
    const TakenNameCase& c = GetParam();
    Scratch scratch;
    // Adwaita has cursors and hicolor has none: the name of a plain icon theme counts as taken
    // too.
    fs::create_directories(scratch / "system" / "Adwaita" / "cursors");
    fs::create_directories(scratch / "system" / "hicolor");
    const fs::path icons = scratch / "user";  // not made yet
    // With iconsInCursorPath the install folder stands before the system one, where a new theme
    // would hide the theme of the same name behind it. Without it libXcursor never looks there,
    // and nothing is hidden.
    const CursorPath path((c.iconsInCursorPath ? icons.string() + ":" : std::string()) +
                          (scratch / "system").string());
    const auto before = snapshot(scratch.path());
    ThemeInstall install = request(icons, "xterm", c.theme);
    install.force = c.force;
    const std::string outcome = outcomeText(installIntoTheme(roleDrawing(0), install));
    EXPECT_EQ(outcome.substr(0, std::string(c.outcome).size()), c.outcome) << outcome;
    if (outcome != "installed") {
        // The user folder did not exist before, so this also shows that a refusal comes before it
        // is made.
        EXPECT_EQ(snapshot(scratch.path()), before);
    }
    // The same request as a set must end in the same words. Where the first install succeeded,
    // this one goes into the theme it has just made and succeeds as well.
    CursorSet set;
    set.set(RoleId::Xterm, Cursor(roleDrawing(0)));
    EXPECT_EQ(outcomeText(installSetIntoTheme(set, install)), outcome) << "a set alike";
}

// The table keeps a pointer from c_str(), so the string has to live as long as the tests and be
// defined above the table that uses it.
const std::string kAdwaitaTaken = "not ours: Тема «Adwaita» уже есть в папке «";
INSTANTIATE_TEST_SUITE_P(
    Themes, TakenThemeName,
    ::testing::Values(TakenNameCase{"a_cursor_theme_of_the_system", "Adwaita", true, false,
                                    kAdwaitaTaken.c_str()},
                      TakenNameCase{"an_icon_theme_of_the_system", "hicolor", true, false,
                                    "not ours: Тема «hicolor» уже есть в папке «"},
                      TakenNameCase{"forced", "Adwaita", true, true, "installed"},
                      TakenNameCase{"a_name_nobody_has", "mine", true, false, "installed"},
                      TakenNameCase{"into_a_folder_libxcursor_does_not_look_in", "Adwaita", false,
                                    false, "installed"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only cursor themes are inherited: those with a cursors/ folder in some folder looked in.
TEST(InheritedCursorThemes, KeepOnlyThemesWithCursors) {
    Scratch scratch;
    fs::create_directories(scratch / "one" / "Adwaita" / "cursors");
    fs::create_directories(scratch / "two" / "DMZ-White" / "cursors");
    // A theme that exists but has icon sizes only, so it must drop out of the lists below.
    fs::create_directories(scratch / "two" / "hicolor" / "48x48");
    const std::vector<fs::path> folders{scratch / "one", scratch / "two"};
    EXPECT_EQ(inheritedCursorThemes("hicolor", folders), "");
    EXPECT_EQ(inheritedCursorThemes("", folders), "");
    EXPECT_EQ(inheritedCursorThemes("Adwaita", folders), "Adwaita");
    // The order of the list is kept, not that of the folders: DMZ-White comes first although it
    // lies in the second one. Spaces around names are trimmed, and "gone" drops out because no
    // folder has it.
    EXPECT_EQ(inheritedCursorThemes(" hicolor , DMZ-White,Adwaita,gone", folders),
              "DMZ-White,Adwaita");
    // Joined to a folder this path does lead to a cursors folder, so looking on disk alone would
    // accept it.
    EXPECT_EQ(inheritedCursorThemes("../one/Adwaita", folders), "") << "a path is no theme";
}

TEST(CursorThemeFolders, FollowXcursorPathElseLibXcursorsOrder) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    {
        // "~" stands for the home folder; the empty entry and the relative one are dropped. The
        // object ends with this block, so the comparison after it sees the variable unset.
        const CursorPath path("~/mine:/opt/icons::relative");
        EXPECT_EQ(cursorThemeFolders(),
                  (std::vector<fs::path>{fs::path(home) / "mine", "/opt/icons"}));
    }
    EXPECT_EQ(
        cursorThemeFolders(),
        (std::vector<fs::path>{fs::path(home) / ".local/share/icons", fs::path(home) / ".icons",
                               "/usr/share/icons", "/usr/share/pixmaps"}));
}

TEST(InstallIntoTheme, WritesTheFileRelativeLinksAndTheIndexOnly) {
    Scratch scratch;
    ASSERT_EQ(outcomeText(installIntoTheme(roleDrawing(0), request(scratch / "icons", "xterm"))),
              "installed");
    auto entries = snapshot(scratch.path());
    // A missing file would give an empty string here, which the next check reports.
    const std::string file = entries["icons/curedit/cursors/xterm"];
    EXPECT_EQ(file.rfind("file:Xcur", 0), 0u) << "not an Xcursor file";
    // The cursor's bytes depend on the drawing, so only their start is checked; the remaining
    // entries are compared in full.
    entries.erase("icons/curedit/cursors/xterm");
    // An exact match, so a temporary file left behind fails the test too. The links hold bare
    // names and not paths, which keeps them valid when the theme folder is moved.
    const std::map<std::string, std::string> expected{
        {"icons", "dir"},
        {"icons/curedit", "dir"},
        {"icons/curedit/cursors", "dir"},
        {"icons/curedit/cursors/ibeam", "link:xterm"},
        {"icons/curedit/cursors/text", "link:xterm"},
        {"icons/curedit/index.theme",
         "file:[Icon Theme]\nName=curedit\nInherits=Breeze_Snow\nX-Curedit=true\n"},
    };
    EXPECT_EQ(entries, expected);
}

TEST(InstallIntoTheme, AnotherRoleKeepsTheFirstAndTheSameRoleReplacesItsFileAndLinks) {
    Scratch scratch;
    const fs::path icons = scratch / "icons";
    const fs::path cursors = icons / "curedit" / "cursors";
    ASSERT_EQ(outcomeText(installIntoTheme(roleDrawing(0), request(icons, "left_ptr"))),
              "installed");
    const std::string first = readText(cursors / "left_ptr");
    ASSERT_EQ(outcomeText(installIntoTheme(roleDrawing(1), request(icons, "watch"))), "installed");
    EXPECT_EQ(readText(cursors / "left_ptr"), first);
    EXPECT_EQ(fs::read_symlink(cursors / "default"), "left_ptr");

    // A link gone astray and a plain file under an alias are both put right.
    fs::remove(cursors / "default");
    // Points to nothing: the install must replace the link itself and not follow it.
    fs::create_symlink("../../elsewhere", cursors / "default");
    fs::remove(cursors / "arrow");
    writeText(cursors / "arrow", "not a link");
    ASSERT_EQ(outcomeText(installIntoTheme(roleDrawing(2), request(icons, "left_ptr"))),
              "installed");
    // Drawing 2 differs from drawing 0, so unchanged bytes would mean the file was not replaced.
    EXPECT_NE(readText(cursors / "left_ptr"), first);
    for (const char* alias : {"default", "arrow", "top_left_arrow"}) {
        EXPECT_TRUE(fs::is_symlink(cursors / alias)) << alias;
        EXPECT_EQ(fs::read_symlink(cursors / alias), "left_ptr") << alias;
    }
    EXPECT_EQ(fs::read_symlink(cursors / "wait"), "watch");
    // Only the names matter here. Equality with the full set shows that no temporary entries
    // remain after three installs.
    std::set<std::string> names;
    for (const auto& [name, kind] : snapshot(cursors)) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"arrow", "default", "left_ptr", "top_left_arrow",
                                            "wait", "watch"}));
}

struct NameCase {
    const char* row;
    // A std::string, as one row holds a NUL in the middle that a C string would end at.
    std::string name;
};
void PrintTo(const NameCase& row, std::ostream* out) { *out << row.row; }

class RefusedThemeName : public ::testing::TestWithParam<NameCase> {};

// The install must give the same explanation as themeNameProblem, so a caller can check a name
// beforehand and show the text the install would give.
TEST_P(RefusedThemeName, IsExplainedAndNothingIsCreated) {
    Scratch scratch;
    const std::string& name = GetParam().name;
    const std::string problem = themeNameProblem(name).shown();
    ASSERT_FALSE(problem.empty());
    EXPECT_EQ(
        outcomeText(installIntoTheme(Document(), request(scratch / "icons", "left_ptr", name))),
        "failed: " + problem);
    EXPECT_TRUE(snapshot(scratch.path()).empty()) << "not even the icons folder";
}

// The "Nul" row passes its length of 3, or the name would be just "a". "Overlong" is a slash
// encoded in two bytes, which a check for the plain character alone would miss.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedThemeName,
    ::testing::Values(NameCase{"Empty", ""}, NameCase{"DotDot", ".."}, NameCase{"Dot", "."},
                      NameCase{"Slash", "a/b"}, NameCase{"LeadingSlash", "/tmp"},
                      NameCase{"LeadingDot", ".x"}, NameCase{"Chars65", std::string(65, 'a')},
                      NameCase{"Space", "my theme"}, NameCase{"Backslash", "a\\b"},
                      NameCase{"Nul", std::string("a\0b", 3)}, NameCase{"LeadingDash", "-x"},
                      NameCase{"Comma", "a,b"}, NameCase{"Escape", "a\x1B[31m"},
                      NameCase{"C1Control", "a\u0085b"}, NameCase{"NotUtf8", "a\xFF"},
                      NameCase{"Overlong", "a\xC0\xAF"}, NameCase{"NoBreakSpace", "a\u00A0b"},
                      NameCase{"RightToLeftOverride", "a\u202Eb"},
                      NameCase{"ZeroWidthSpace", "a\u200Bb"},
                      NameCase{"IdeographicSpace", "a\u3000b"}, NameCase{"Guillemets", "«a»"},
                      NameCase{"Emoji", "a\U0001F600"}, NameCase{"PrivateUse", "a\uE000"},
                      NameCase{"ByteOrderMark", "\uFEFFa"},
                      NameCase{"Cyrillic65",
                               [] {
                                   // 65 letters are 130 bytes in UTF-8. Together with the 64
                                   // letters, 128 bytes, accepted in the next test, this shows
                                   // that the limit counts characters and not bytes.
                                   std::string name;
                                   for (int i = 0; i < 65; ++i) name += "ж";
                                   return name;
                               }()}),
    [](const auto& info) { return std::string(info.param.row); });

TEST(ThemeName, AcceptsLettersOfAnyScriptDigitsAndDashesUpTo64) {
    std::string cyrillic64;
    for (int i = 0; i < 64; ++i) cyrillic64 += "ж";
    // "x-" passes although "-x" is refused: a dash is barred only at the start. "e" with U+0301
    // shows that a combining mark is accepted.
    for (const std::string& name :
         {std::string("curedit"), std::string("A-z_0-9"), std::string(64, 'x'), std::string("x-"),
          std::string("тема"), std::string("Adwaita-чб"), std::string("Größe"),
          std::string("日本語"), std::string("Ελληνικά"), std::string("עברית"),
          std::string("e\u0301"), cyrillic64})
        EXPECT_EQ(themeNameProblem(name).shown(), "") << name;
    Scratch scratch;
    EXPECT_EQ(outcomeText(installIntoTheme(
                  Document(), request(scratch / "icons", "left_ptr", std::string(64, 'x')))),
              "installed");
}

TEST(InstallIntoTheme, AnUnknownRoleIsRefusedBeforeAnythingIsCreated) {
    Scratch scratch;
    // "default" is an alias of left_ptr, and an install takes roles by their X11 name.
    EXPECT_EQ(outcomeText(installIntoTheme(Document(), request(scratch / "icons", "default"))),
              "failed: Нет такой роли курсора: «default».");
    EXPECT_TRUE(snapshot(scratch.path()).empty());
}

TEST(InstallIntoTheme, AThemeFolderNotOursIsLeftAloneUnlessForced) {
    Scratch scratch;
    const fs::path icons = scratch / "icons";
    const fs::path theme = icons / "Breeze";
    fs::create_directories(theme / "cursors");
    // The key is there but says false, so its mere presence must not make the theme ours.
    writeText(theme / "index.theme", "[Icon Theme]\nName=Breeze\nX-Curedit=false\n");
    writeText(theme / "cursors" / "left_ptr", "theirs");
    // A folder without index.theme is not ours either, even when it is empty.
    fs::create_directory(icons / "empty");
    const auto before = snapshot(scratch.path());

    for (const std::string name : {"Breeze", "empty"}) {
        EXPECT_EQ(outcomeText(installIntoTheme(Document(), request(icons, "left_ptr", name))),
                  "not ours: Папка «" + (icons / name).string() +
                      "» уже есть, и это не тема, установленная curedit.");
    }
    EXPECT_EQ(snapshot(scratch.path()), before);

    ThemeInstall forced = request(icons, "left_ptr", "Breeze");
    forced.force = true;
    ASSERT_EQ(outcomeText(installIntoTheme(Document(), forced)), "installed");
    EXPECT_NE(readText(theme / "cursors" / "left_ptr"), "theirs");
    EXPECT_EQ(fs::read_symlink(theme / "cursors" / "default"), "left_ptr");
    // Force replaces the cursor and its links but leaves the index as it was, so the folder does
    // not become marked as ours.
    EXPECT_EQ(readText(theme / "index.theme"), "[Icon Theme]\nName=Breeze\nX-Curedit=false\n");
}

// Two ways out of the icons folder: the theme folder itself is a link, or the theme is real and
// its cursors folder is one. Both lead to "elsewhere", which must stay empty.
TEST(InstallIntoTheme, NeverWritesThroughALinkedThemeOrCursorsFolder) {
    Scratch scratch;
    const fs::path icons = scratch / "icons";
    fs::create_directories(scratch / "elsewhere");
    fs::create_directories(icons / "ours");
    writeText(icons / "ours" / "index.theme", "[Icon Theme]\nX-Curedit=true\n");
    // Link targets are resolved from the folder that holds the link: two steps up from icons/ours,
    // one step up from icons below.
    fs::create_directory_symlink("../../elsewhere", icons / "ours" / "cursors");
    fs::create_directory_symlink("../elsewhere", icons / "linked");
    const auto before = snapshot(scratch.path());
    for (const std::string name : {"linked", "ours"}) {
        ThemeInstall forced = request(icons, "left_ptr", name);
        // With force the question of whose theme it is does not arise, so the failure must come
        // from the link.
        forced.force = true;
        EXPECT_EQ(installIntoTheme(Document(), forced).outcome, InstallOutcome::Failed) << name;
    }
    EXPECT_EQ(snapshot(scratch.path()), before);
}

// A failing install: how to set it up, how the child is restricted, what it must say.
struct FailureCase {
    // Paths and messages are functions because the temporary folder is known only when the test
    // runs.
    const char* row;
    // Prepares the icons folder under scratch; returns the icons folder to install into.
    std::function<fs::path(const fs::path& scratch)> prepare;
    // Runs in the child before the install; false means the restriction is not possible here, and
    // the test is skipped.
    std::function<bool()> restrict;
    // The message, given the icons folder.
    std::function<std::string(const fs::path& icons)> message;
};
void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.row; }

// Read and enter but not write: the folder can be listed, yet nothing can be created in it. Root
// is not bound by this, so the rows that use it also give up root.
const fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;

// A theme made by a real install, so it has the index that marks it as ours. It holds drawing 3 as
// left_ptr; the tests install other drawings over or beside it.
fs::path ourThemeWithArrow(const fs::path& scratch) {
    const fs::path icons = scratch / "icons";
    if (installIntoTheme(roleDrawing(3), request(icons, "left_ptr")).outcome !=
        InstallOutcome::Installed)
        ADD_FAILURE() << "could not prepare the theme";
    return icons;
}

class FailedInstall : public ::testing::TestWithParam<FailureCase> {};

// prepare runs with full rights in the test process, then the snapshot is taken, and only the
// install runs restricted. The child installs xterm, a role the prepared themes do not have, so
// whatever it leaves behind shows as a new entry.
TEST_P(FailedInstall, SaysWhyAndLeavesEverythingAsItWas) {
    Scratch scratch;
    const fs::path icons = GetParam().prepare(scratch.path());
    const auto before = snapshot(scratch.path());
    const auto outcome = runInChild(GetParam().restrict, [&] {
        return outcomeText(installIntoTheme(roleDrawing(4), request(icons, "xterm")));
    });
    // No text comes back when restrict returned false; that says nothing about the install, hence
    // a skip and not a failure.
    if (!outcome) GTEST_SKIP() << "the child could not be restricted";
    EXPECT_EQ(*outcome, "failed: " + GetParam().message(icons));
    EXPECT_EQ(snapshot(scratch.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedInstall,
    ::testing::Values(
        FailureCase{"ReadOnlyIconsFolder",
                    [](const fs::path& scratch) {
                        fs::create_directory(scratch / "icons");
                        // After the folder is made, so that only what the install tries to add
                        // inside it is refused.
                        fs::permissions(scratch / "icons", kReadOnlyFolder);
                        return scratch / "icons";
                    },
                    giveUpRoot,
                    [](const fs::path& icons) {
                        return "Не удалось создать папку «" + (icons / "curedit").string() +
                               "»: доступ запрещён";
                    }},
        FailureCase{"IconsFolderMissingInReadOnlyHome",
                    [](const fs::path& scratch) {
                        fs::create_directory(scratch / "home");
                        fs::permissions(scratch / "home", kReadOnlyFolder);
                        return scratch / "home" / ".icons";
                    },
                    giveUpRoot,
                    [](const fs::path& icons) {
                        // The icons folder is the first one the install has to make, so the
                        // message names it and not the theme folder within.
                        return "Не удалось создать папку «" + icons.string() + "»: доступ запрещён";
                    }},
        FailureCase{"ReadOnlyCursorsFolderOfOurTheme",
                    [](const fs::path& scratch) {
                        const fs::path icons = ourThemeWithArrow(scratch);
                        fs::permissions(scratch, fs::perms::all);
                        // Only the cursors folder is closed: the theme is still recognised as
                        // ours, and the failure comes when xterm is saved.
                        fs::permissions(icons / "curedit" / "cursors", kReadOnlyFolder);
                        return icons;
                    },
                    giveUpRoot,
                    [](const fs::path& icons) {
                        return "Не удалось сохранить файл «" +
                               (icons / "curedit" / "cursors" / "xterm").string() +
                               "»: доступ запрещён";
                    }},
        // Fails after the cursor file is written: the new file goes again.
        FailureCase{"AnAliasTakenByAFolder",
                    [](const fs::path& scratch) {
                        const fs::path icons = ourThemeWithArrow(scratch);
                        // A link cannot be renamed onto a folder, and the "x" inside keeps this
                        // one from being taken for an empty folder that could be removed.
                        fs::create_directories(icons / "curedit" / "cursors" / "text" / "x");
                        return icons;
                    },
                    [] { return true; },
                    [](const fs::path& icons) {
                        return "Не удалось создать ссылку «" +
                               (icons / "curedit" / "cursors" / "text").string() + "»: это каталог";
                    }},
        FailureCase{"DiskFullInANewTheme",
                    [](const fs::path& scratch) { return scratch / "icons"; }, limitFileSize,
                    [](const fs::path& icons) {
                        // The icons folder does not exist beforehand, so the snapshot is empty and
                        // the folders made on the way must be gone as well.
                        return "Не удалось сохранить файл «" +
                               (icons / "curedit" / "cursors" / "xterm").string() +
                               "»: файл слишком велик";
                    }},
        FailureCase{"DiskFullInOurTheme", ourThemeWithArrow, limitFileSize,
                    [](const fs::path& icons) {
                        // The theme was prepared before the limit applied, so its left_ptr is
                        // complete and must come through unchanged.
                        return "Не удалось сохранить файл «" +
                               (icons / "curedit" / "cursors" / "xterm").string() +
                               "»: файл слишком велик";
                    }}),
    [](const auto& info) { return std::string(info.param.row); });

TEST(InstallIntoTheme, WithoutAnAbsoluteIconsFolderNothingIsCreatedAnywhere) {
    Scratch scratch;
    const fs::path here = fs::current_path();
    // Working from inside the scratch folder makes a wrongly created relative folder show up in
    // the snapshot.
    fs::current_path(scratch.path());
    for (const fs::path& icons : {fs::path(), fs::path("relative/.icons")})
        EXPECT_EQ(outcomeText(installIntoTheme(Document(), request(icons, "left_ptr"))),
                  "failed: " + Text(kNoHomeText).shown())
            << icons;
    // Put back before the scratch folder is removed. The loop uses EXPECT and not ASSERT, so a
    // mismatch in it does not skip this line.
    fs::current_path(here);
    EXPECT_TRUE(snapshot(scratch.path()).empty());
}

TEST(DefaultIconsFolder, IsNeverRelative) {
    const auto folders = runInChild([] { return true; },
                                    [] {
                                        // One line for each value of HOME, in the loop's order,
                                        // since the child hands back a single text.
                                        std::string seen;
                                        for (const char* home : {"/home/x", "relative", ""}) {
                                            ::setenv("HOME", home, 1);
                                            seen += defaultIconsFolder().string() + "\n";
                                        }
                                        return seen;
                                    });
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->substr(0, folders->find('\n')), "/home/x/.icons");
    std::size_t start = 0;
    // Walks the text line by line: "/home/x/.icons" is 14 characters, so the first end is 14 and
    // the next start 15. An empty line is a folder that could not be determined and is allowed; a
    // relative path is not.
    for (std::size_t end; (end = folders->find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string folder = folders->substr(start, end - start);
        EXPECT_TRUE(folder.empty() || folder.front() == '/') << folder;
    }
}

// The k-th rename of an install fails: what was already put in place goes back.
class FailedPlacing : public ::testing::TestWithParam<int> {};

TEST_P(FailedPlacing, PutsBackWhatWasThere) {
    Scratch scratch;
    const fs::path icons = ourThemeWithArrow(scratch.path());
    const fs::path cursors = icons / "curedit" / "cursors";
    // An alias that is a plain file and one that is missing, to be put back as they were.
    fs::remove(cursors / "arrow");
    writeText(cursors / "arrow", "a file");
    fs::remove(cursors / "top_left_arrow");
    const auto before = snapshot(scratch.path());

    // left_ptr, default, arrow, top_left_arrow, index.theme: in that order.
    const std::vector<std::string> names{"cursors/left_ptr", "cursors/default", "cursors/arrow",
                                         "cursors/top_left_arrow", "index.theme"};
    // Counted from 1, as failingRename counts; names[k - 1] is the entry whose rename fails.
    const int k = GetParam();
    const InstallResult result = installIntoTheme(roleDrawing(5), request(icons, "left_ptr"),
                                                  testing::failingRename(k, EIO));
    // The first and the fifth entry are files, the three between them links, and the message tells
    // them apart.
    const std::string what = k == 1 || k == 5 ? "сохранить файл" : "создать ссылку";
    EXPECT_EQ(outcomeText(result), "failed: Не удалось " + what + " «" +
                                       (icons / "curedit" / names[k - 1]).string() +
                                       "»: ошибка ввода-вывода");
    // For k = 5 the cursor and its three links were in place already: the old bytes, the plain
    // file "arrow" and the missing "top_left_arrow" must all be back.
    EXPECT_EQ(snapshot(scratch.path()), before);
}

// Range leaves out its end, so k runs from 1 to 5, one for each of the names above. Change it
// together with that list.
INSTANTIATE_TEST_SUITE_P(Renames, FailedPlacing, ::testing::Range(1, 6));

// Every role's drawing, role i drawn as roleDrawing(i + shift) (wrapping round the table).
CursorSet everyRole(int shift) {
    // With shift 0 role i gets drawing i, which is what lookupProblems expects. With shift 5 the
    // first role gets drawing 5, and the last ones wrap round to the first drawings.
    CursorSet set;
    const auto& roles = cursorRoles();
    for (std::size_t i = 0; i < roles.size(); ++i)
        set.set(roles[i].id, Cursor(roleDrawing(static_cast<int>(
                                 (i + static_cast<std::size_t>(shift)) % roles.size()))));
    return set;
}

// The whole set at once, into a new theme and over one whose every role had another drawing.
TEST(InstallSetIntoTheme, EveryNameOfEveryRoleIsFoundByLibXcursor) {
    for (const bool overAnother : {false, true}) {
        Scratch scratch;
        const fs::path icons = scratch / "icons";
        if (overAnother) {
            ASSERT_EQ(outcomeText(installSetIntoTheme(everyRole(5), request(icons, ""))),
                      "installed");
            // Shows that the lookup does notice the shifted drawings; without this, "found" after
            // the second install would not prove that anything was replaced.
            ASSERT_NE(
                runInChild([] { return true; }, [&] { return lookupProblems(icons, "curedit"); }),
                "found");
        }
        ASSERT_EQ(outcomeText(installSetIntoTheme(everyRole(0), request(icons, ""))), "installed");
        EXPECT_EQ(runInChild([] { return true; }, [&] { return lookupProblems(icons, "curedit"); }),
                  "found")
            << (overAnother ? "over another" : "new");
    }
}

// The names of an install of roles, in the order they are put in place: each role's file and
// then its other names (links), the index last; true for a file.
std::vector<std::pair<std::string, bool>> placedNames(const std::vector<std::string_view>& roles) {
    std::vector<std::pair<std::string, bool>> names;
    for (const std::string_view x11Name : roles) {
        // The names must be X11 names from the table, as the role is used without a check. For
        // left_ptr alone the result is the five entries listed in FailedPlacing.
        const CursorRole* role = findCursorRole(x11Name);
        names.emplace_back("cursors/" + std::string(x11Name), true);
        for (const std::string_view alias : role->aliases)
            names.emplace_back("cursors/" + std::string(alias), false);
    }
    names.emplace_back("index.theme", true);
    return names;
}

CursorSet rolesDrawn(const std::vector<std::string_view>& roles) {
    CursorSet set;
    // Starts at 6 so that these drawings differ from drawing 3, which ourThemeWithArrow installs:
    // a role that was not put back would show in the bytes.
    int i = 6;
    for (const std::string_view x11Name : roles)
        set.set(findCursorRole(x11Name)->id, Cursor(roleDrawing(i++)));
    return set;
}

// The k-th rename of a set's install fails, for every k: every role already put in place
// goes back, the first role's as much as the last one's, and the theme is as it was.
TEST(InstallSetIntoTheme, AFailedRenameAnywherePutsBackEveryRole) {
    // In the table's order, as the install takes them.
    const std::vector<std::string_view> roles{"left_ptr", "watch", "xterm"};
    const auto names = placedNames(roles);
    // One round more than there are names. left_ptr has four names, watch two and xterm three,
    // which with the index makes ten; the eleventh round asks for a rename that never comes.
    for (std::size_t k = 1; k <= names.size() + 1; ++k) {
        Scratch scratch;
        // Made anew in each round, so a round cannot hide what an earlier one left behind.
        const fs::path icons = ourThemeWithArrow(scratch.path());
        const fs::path cursors = icons / "curedit" / "cursors";
        // An alias that is a plain file and one that is missing, to be put back as they were.
        fs::remove(cursors / "arrow");
        writeText(cursors / "arrow", "a file");
        fs::remove(cursors / "top_left_arrow");
        const auto before = snapshot(scratch.path());
        const InstallResult result =
            installSetIntoTheme(rolesDrawn(roles), request(icons, ""),
                                testing::failingRename(static_cast<int>(k), EIO));
        if (k > names.size()) {
            // No rename failed: the control, everything is in place.
            EXPECT_EQ(outcomeText(result), "installed");
            EXPECT_NE(snapshot(scratch.path()), before);
            EXPECT_EQ(readText(cursors / "xterm").substr(0, 4), "Xcur");
            continue;
        }
        // For k = 5, for instance, this is cursors/watch: left_ptr and its three links are in
        // place by then and have to go back although their own role succeeded.
        const auto& [name, file] = names[k - 1];
        EXPECT_EQ(outcomeText(result),
                  "failed: Не удалось " + std::string(file ? "сохранить файл" : "создать ссылку") +
                      " «" + (icons / "curedit" / name).string() + "»: ошибка ввода-вывода")
            << "rename " << k;
        EXPECT_EQ(snapshot(scratch.path()), before) << "rename " << k << " of " << name;
    }
}

// The disk fills up while the second role is prepared: nothing of the first stays either,
// in a new theme (not even the icons folder) and in one that exists.
TEST(InstallSetIntoTheme, ADiskFullPartWayLeavesEverythingAsItWas) {
    const std::vector<std::string_view> roles{"left_ptr", "watch", "xterm"};
    for (const bool existing : {false, true}) {
        Scratch scratch;
        const fs::path icons = existing ? ourThemeWithArrow(scratch.path()) : scratch / "icons";
        const auto before = snapshot(scratch.path());
        // One role's file is three images of 32, 64 and 96 pixels a side, 4 bytes a pixel.
        const std::size_t oneFile = 4 * (32 * 32 + 64 * 64 + 96 * 96);
        // oneFile is 4 * 14336 = 57344 bytes of pixels. The 200 bytes on top leave room for the
        // headers of the first file, so left_ptr is written whole and the space runs out in watch.
        const InstallResult result = installSetIntoTheme(
            rolesDrawn(roles), request(icons, ""), testing::failingWrite(oneFile + 200, ENOSPC));
        EXPECT_EQ(outcomeText(result), "failed: Не удалось сохранить файл «" +
                                           (icons / "curedit" / "cursors" / "watch").string() +
                                           "»: нет места на диске")
            << (existing ? "existing" : "new");
        // The new theme starts from an empty snapshot, the existing one from drawing 3 as
        // left_ptr, which must not have been replaced by drawing 6.
        EXPECT_EQ(snapshot(scratch.path()), before) << (existing ? "existing" : "new");
    }
}

// The file calls of an install, in the order they were made: "write", "close", "flush" and
// "rename" (flushes may come from several threads at once).
struct CallLog {
    std::mutex lock;
    std::vector<std::string> calls;
    void add(const char* call) {
        // Held until the call is appended, because flushes from several threads would otherwise
        // change the vector at the same time.
        const std::lock_guard<std::mutex> held(lock);
        calls.emplace_back(call);
    }
};

// The real calls with a note taken before each one, so the install works as usual. The functions
// share ownership of the log and may be copied freely.
FileOps loggedOps(const std::shared_ptr<CallLog>& log) {
    FileOps ops = systemFileOps();
    ops.write = [log](int fd, const void* data, std::size_t size) -> long {
        log->add("write");
        return ::write(fd, data, size);
    };
    ops.close = [log](int fd) {
        log->add("close");
        return ::close(fd);
    };
    ops.fsync = [log](int fd) {
        log->add("flush");
        return ::fsync(fd);
    };
    ops.rename = [log](const char* from, const char* to) {
        log->add("rename");
        return std::rename(from, to);
    };
    return ops;
}

// Stage every file, flush them all, then give them their names: one flush a file, none before
// the last file is written, and every rename after the last flush.
TEST(InstallSetIntoTheme, FlushesAllStagedFilesTogetherBeforeTheFirstRename) {
    const std::vector<std::string_view> roles{"left_ptr", "watch", "xterm"};
    for (const bool existing : {false, true}) {
        Scratch scratch;
        const fs::path icons = existing ? ourThemeWithArrow(scratch.path()) : scratch / "icons";
        const auto log = std::make_shared<CallLog>();
        ASSERT_EQ(
            outcomeText(installSetIntoTheme(rolesDrawn(roles), request(icons, ""), loggedOps(log))),
            "installed");
        const std::vector<std::string>& calls = log->calls;
        // The position of the first such call, or the number of calls when there is none.
        const auto first = [&](const char* call) {
            return std::find(calls.begin(), calls.end(), call) - calls.begin();
        };
        // Searches from the back and turns the result into a position from the front, or -1 when
        // there is none. In write, close, flush the last write is at 0 and the first flush at 2.
        const auto last = [&](const char* call) {
            return calls.rend() - std::find(calls.rbegin(), calls.rend(), call) - 1;
        };
        const char* which = existing ? "existing" : "new";
        // The three roles' files and index.theme.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "flush"), 4) << which;
        EXPECT_GT(first("flush"), last("write")) << which;
        // A file is closed after writing and flushed later on, so the flush must not count on the
        // descriptor used for writing.
        EXPECT_GT(first("flush"), last("close")) << which;
        // A new theme takes its name as one folder; each name of one that exists is renamed.
        const auto names = static_cast<std::ptrdiff_t>(placedNames(roles).size());
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "rename"), existing ? names : 0) << which;
        // With no rename logged, first() would give the end of the list and the comparison would
        // hold without meaning anything.
        if (existing) {
            EXPECT_GT(first("rename"), last("flush")) << which;
        }
    }
}

// The flush of the index, the last file of the batch, fails: the message names it, and no
// role of the install stays either.
TEST(InstallSetIntoTheme, AFailedFlushOfTheLastFileLeavesEverythingAsItWas) {
    FileOps ops = systemFileOps();
    // fsync gets a descriptor and no name, so the index is recognised by its first 12 bytes, the
    // length of "[Icon Theme]". Cursor files start differently and go on to the real call.
    ops.fsync = [](int fd) {
        char start[12];
        // pread reads from offset 0 without moving the file position, so looking at the file does
        // not disturb its user.
        if (::pread(fd, start, sizeof start, 0) == sizeof start &&
            std::string(start, sizeof start) == "[Icon Theme]") {
            // errno and -1 together are how fsync itself reports a failure.
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    const std::vector<std::string_view> roles{"left_ptr", "watch", "xterm"};
    for (const bool existing : {false, true}) {
        Scratch scratch;
        const fs::path icons = existing ? ourThemeWithArrow(scratch.path()) : scratch / "icons";
        const auto before = snapshot(scratch.path());
        EXPECT_EQ(outcomeText(installSetIntoTheme(rolesDrawn(roles), request(icons, ""), ops)),
                  "failed: Не удалось сохранить файл «" +
                      (icons / "curedit" / "index.theme").string() + "»: ошибка ввода-вывода")
            << (existing ? "existing" : "new");
        // The cursor files were written by then but had no names in the theme yet; they must be
        // cleared away as well.
        EXPECT_EQ(snapshot(scratch.path()), before) << (existing ? "existing" : "new");
    }
}

TEST(InstallSetIntoTheme, RefusesAnEmptySetAndABadNameBeforeCreatingAnything) {
    Scratch scratch;
    // An empty set is refused and not taken as a request for a theme with an index and no cursors.
    EXPECT_EQ(outcomeText(installSetIntoTheme(CursorSet(), request(scratch / "icons", ""))),
              "failed: В наборе нет ни одного курсора: тема не установлена.");
    EXPECT_EQ(outcomeText(installSetIntoTheme(everyRole(0), request(scratch / "icons", "", "a/b"))),
              "failed: " + themeNameProblem("a/b").shown());
    EXPECT_TRUE(snapshot(scratch.path()).empty());
}

TEST(InheritedTheme, IsTheThemeInUseUnlessThatIsThisOneOrUnusable) {
    EXPECT_EQ(inheritedTheme("Breeze_Snow", "curedit"), "Breeze_Snow");
    // A name in use may hold a space, although the same name would be refused for a theme to
    // install.
    EXPECT_EQ(inheritedTheme("DMZ White", "curedit"), "DMZ White");
    // A theme must not inherit itself, so the fallback is used.
    EXPECT_EQ(inheritedTheme("curedit", "curedit"), "Adwaita");
    EXPECT_EQ(inheritedTheme("", "curedit"), "Adwaita");
    // The name goes into the Inherits line of index.theme, where a comma would make it two themes
    // and a line break would add a line of its own, here the very one that marks a theme as ours.
    for (const char* unusable : {"a/b", "a,b", "a\nX-Curedit=true", ".hidden"})
        EXPECT_EQ(inheritedTheme(unusable, "curedit"), "Adwaita") << unusable;
}

TEST(ThemeSources, ParseWhatGsettingsAndIndexThemeSay) {
    // gsettings prints the value in quotes, single or double, with a line break after it.
    EXPECT_EQ(themeFromGsettings("'Adwaita'\n"), "Adwaita");
    EXPECT_EQ(themeFromGsettings("\"Bibata-Modern\"\n"), "Bibata-Modern");
    EXPECT_EQ(themeFromGsettings(""), "");
    // Windows line ends and spaces around the equals sign are accepted, and only the first theme
    // of the list is taken.
    EXPECT_EQ(
        themeFromIndexTheme("[Icon Theme]\r\nName=Default\r\nInherits = Breeze , Adwaita\r\n"),
        "Breeze");
    EXPECT_EQ(themeFromIndexTheme("[Icon Theme]\nName=x\n"), "");
}

// Runs cursorThemeInUse with XCURSOR_THEME set to variable (unset when empty) and PATH
// holding only a gsettings that prints gnome (none when empty), in a child so that the
// tests' own environment stays as it was.
std::string themeInUse(const Scratch& scratch, const std::string& variable,
                       const std::string& gnome) {
    const fs::path bin = scratch / "bin";
    fs::create_directories(bin);
    // An earlier call may have left its script here, and an empty gnome must mean that no
    // gsettings is found.
    fs::remove(bin / "gsettings");
    if (!gnome.empty()) {
        // Answers only the exact question for the cursor theme, quoted as the real program does.
        // Other arguments print nothing and end with an error status. The interpreter has a full
        // path, so the script runs although PATH holds only this folder.
        writeText(bin / "gsettings",
                  "#!/bin/sh\n[ \"$*\" = 'get org.gnome.desktop.interface "
                  "cursor-theme' ] && echo \"'" +
                      gnome + "'\"\n");
        fs::permissions(bin / "gsettings", fs::perms::owner_all);
    }
    // value_or turns a child that gave no text into words that match no expected theme.
    return runInChild([] { return true; },
                      [&] {
                          variable.empty() ? ::unsetenv("XCURSOR_THEME")
                                           : ::setenv("XCURSOR_THEME", variable.c_str(), 1);
                          ::setenv("PATH", bin.c_str(), 1);
                          return cursorThemeInUse(scratch / "icons");
                      })
        .value_or("child failed");
}

// Each step takes away the source that answered before, so the next one in order must speak: the
// variable, then gsettings, then the index of the default theme, and at last nothing, which gives
// an empty name.
TEST(CursorThemeInUse, TheVariableThenGnomeThenTheDefaultTheme) {
    Scratch scratch;
    fs::create_directories(scratch / "icons" / "default");
    writeText(scratch / "icons" / "default" / "index.theme", "[Icon Theme]\nInherits=DMZ-White\n");
    EXPECT_EQ(themeInUse(scratch, "Variable", "Gnome"), "Variable");
    EXPECT_EQ(themeInUse(scratch, "", "Gnome"), "Gnome");
    EXPECT_EQ(themeInUse(scratch, "", ""), "DMZ-White");
    fs::remove(scratch / "icons" / "default" / "index.theme");
    EXPECT_EQ(themeInUse(scratch, "", ""), "");
}

TEST(ThemeSelectionHowTo, GivesTheCommandOfEachDesktopWithTheName) {
    // The commands are looked for with the name filled in, so a text that still held a placeholder
    // would fail.
    const std::string text = themeSelectionHowTo("my-cursors").shown();
    for (const char* command : {"gsettings set org.gnome.desktop.interface cursor-theme my-cursors",
                                "plasma-apply-cursortheme my-cursors", "XCURSOR_THEME=my-cursors"})
        EXPECT_NE(text.find(command), std::string::npos) << command;
}

}  // namespace
}  // namespace curedit
