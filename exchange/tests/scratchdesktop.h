#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cursorfile/tests/testsupport.h"
#include "exchange/desktop.h"
#include "exchange/process.h"

extern char** environ;

// The desktops' real programs against a scratch home of their own: every test process runs
// under dbus-run-session (a session bus of its own, with dconf and xfconfd started on it) with
// HOME and the XDG folders in a temporary folder, so nothing touches the real home.
namespace curedit::testing {

inline constexpr const char* kScratchHomeVariable = "CUREDIT_TEST_SCRATCH_HOME";

inline fs::path scratchHome() {
    const char* home = std::getenv(kScratchHomeVariable);
    return home ? fs::path(home) : fs::path();
}

// The program on this machine's PATH, or empty.
inline fs::path installedProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    return findProgram(name, path ? path : "/usr/bin:/bin");
}

inline void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    writeBytes(path, {text.begin(), text.end()});
}

// A program's stdout, as a check independent of the code under test.
inline std::string ask(const std::vector<std::string>& arguments) {
    const ProgramRun run = runProgram(arguments);
    EXPECT_TRUE(run.succeeded()) << arguments.front() << ": " << run.errors;
    return run.output;
}

// main(): runs the tests in a scratch session, or, inside one (or when only listing them),
// runs them. Without dbus-run-session the tests run in the scratch home without a bus, and
// those that need one skip.
inline int runTestsInScratchSession(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv(kScratchHomeVariable) || GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    std::string pattern = (fs::temp_directory_path() / "curedit-desktop-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 2;
    const fs::path home = pattern;
    for (const char* folder : {".config", ".local/state", ".local/share", ".cache", "runtime"})
        fs::create_directories(home / folder);
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    ::setenv("GSETTINGS_BACKEND", "dconf", 1);
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XCURSOR_PATH", "XCURSOR_THEME",
                                 "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP"})
        ::unsetenv(variable);
    ::setenv(kScratchHomeVariable, home.c_str(), 1);

    int result = 0;
    const fs::path session = installedProgram("dbus-run-session");
    if (session.empty()) {
        result = RUN_ALL_TESTS();
    } else {
        std::vector<std::string> command = {session.string(), "--"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        for (std::string& part : command) pointers.push_back(part.data());
        pointers.push_back(nullptr);
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0 ||
            ::waitpid(child, &status, 0) != child)
            result = 2;
        else
            result = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
    }
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return result;
}

// A place for one test inside the scratch home, with its own cursor theme folder and its own
// folder of programs, so that each test chooses which desktops it finds.
class ScratchDesktop : public ::testing::Test {
  public:
    const fs::path& home() const { return home_; }
    const fs::path& own() const { return own_; }  // the test's own folder
    const DesktopPlaces& places() const { return places_; }

  protected:
    void SetUp() override {
        home_ = scratchHome();
        ASSERT_FALSE(home_.empty()) << "the tests run only in a scratch home";
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        own_ = home_ / "tests" / name;
        fs::remove_all(own_);
        fs::create_directories(own_ / "bin");
        fs::create_directories(own_ / "icons");
        // What an earlier test in this process left.
        fs::remove_all(home_ / ".icons");
        fs::remove_all(home_ / ".local/state/curedit");
        fs::remove(home_ / ".config/kcminputrc");
        places_.home = home_;
        places_.configHome = home_ / ".config";
        places_.stateHome = home_ / ".local/state";
        places_.cursorFolders = {own_ / "icons"};
        places_.programPath = (own_ / "bin").string();
        resetDesktops();
    }
    void TearDown() override {
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGKILL);
            ::waitpid(xvfb_, nullptr, 0);
        }
    }

    // The desktops' settings as a new user has them, after an earlier test in this process.
    static void resetDesktops() {
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
        if (const fs::path gsettings = installedProgram("gsettings"); !gsettings.empty())
            for (const char* schema :
                 {"org.gnome.desktop.interface", "org.cinnamon.desktop.interface",
                  "org.mate.peripherals-mouse"})
                runProgram({gsettings, "reset", schema, "cursor-theme"});
        if (const fs::path xfconf = installedProgram("xfconf-query"); !xfconf.empty())
            runProgram({xfconf, "-c", "xsettings", "-p", "/Gtk/CursorThemeName", "-r"});
    }

    // Makes the real program found by the code under test; false when it is not installed.
    bool offer(const std::string& name) {
        const fs::path real = installedProgram(name);
        if (real.empty()) return false;
        fs::create_symlink(real, own_ / "bin" / name);
        return true;
    }
    // A stand-in for a program: a script that does what body says.
    void offerScript(const std::string& name, const std::string& body) {
        const fs::path script = own_ / "bin" / name;
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    bool sessionBus() const { return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr; }

    // An installed theme of that name in the test's cursor folder.
    void installTheme(const std::string& name) {
        fs::create_directories(own_ / "icons" / name / "cursors");
    }

    // Starts an X server of the test's own; false when Xvfb is not installed or does not
    // start.
    bool startX() {
        const fs::path xvfb = installedProgram("Xvfb");
        if (xvfb.empty()) return false;
        int fds[2];
        if (::pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        // Without -noreset the server forgets its resources whenever its last client leaves.
        std::vector<std::string> command = {xvfb.string(), "-displayfd", fd,
                                            "-noreset",    "-nolisten",  "tcp",
                                            "-screen",     "0",          "64x64x24"};
        std::vector<char*> pointers;
        for (std::string& part : command) pointers.push_back(part.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int spawned =
            posix_spawn(&xvfb_, pointers[0], &actions, nullptr, pointers.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (spawned == 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (spawned != 0) xvfb_ = 0;
        if (number.empty()) return false;
        places_.display = ":" + number;
        return true;
    }

    fs::path home_, own_;
    DesktopPlaces places_;
    pid_t xvfb_ = 0;
};

}  // namespace curedit::testing
