// The program run as a shell runs it, against paths an attacker or an accident leaves: special
// files as OUT, links inside a theme, a forced install into a theme of links, no home, a name
// taken by a folder, an install killed part-way. Each checks what must have survived.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/roles.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"
#include "cursorfile/tests/testsupport.h"
#include "cursorfile/xcursorwriter.h"

// Last: Xlib, which it includes, defines macros named like our own types.
#include <X11/Xcursor/Xcursor.h>
#undef Status
#undef Bool
#undef None

namespace curedit {
namespace {

namespace fs = std::filesystem;
using testing::runInChild;
using testing::TempDir;

// Launches the built program in a child process with a controlled environment, then judges it by
// exit status, stderr text and what is left on disk. run() calls start(), waits and collects the
// result; the kill tests call start() themselves, so that they can stop the child part-way, and
// then pass the same Launch to run(). Two views decide what survived: entries() takes a snapshot
// of a folder without following links, and lookUp() asks libXcursor what each cursor name loads.
// lookedUpDrawing() gives the reference strings that lookUp() results are compared with. Each test
// builds its state in temporary folders of its own.
struct Outcome {
    int status = -1;  // -1: did not end within 10 s, or by a signal
    std::string err;
};

// Filled by position in the tests, as in Launch{arguments, environment, folder, user}, so the
// order of the fields is part of its use: a new field belongs at the end.
struct Launch {
    std::vector<std::string> arguments;
    std::map<std::string, std::optional<std::string>> environment;  // nullopt: unset
    fs::path folder;                                                // the current folder
    uid_t user = 0;                                                 // 0: as the test runs
    fs::path program = CUREDIT_EXECUTABLE;
};

// Forks and returns the child's pid to the parent, which must reap it; the child never returns
// from here, it either becomes the program or leaves by _exit. The codes 120 (folder), 121 (user)
// and 127 (exec) tell a failed set-up from the statuses the tests expect. errFd stays the caller's
// to close.
pid_t start(const Launch& launch, int errFd) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::dup2(errFd, STDERR_FILENO);
    // One descriptor serves both stdin and stdout, hence O_RDWR. Input ends at once, so nothing
    // can wait for a terminal, and stdout is dropped because no test here looks at it.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    // The desktop the tests run on must not leak in: with no display and no chosen cursor theme,
    // the outcome depends on the arguments and the files alone.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XCURSOR_THEME"}) ::unsetenv(name);
    // The program's own Russian, whatever the locale or the choice kept where the tests run.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
    ::setenv("LANG", "C", 1);
    ::setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
    // Applied after the defaults above, so that a launch can override any of them. A value sets
    // the variable and nullopt removes it, which differs from setting it to an empty string.
    for (const auto& [name, value] : launch.environment)
        value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    // Done before the change of user, so the folder is entered with the rights of the test
    // process.
    if (!launch.folder.empty() && ::chdir(launch.folder.c_str()) != 0) ::_exit(120);
    // The order matters: groups, then gid, then uid. Once setuid() has given up root, the process
    // may no longer change its groups. The same number serves as uid and gid.
    if (launch.user != 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(launch.user) != 0 || ::setuid(launch.user) != 0))
        ::_exit(121);
    // execv() takes pointers to non-const char but does not write through them. The strings belong
    // to launch, which the child has in its own copy of memory until the exec.
    std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
    for (const std::string& argument : launch.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv() finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv(launch.program.c_str(), argv.data());
    ::_exit(127);
}

// Runs the launch to its end and returns its status and stderr. The parent closes its own write
// end straight after the fork, because read() reports the end of the pipe only when no write end
// is left open.
Outcome run(const Launch& launch) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = start(launch, fds[1]);
    ::close(fds[1]);
    Outcome result;
    // Stderr is short; the pipe holds it all until the end.
    const std::optional<int> ended = testing::waitOrKill(child, std::chrono::seconds(10));
    // No status within the time limit: the default Outcome goes back, with status -1 and no text,
    // so a hang fails every check for a real exit code.
    if (!ended) {
        ::close(fds[0]);
        return {};
    }
    const int status = *ended;
    char buffer[4096];
    // Whatever the child wrote is still in the pipe after its end. The loop stops at 0, the end of
    // the data, or at -1, an error.
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        result.err.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    // A death by signal becomes -1 and not some exit code, so a crash cannot pass for the orderly
    // refusal with status 1 that several tests expect.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

Outcome run(std::vector<std::string> arguments, const fs::path& home = {}) {
    Launch launch{std::move(arguments), {}, {}, 0};
    // Without a home the child keeps the HOME of the test process, so a caller that installs
    // anything must give one.
    if (!home.empty()) launch.environment["HOME"] = home.string();
    return run(launch);
}

std::string fixture(const char* name) { return testing::fixture(name).string(); }
// Tests that need an earlier state install kOtherDrawing first and kDrawing afterwards, so the
// drawing a name gives tells which of the two installs it came from.
const std::string kDrawing = fixture("valid/other_tool.cur");
const std::string kOtherDrawing = fixture("valid/white_bottom_left.cur");

std::string text(const fs::path& path) {
    const auto bytes = testing::readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// lstat() looks at the entry itself, so a link answers S_IFLNK whatever it leads to. 0 means the
// path could not be examined; no file type has that value.
mode_t kindOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Every entry under folder: a file's bytes, a link's target, or its kind; never followed.
std::map<std::string, std::string> entries(const fs::path& folder) {
    std::map<std::string, std::string> found;
    // By default this iterator does not descend into folders reached through links, so a link out
    // of the tree, or back into it, adds only its own entry.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Keys are relative, such as "cursors/arrow" for a theme folder, which lets a test name an
        // entry without the temporary path.
        const std::string name = entry.path().lexically_relative(folder).string();
        const mode_t kind = kindOf(entry.path());
        // The kind is settled before anything is opened: only regular files are read, since
        // opening a pipe that nobody writes to would block the test.
        found[name] = kind == S_IFLNK   ? "link:" + fs::read_symlink(entry.path()).string()
                      : kind == S_IFREG ? "file:" + text(entry.path())
                      : kind == S_IFDIR ? "dir"
                                        : "special";
    }
    return found;
}

// ---- Special files as OUT --------------------------------------------------------------

struct SpecialTarget {
    // Serves as the first half of the test's name and as its printed form, so it must be unique
    // and made of letters, digits and underscores.
    const char* row;
    // Makes the target in dir; returns the path given as OUT and the path that must stay special.
    std::function<std::pair<fs::path, fs::path>(const fs::path& dir)> make;
};
// GoogleTest finds this by argument-dependent lookup and shows the row's name in failure messages
// in place of the raw bytes of the struct.
void PrintTo(const SpecialTarget& target, std::ostream* out) { *out << target.row; }

// As root a device made in dir with the numbers of the real one, so that a writer that
// replaced it would harm nothing outside; otherwise the real one, which only root could replace.
fs::path device(const fs::path& dir, const char* name, unsigned minor) {
    const fs::path made = dir / name;
    // Even root may be denied mknod(), in a container for example; the real device is then used as
    // it is for other users. For "null" and 3 the node made is character device (1, 3).
    if (::geteuid() == 0 && ::mknod(made.c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0)
        return made;
    return fs::path("/dev") / name;
}

// Five targets by three formats give fifteen tests, so the refusal is checked for every output
// format and not just for one writer.
class SpecialOut : public ::testing::TestWithParam<std::tuple<SpecialTarget, const char*>> {};

TEST_P(SpecialOut, IsRefusedAndStaysSpecial) {
    const auto& [target, format] = GetParam();
    TempDir dir;
    // The two paths differ only in the link rows, where out is the link and special is what it
    // leads to. Both have to survive: special is checked by its kind, the link by the snapshot of
    // the folder.
    const auto [out, special] = target.make(dir.path());
    const mode_t kind = kindOf(special);
    // Guards the set-up: had the pipe or the device not been made, the kind would be 0 and the
    // later comparison would prove nothing.
    ASSERT_NE(kind, 0u);
    const auto before = entries(dir.path());

    const Outcome result = run({"convert", kDrawing, out.string(), "--to", format});

    EXPECT_EQ(result.status, 1) << result.err;
    // The message must name the path as the user typed it, so in the link rows it is the link and
    // not its target. The text is Russian because start() sets LANG to C.
    EXPECT_NE(result.err.find("«" + out.string() + "»: это не обычный файл"), std::string::npos)
        << result.err;
    EXPECT_EQ(kindOf(special), kind);
    // Equal snapshots also rule out a temporary file left beside the target.
    EXPECT_EQ(entries(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Convert, SpecialOut,
                         ::testing::
                             Combine(::testing::Values(SpecialTarget{"fifo",
                                                                     [](const fs::path& d) {
                                                                         ::mkfifo(
                                                                             (d / "fifo").c_str(),
                                                                             0600);
                                                                         return std::pair{
                                                                             d / "fifo",
                                                                             d / "fifo"};
                                                                     }},
                                                       SpecialTarget{"link_to_a_fifo",
                                                                     [](const fs::path& d) {
                                                                         ::mkfifo(
                                                                             (d / "fifo").c_str(),
                                                                             0600);
                                                                         // A relative target is resolved from the folder of
                                                                         // the link, so this leads to the pipe made just
                                                                         // above in d.
                                                                         fs::create_symlink(
                                                                             "fifo", d / "out");
                                                                         return std::pair{
                                                                             d / "out", d / "fifo"};
                                                                     }},
                                                       SpecialTarget{"dev_null",
                                                                     [](const fs::path& d) {
                                                                         const fs::path null =
                                                                             device(d, "null", 3);
                                                                         return std::pair{null,
                                                                                          null};
                                                                     }},
                                                       SpecialTarget{"dev_full",
                                                                     [](const fs::path& d) {
                                                                         // Writes to this device fail with "no space left",
                                                                         // while null accepts them all. The same refusal is
                                                                         // expected for both, so it cannot hang on how a
                                                                         // write turns out.
                                                                         const fs::path full =
                                                                             device(d, "full", 7);
                                                                         return std::pair{full,
                                                                                          full};
                                                                     }},
                                                       SpecialTarget{
                                                           "link_to_a_device",
                                                           [](const fs::path& d) {
                                                               const fs::path null =
                                                                   device(d, "null", 3);
                                                               fs::create_symlink(null, d / "out");
                                                               return std::pair{d / "out", null};
                                                           }}),
                                     ::testing::Values("cur", "png", "xcursor")),
                         [](const auto& info) {
                             // Gives names such as "fifo_cur" or "link_to_a_device_xcursor".
                             return std::string(std::get<0>(info.param).row) + "_" +
                                    std::get<1>(info.param);
                         });

// ---- The theme installer ------------------------------------------------------------------

// What libXcursor gives for a name in the theme at size 32, in a child (it reads
// XCURSOR_PATH once): the hotspot and pixels, or "missing".
std::map<std::string, std::string> lookUp(const fs::path& icons, const std::string& theme,
                                          const std::vector<std::string>& names) {
    // XCURSOR_PATH is set to the given icons folder alone, so a theme installed on the machine
    // cannot supply a name that is missing here. The answers come back from the child as one
    // string, a "name=seen" line for each name, which is split again below.
    const auto out = runInChild(
        [] { return true; },
        [&] {
            ::setenv("XCURSOR_PATH", icons.c_str(), 1);
            std::string lines;
            for (const std::string& name : names) {
                XcursorImage* image = XcursorLibraryLoadImage(name.c_str(), theme.c_str(), 32);
                std::string seen = "missing";
                if (image) {
                    // The hotspot goes in front of the pixels, so drawings that differ only in
                    // their hotspot still compare unequal. For left_ptr of adwaitaLike() the
                    // string starts "3,3:4278190080 ", the number being 0xFF000000, and that pixel
                    // comes 1024 times.
                    seen = std::to_string(image->xhot) + "," + std::to_string(image->yhot) + ":";
                    for (std::size_t i = 0; i < image->width * image->height; ++i)
                        seen += std::to_string(image->pixels[i]) + " ";
                    // The loaded image belongs to the caller and has to be released with
                    // libXcursor's own function.
                    XcursorImageDestroy(image);
                }
                lines += name + "=" + seen + "\n";
            }
            return lines;
        });
    std::map<std::string, std::string> found;
    if (!out) return found;
    // Each line ends in a newline, so find() succeeds on every pass. For "left_ptr=missing\n" end
    // is 16, the name is what precedes the first '=', and start becomes 17, the size of the text,
    // which ends the loop.
    for (std::size_t start = 0; start < out->size();) {
        const std::size_t end = out->find('\n', start);
        const std::string line = out->substr(start, end - start);
        found[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        start = end + 1;
    }
    return found;
}

// What libXcursor gives for the drawing of a cursor file installed alone, for comparison.
std::string lookedUpDrawing(const std::string& input) {
    TempDir home;
    // "?" equals neither a loaded drawing nor "missing", so a reference that could not be made
    // cannot match a cursor that failed to load.
    if (run({"install-theme", input, "Probe", "left_ptr"}, home.path()).status != 0) return "?";
    // The reference goes through the same install and the same lookup as the result it is compared
    // with, so any conversion or choice of size on the way affects both sides alike.
    return lookUp(home.path() / ".icons", "Probe", {"left_ptr"})["left_ptr"];
}

// An Xcursor file written by libXcursor itself: one 32 x 32 image of one colour.
void xcursorFile(const fs::path& path, std::uint32_t colour, int hot) {
    // The argument is only the room for images; nimage starts at 0 and is raised when the image is
    // stored. From then on the set owns the image, and destroying the set frees both.
    XcursorImages* images = XcursorImagesCreate(1);
    XcursorImage* image = XcursorImageCreate(32, 32);
    // The nominal size by which libXcursor chooses among images. It equals the 32 that lookUp()
    // asks for.
    image->size = 32;
    image->xhot = static_cast<XcursorDim>(hot);
    image->yhot = static_cast<XcursorDim>(hot);
    std::fill(image->pixels, image->pixels + 32 * 32, colour);
    images->images[images->nimage++] = image;
    // ASSERT_TRUE leaves the function by a plain return, which is why this helper returns void.
    ASSERT_TRUE(XcursorFilenameSaveImages(path.c_str(), images));
    XcursorImagesDestroy(images);
}

// A theme another program made, with its names as links the way Adwaita has them: the
// drawing under one name, the other names links to it or to each other.
fs::path adwaitaLike(const fs::path& home) {
    const fs::path cursors = home / ".icons" / "AdwCopy" / "cursors";
    fs::create_directories(cursors);
    // Only the section header: nothing here marks the theme as the program's own, and the refusal
    // without --force in the next test rests on that.
    testing::writeBytes(home / ".icons" / "AdwCopy" / "index.theme",
                        {'[', 'I', 'c', 'o', 'n', ' ', 'T', 'h', 'e', 'm', 'e', ']', '\n'});
    // The hotspots 1, 2 and 3 keep the drawings apart. all-scroll and left_ptr share a colour, so
    // without them a name that led to the wrong one of these two would go unnoticed.
    xcursorFile(cursors / "all-scroll", 0xFF000000, 1);
    xcursorFile(cursors / "crosshair", 0xFFFFFFFF, 2);
    xcursorFile(cursors / "left_ptr", 0xFF000000, 3);
    // Some links form chains: size_all leads to fleur and on to all-scroll, grabbing to move and
    // on to all-scroll, tcross to cross and on to crosshair. Replacing a name in the middle
    // therefore changes what other, untouched names give.
    for (const auto& [link, target] :
         std::vector<std::pair<const char*, const char*>>{{"fleur", "all-scroll"},
                                                          {"move", "all-scroll"},
                                                          {"size_all", "fleur"},
                                                          {"grabbing", "move"},
                                                          {"cross", "crosshair"},
                                                          {"tcross", "cross"},
                                                          {"default", "left_ptr"},
                                                          {"arrow", "left_ptr"}})
        fs::create_symlink(target, cursors / link);
    return cursors;
}

// The three files and eight links of adwaitaLike(). A name added there belongs here too, or its
// loading goes unchecked.
const std::vector<std::string> kAdwaitaNames{"all-scroll", "fleur",   "move",      "size_all",
                                             "grabbing",   "cross",   "crosshair", "tcross",
                                             "left_ptr",   "default", "arrow"};

// Installs one role into a theme in which the role's main name was itself a link. First comes the
// refusal without --force, with nothing changed, then the forced install. It is checked twice, by
// the entries on disk and by what libXcursor loads.
TEST(ForcedInstall, ReplacesTheRolesNamesOnlyAndEveryNameStillLoads) {
    TempDir home;
    const fs::path cursors = adwaitaLike(home.path());
    const fs::path icons = home.path() / ".icons";
    const auto loadedBefore = lookUp(icons, "AdwCopy", kAdwaitaNames);
    for (const auto& [name, seen] : loadedBefore) ASSERT_NE(seen, "missing") << name;
    const auto before = entries(cursors);

    EXPECT_EQ(run({"install-theme", kDrawing, "AdwCopy", "fleur"}, home.path()).status, 1)
        << "not ours without --force";
    EXPECT_EQ(entries(cursors), before);
    const Outcome forced =
        run({"install-theme", kDrawing, "AdwCopy", "fleur", "--force"}, home.path());
    ASSERT_EQ(forced.status, 0) << forced.err;

    // The names the fleur role owns. Before the install all-scroll was the file and the other two
    // were links to it; afterwards fleur is the file and the links run the other way.
    const std::set<std::string> roleNames{"fleur", "move", "all-scroll"};
    // Not const, because operator[] is used on it: a name that has vanished reads as an empty
    // string and fails its comparison.
    auto after = entries(cursors);
    EXPECT_EQ(after["move"], "link:fleur");
    EXPECT_EQ(after["all-scroll"], "link:fleur");
    // rfind() with position 0 tests for a prefix: "file:" comes from entries(), and "Xcur" is how
    // an Xcursor file begins.
    EXPECT_EQ(after["fleur"].rfind("file:Xcur", 0), 0u);
    for (const auto& [name, entry] : before)
        if (!roleNames.contains(name)) {
            EXPECT_EQ(after[name], entry) << name << " was touched";
        }
    // With every old name accounted for above, an equal count means that no extra entry, such as a
    // backup or a temporary file, was left behind.
    EXPECT_EQ(after.size(), before.size());

    const std::string drawing = lookedUpDrawing(kDrawing);
    const auto loadedAfter = lookUp(icons, "AdwCopy", kAdwaitaNames);
    // Links that were not rewritten still follow the change: grabbing leads to move, which now
    // leads to fleur, the new file. cross, left_ptr and the rest must load exactly what they did
    // before.
    for (const std::string& name : kAdwaitaNames) {
        // The names that led to the role's names now give the new drawing.
        const bool led = roleNames.contains(name) || name == "size_all" || name == "grabbing";
        EXPECT_EQ(loadedAfter.at(name), led ? drawing : loadedBefore.at(name)) << name;
    }
}

// The theme is made by the program itself, so no --force is needed. A name of the role to be
// installed is then turned into a link to a file outside the theme; the install has to put its own
// entry in place of the link and leave the file alone.
TEST(InstallIntoOurTheme, ReplacesALinkInsideAndNeverWritesThroughIt) {
    TempDir home;
    ASSERT_EQ(run({"install-theme", kOtherDrawing, "Mine", "left_ptr"}, home.path()).status, 0);
    const fs::path theme = home.path() / ".icons" / "Mine";
    testing::writeBytes(home.path() / "outside", {'m', 'i', 'n', 'e'});
    // Three steps up from cursors is the home folder, so this link leads to the file written
    // above. Opening xterm for writing would overwrite "mine".
    fs::create_symlink("../../../outside", theme / "cursors" / "xterm");
    fs::create_symlink("../../outside", theme / "cursors" / "text");

    const Outcome result = run({"install-theme", kDrawing, "Mine", "xterm"}, home.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(text(home.path() / "outside"), "mine");
    EXPECT_EQ(kindOf(theme / "cursors" / "xterm"), static_cast<mode_t>(S_IFREG));
    // text is another name of the xterm role, so after the install it must be a link to the role's
    // file and no longer the one planted here.
    EXPECT_EQ(fs::read_symlink(theme / "cursors" / "text"), "xterm");
    EXPECT_EQ(lookUp(home.path() / ".icons", "Mine", {"text"})["text"], lookedUpDrawing(kDrawing));
}

TEST(InstallIntoOurTheme, AnIndexThemeThatIsALinkIsNeverWrittenThrough) {
    TempDir home;
    ASSERT_EQ(run({"install-theme", kOtherDrawing, "Mine", "left_ptr"}, home.path()).status, 0);
    const fs::path theme = home.path() / ".icons" / "Mine";
    // The outside file carries the X-Curedit=true mark. If the link were followed, the theme would
    // count as the program's own and the install without --force would succeed; status 1 shows
    // that it was not.
    const std::string outside = "[Icon Theme]\nX-Curedit=true\n";
    testing::writeBytes(home.path() / "outside", {outside.begin(), outside.end()});
    fs::remove(theme / "index.theme");
    fs::create_symlink("../../outside", theme / "index.theme");

    // Not read through either: the theme is not recognised as ours.
    EXPECT_EQ(run({"install-theme", kDrawing, "Mine", "xterm"}, home.path()).status, 1);
    const Outcome forced =
        run({"install-theme", kDrawing, "Mine", "xterm", "--force"}, home.path());
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(text(home.path() / "outside"), outside);
    // Unlike a link under a cursor name, this one is left in place: the forced install succeeds
    // without replacing or rewriting index.theme.
    EXPECT_EQ(kindOf(theme / "index.theme"), static_cast<mode_t>(S_IFLNK));
}

TEST(InstallWithoutAHome, IsRefusedAndCreatesNothing) {
    constexpr uid_t kStranger = 54321;
    // start() can change to another user only as root.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run as a user without a passwd entry";
    if (::getpwuid(kStranger)) GTEST_SKIP() << "uid " << kStranger << " has a passwd entry";
    TempDir dir;
    // The checkout may lie where no other user can enter: the stranger runs a copy.
    for (fs::path above = dir.path().parent_path(); above != above.parent_path();
         above = above.parent_path())
        if ((fs::status(above).permissions() & fs::perms::others_exec) == fs::perms::none)
            GTEST_SKIP() << "uid " << kStranger << " cannot enter " << above
                         << ", where the temporary folders are";
    // The stranger may write here, so an unchanged folder at the end comes from the refusal and
    // not from a lack of rights.
    fs::permissions(dir.path(), fs::perms::all);
    fs::copy_file(kDrawing, dir / "in.cur");
    fs::permissions(dir / "in.cur", fs::perms::all);
    // copy_file() carries the permission bits over, so the copy can still be executed.
    fs::copy_file(CUREDIT_EXECUTABLE, dir / "curedit");
    const auto before = entries(dir.path());
    // Both usual sources of a home are gone, the HOME variable and the passwd entry. "in.cur" is
    // found because the child's current folder is dir.
    const Outcome result = run(Launch{{"install-theme", "in.cur", "Mine", "left_ptr"},
                                      {{"HOME", std::nullopt}},
                                      dir.path(),
                                      kStranger,
                                      dir / "curedit"});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("Не найдена домашняя папка"), std::string::npos) << result.err;
    EXPECT_EQ(entries(dir.path()), before);
}

TEST(FailedInstall, LeavesTheThemeExactlyAsItWas) {
    TempDir home;
    ASSERT_EQ(run({"install-theme", kOtherDrawing, "Mine", "left_ptr"}, home.path()).status, 0);
    const fs::path theme = home.path() / ".icons" / "Mine";
    fs::remove(theme / "cursors" / "arrow");
    // arrow is one of the names of the left_ptr role. A folder with something in it cannot be
    // replaced by renaming a file or a link over it, so the install meets an obstacle at one name
    // while the role's others could be written.
    fs::create_directories(theme / "cursors" / "arrow" / "inside");
    const auto before = entries(theme);

    const Outcome result = run({"install-theme", kDrawing, "Mine", "left_ptr"}, home.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("«" + (theme / "cursors" / "arrow").string() + "»: это каталог"),
              std::string::npos)
        << result.err;
    // Compares the whole theme, contents included: left_ptr must still hold the old drawing, not
    // the new one with only arrow missing.
    EXPECT_EQ(entries(theme), before);
}

// Temporary names anywhere under folder.
std::vector<std::string> temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code none;
    // With an error_code a folder that is missing or cannot be opened gives an empty list and no
    // exception.
    for (const auto& entry : fs::recursive_directory_iterator(folder, none))
        if (isTemporaryName(entry.path().filename().string()))
            found.push_back(entry.path().string());
    return found;
}

// The parameter tells whether the theme already exists, holding another role, when the killed
// install starts.
class KilledInstall : public ::testing::TestWithParam<bool> {};

// Into a new theme, or into one that holds another role: after a SIGKILL at any moment there
// is no theme or one with its index.theme, the other role is as it was, and the same install
// run again completes and leaves no temporary behind.
TEST_P(KilledInstall, LeavesNoThemeOrOneTheNextInstallCompletes) {
    const bool intoExisting = GetParam();
    // The references are made before the clock starts, so their own installs do not count towards
    // the time measured below.
    const std::string drawing = lookedUpDrawing(kDrawing);
    const std::string other = lookedUpDrawing(kOtherDrawing);
    const std::vector<std::string> install{"install-theme", kDrawing, "Fresh", "left_ptr"};
    // Kills spread over the time a whole install takes here, from before it starts writing to
    // after it is done.
    const auto started = std::chrono::steady_clock::now();
    {
        TempDir home;
        ASSERT_EQ(run(install, home.path()).status, 0);
    }
    const auto whole = std::chrono::steady_clock::now() - started;
    // Each step adds a twentieth of the measured time. If a whole install took 100 ms, the kills
    // would come after 0, 5, 10 and so on up to 120 ms, so the last four lie past its expected
    // end.
    for (int delay = 0; delay <= 24; ++delay) {
        TempDir home;
        if (intoExisting) {
            ASSERT_EQ(run({"install-theme", kOtherDrawing, "Fresh", "xterm"}, home.path()).status,
                      0);
        }
        const Launch launch{install, {{"HOME", home.path().string()}}, {}, 0};
        // Messages of the run to be killed are dropped. O_CLOEXEC closes this descriptor in the
        // program, but the copy dup2() makes as stderr does not inherit the flag and stays open.
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        const pid_t child = start(launch, null);
        ::close(null);
        // The kill has to come before waitpid(). A child that has already ended keeps its pid
        // until it is reaped, so the signal cannot reach an unrelated process.
        std::this_thread::sleep_for(whole * delay / 20);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const fs::path icons = home.path() / ".icons";
        // symlink_status() does not follow links, so anything at all under the theme's name counts
        // as present and must then have its index.theme. No theme at all is an accepted result.
        if (fs::exists(fs::symlink_status(icons / "Fresh"))) {
            EXPECT_TRUE(fs::exists(icons / "Fresh" / "index.theme")) << "killed after " << delay;
        }
        if (intoExisting) {
            // text is an alias in the xterm role installed beforehand, so this covers both the
            // link and the file it leads to.
            EXPECT_EQ(lookUp(icons, "Fresh", {"text"})["text"], other) << "killed after " << delay;
        }
        // The same launch as the killed one, now left to finish: what the kill left behind must
        // neither block it nor need --force.
        const Outcome again = run(launch);
        EXPECT_EQ(again.status, 0) << "killed after " << delay << ": " << again.err;
        EXPECT_EQ(temporaries(home.path()), std::vector<std::string>()) << delay;
        EXPECT_EQ(lookUp(icons, "Fresh", {"default"})["default"], drawing)
            << "killed after " << delay;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, KilledInstall, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "IntoATheme" : "IntoANewTheme");
});

// A set folder whose roles are all drawn from one cursor file.
fs::path setOf(const fs::path& folder, const std::string& drawing,
               const std::vector<std::string>& roles) {
    fs::create_directories(folder);
    // Each role becomes a file such as left_ptr.cur. copy_file() refuses an existing target with
    // an exception, so roles must not repeat and the folder must not already hold them.
    for (const std::string& role : roles) fs::copy_file(drawing, folder / (role + ".cur"));
    return folder;
}

// Every name desktops ask for of these roles.
std::vector<std::string> namesOf(const std::vector<std::string>& roles) {
    std::vector<std::string> names;
    for (const std::string& x11Name : roles) {
        names.push_back(x11Name);
        // The result is used without a check, so each name passed in has to be a role the program
        // knows.
        for (const std::string_view alias : findCursorRole(x11Name)->aliases)
            names.emplace_back(alias);
    }
    return names;
}

class KilledSetInstall : public ::testing::TestWithParam<bool> {};

// A whole set installed, killed at any moment: a new theme is not there or whole; in a theme
// that held the roles, every name still gives a whole drawing, the old or the new, and a
// role the set lacks is as it was. The same install run again completes.
TEST_P(KilledSetInstall, LeavesEveryNameWholeAndTheNextInstallCompletes) {
    // Differs from the single-role test in its unit: four roles with all their aliases change in
    // one install, so a kill can fall between two names as well as inside the writing of one.
    const bool intoExisting = GetParam();
    const std::string drawing = lookedUpDrawing(kDrawing);
    const std::string other = lookedUpDrawing(kOtherDrawing);
    const std::vector<std::string> roles{"left_ptr", "watch", "xterm", "hand2"};
    const std::vector<std::string> names = namesOf(roles);
    TempDir sets;
    const fs::path newSet = setOf(sets.path() / "new", kDrawing, roles);
    const fs::path oldSet = setOf(sets.path() / "old", kOtherDrawing, roles);
    // Only the old set has this role. It shows that installing a set leaves alone the roles it
    // does not contain.
    fs::copy_file(kOtherDrawing, oldSet / "crosshair.cur");
    const std::vector<std::string> install{"set", "install", newSet.string(), "Fresh"};
    const auto started = std::chrono::steady_clock::now();
    {
        TempDir home;
        ASSERT_EQ(run(install, home.path()).status, 0);
    }
    const auto whole = std::chrono::steady_clock::now() - started;
    for (int delay = 0; delay <= 24; ++delay) {
        TempDir home;
        if (intoExisting) {
            ASSERT_EQ(run({"set", "install", oldSet.string(), "Fresh"}, home.path()).status, 0);
        }
        const Launch launch{install, {{"HOME", home.path().string()}}, {}, 0};
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        const pid_t child = start(launch, null);
        ::close(null);
        std::this_thread::sleep_for(whole * delay / 20);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const fs::path icons = home.path() / ".icons";
        // Checked for both parameters: once the theme's folder is visible, it must have its
        // index.theme and every name must load.
        if (fs::exists(fs::symlink_status(icons / "Fresh"))) {
            EXPECT_TRUE(fs::exists(icons / "Fresh" / "index.theme")) << "killed after " << delay;
            for (const auto& [name, found] : lookUp(icons, "Fresh", names)) {
                // In an existing theme a mixture is accepted, some names old and some new, as long
                // as each gives one complete drawing. A new theme has no old drawings to show, so
                // there only the new one will do.
                if (intoExisting)
                    EXPECT_TRUE(found == drawing || found == other)
                        << name << " killed after " << delay;
                else
                    EXPECT_EQ(found, drawing) << name << " killed after " << delay;
            }
        }
        if (intoExisting) {
            // cross is an alias of the crosshair role, which only the old set brought, so its
            // drawing must be the old one after a kill at any moment.
            EXPECT_EQ(lookUp(icons, "Fresh", {"cross"})["cross"], other)
                << "killed after " << delay;
        }
        const Outcome again = run(launch);
        EXPECT_EQ(again.status, 0) << "killed after " << delay << ": " << again.err;
        EXPECT_EQ(temporaries(home.path()), std::vector<std::string>()) << delay;
        // After the completed run the mixture is no longer accepted: each name of the four roles
        // must give the new drawing.
        for (const auto& [name, found] : lookUp(icons, "Fresh", names))
            EXPECT_EQ(found, drawing) << name << " after a kill at " << delay;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, KilledSetInstall, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "IntoATheme" : "IntoANewTheme");
});

// Plants leftovers by hand in the three places where an install can leave them, so the clean-up is
// checked without depending on where a kill happens to fall.
TEST(KilledInstallLeftovers, GoWithTheNextInstall) {
    TempDir home;
    ASSERT_EQ(run({"install-theme", kDrawing, "Mine", "left_ptr"}, home.path()).status, 0);
    const fs::path theme = home.path() / ".icons" / "Mine";
    // What a kill leaves: a file half written in cursors, a prepared folder in the theme and a
    // whole theme prepared in the icons folder.
    testing::writeBytes(theme / "cursors" / ".curedit-77777-1-0.tmp",
                        std::vector<std::uint8_t>(57000, 'x'));
    fs::create_directories(theme / ".curedit-77777-2-1.tmp");
    testing::writeBytes(theme / ".curedit-77777-2-1.tmp" / "old-0", {'o'});
    fs::create_directories(home.path() / ".icons" / ".curedit-77777-3-2.tmp" / "cursors");
    // Proves that isTemporaryName() recognises the planted names; otherwise the empty list at the
    // end would say nothing. old-0 is not counted, as its own name is not a temporary one.
    ASSERT_EQ(temporaries(home.path()).size(), 3u);

    // One install goes into the existing theme and the next makes a new one in the same icons
    // folder. The leftovers are looked for only after both.
    ASSERT_EQ(run({"install-theme", kDrawing, "Mine", "xterm"}, home.path()).status, 0);
    ASSERT_EQ(run({"install-theme", kDrawing, "Other", "xterm"}, home.path()).status, 0);
    EXPECT_EQ(temporaries(home.path()), std::vector<std::string>());
}

}  // namespace
}  // namespace curedit
