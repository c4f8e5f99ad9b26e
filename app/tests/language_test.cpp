// The language of the built program as a shell runs it: English for an English locale, with
// no Cyrillic letter left; the same Russian bytes for C and for a Russian locale; the choice
// remembered in the editor's settings over the locale; and a settings file that is not one
// (a pipe, a folder, a huge file, junk, a loop of links) ignored without a wait.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cursorfile/tests/testsupport.h"

namespace {

namespace fs = std::filesystem;
using curedit::testing::TempDir;

struct Outcome {
    int status = -1;  // -1: did not end within 10 s, or ended by a signal
    std::string out;
    std::string err;
    bool operator==(const Outcome&) const = default;
};

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs program in folder with only the environment given (and PATH, and the sanitizers'
// settings when the tests run under them), no display; stdout and stderr go to files, so that
// no pipe can fill and stall it.
Outcome run(const char* program, const std::vector<std::string>& arguments,
            const std::map<std::string, std::string>& environment, const fs::path& folder) {
    const fs::path out = folder / ".out", err = folder / ".err";
    std::vector<std::string> settings{"PATH=/usr/bin:/bin"};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            settings.push_back(std::string(name) + "=" + value);
    for (const auto& [name, value] : environment) settings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (null < 0 || outFd < 0 || errFd < 0 || ::chdir(folder.c_str()) != 0) ::_exit(120);
        ::dup2(null, STDIN_FILENO);
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        ::execve(program, argv.data(), envp.data());
        ::_exit(127);
    }
    const std::optional<int> ended = curedit::testing::waitOrKill(child, std::chrono::seconds(10));
    if (!ended) return {};
    const int status = *ended;
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(out), contents(err)};
    fs::remove(out);
    fs::remove(err);
    return outcome;
}

// Whether text holds a Cyrillic letter (U+0400..U+04FF: UTF-8 lead bytes 0xD0..0xD3).
bool hasCyrillic(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0xD0 && static_cast<unsigned char>(c) <= 0xD3)
            return true;
    return false;
}

// A scratch home and config folder, and a working folder holding two drawings with different
// hotspots, written by the cursor fixtures' own script.
class Scratch {
  public:
    Scratch() {
        fs::create_directories(config());
        fs::create_directories(work());
        fs::copy_file(curedit::testing::fixture("valid/other_tool.cur"), work() / "a.cur");
        fs::copy_file(curedit::testing::fixture("valid/white_bottom_left.cur"), work() / "b.cur");
    }
    fs::path config() const { return dir_ / "config" / "curedit"; }
    fs::path settingsFile() const { return config() / "curedit.conf"; }
    fs::path work() const { return dir_ / "work"; }

    // The program run in the working folder with this scratch's home and config folder.
    Outcome run(const std::vector<std::string>& arguments,
                std::map<std::string, std::string> environment,
                const char* program = CUREDIT_EXECUTABLE) const {
        environment.emplace("HOME", (dir_ / "home").string());
        environment.emplace("XDG_CONFIG_HOME", (dir_ / "config").string());
        return ::run(program, arguments, environment, work());
    }

  private:
    TempDir dir_;
};

using Environment = std::map<std::string, std::string>;

// Locales that ask for Russian, or for none: what is said is the program's own Russian.
const std::vector<Environment> kRussianLocales{
    {{"LANG", "C"}},
    {{"LANG", "ru_RU.UTF-8"}},
    {},
    {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C.UTF-8"}},
    {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ru:en"}},
};
// Locales that ask for English.
const std::vector<Environment> kEnglishLocales{
    {{"LANG", "en_US.UTF-8"}},
    {{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "en_GB:ru"}},
    {{"LANG", "C"}, {"LC_MESSAGES", "en_GB.UTF-8"}},
};

struct CommandRow {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string russian;  // a fragment of today's Russian on stdout or stderr
    std::string named;    // what both languages must name
};

class SpokenCommand : public ::testing::TestWithParam<CommandRow> {};

TEST_P(SpokenCommand, IsEnglishWithoutCyrillicAndTheSameRussianForEveryOtherLocale) {
    const CommandRow& row = GetParam();
    const Scratch scratch;
    const Outcome russian = scratch.run(row.arguments, kRussianLocales.front());
    ASSERT_EQ(russian.status, row.status) << russian.err;
    EXPECT_NE((russian.out + russian.err).find(row.russian), std::string::npos) << russian.err;
    EXPECT_NE((russian.out + russian.err).find(row.named), std::string::npos) << russian.err;
    for (const Environment& locale : kRussianLocales)
        EXPECT_EQ(scratch.run(row.arguments, locale), russian) << locale.begin()->second;

    const Outcome english = scratch.run(row.arguments, kEnglishLocales.front());
    EXPECT_EQ(english.status, row.status);
    EXPECT_FALSE(hasCyrillic(english.out)) << english.out;
    EXPECT_FALSE(hasCyrillic(english.err)) << english.err;
    EXPECT_NE((english.out + english.err).find(row.named), std::string::npos) << english.err;
    for (const Environment& locale : kEnglishLocales)
        EXPECT_EQ(scratch.run(row.arguments, locale), english) << locale.begin()->second;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SpokenCommand,
    ::testing::Values(
        CommandRow{"Help", {"--help"}, 0, "Использование:", "curedit set install"},
        CommandRow{"UnknownOption", {"--bogus"}, 2, "неизвестный параметр «--bogus»", "--bogus"},
        CommandRow{
            "TooFewOperands", {"convert", "a.cur"}, 2, "convert: нужны ВХОД и ВЫХОД", "convert"},
        CommandRow{"OneOperandTooMany", {"a.cur", "b.cur"}, 2, "лишний аргумент «b.cur»", "b.cur"},
        CommandRow{"FormatNotToldByTheName",
                   {"convert", "a.cur", "b.gif"},
                   2,
                   "по имени «b.gif» не понять формат",
                   "b.gif"},
        CommandRow{"BadFrameTime",
                   {"animate", "o.ani", "a.cur", "--ms", "5"},
                   2,
                   "время кадра «5»",
                   "10000"},
        CommandRow{
            "UnknownSetCommand", {"set", "frob"}, 2, "set: неизвестная команда «frob»", "frob"},
        CommandRow{"SetBuildWithoutTo",
                   {"set", "build", "x", "y"},
                   2,
                   "set build: нужен --to xcursor или --to windows",
                   "--to windows"},
        CommandRow{"UnknownRole",
                   {"install-theme", "a.cur", "mine", "no_such_role"},
                   1,
                   "нет такой роли курсора: «no_such_role»",
                   "no_such_role"},
        CommandRow{"FramesWithDifferentHotspots",
                   {"animate", "o.ani", "a.cur", "b.cur"},
                   0,
                   "у кадров разные активные точки",
                   "(32, 1)"},
        CommandRow{"ASetIntoItsOwnSource",
                   {"set", "import", ".", "./inside"},
                   1,
                   "Набор «./inside» — это источник или папка в нём",
                   "./inside"}),
    [](const auto& info) { return std::string(info.param.name); });

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(RememberedLanguage, WinsOverTheLocale) {
    const Scratch scratch;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"--bogus"}}) {
        const Outcome english = scratch.run(arguments, {{"LANG", "en_US.UTF-8"}});
        const Outcome russian = scratch.run(arguments, {{"LANG", "ru_RU.UTF-8"}});
        ASSERT_NE(english, russian);

        writeText(scratch.settingsFile(), "[General]\nlanguage=en\n");
        EXPECT_EQ(scratch.run(arguments, {{"LANG", "ru_RU.UTF-8"}}), english);
        EXPECT_EQ(scratch.run(arguments, {{"LANG", "C"}}), english);
        writeText(scratch.settingsFile(), "[General]\nlanguage=ru\n");
        EXPECT_EQ(scratch.run(arguments, {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en"}}), russian);
        fs::remove(scratch.settingsFile());
    }
}

// The editor's program says its first words before it has a window, or any Qt: without a
// display it ends with a message in the chosen language.
TEST(RememberedLanguage, IsTheEditorsBeforeItHasAWindow) {
    const Scratch scratch;
    const Outcome russian = scratch.run({}, {{"LANG", "C"}});
    ASSERT_EQ(russian.status, 1);
    EXPECT_NE(russian.err.find("не найден дисплей"), std::string::npos) << russian.err;

    const Outcome english = scratch.run({}, {{"LANG", "en_US.UTF-8"}});
    EXPECT_EQ(english.status, 1);
    EXPECT_FALSE(hasCyrillic(english.err)) << english.err;
    EXPECT_NE(english.err, russian.err);

    writeText(scratch.settingsFile(), "[General]\nlanguage=en\n");
    EXPECT_EQ(scratch.run({}, {{"LANG", "C"}}), english);
    // Run directly, as well as through curedit.
    EXPECT_EQ(scratch.run({}, {{"LANG", "C"}}, CUREDIT_EDITOR_EXECUTABLE), english);
}

// Each makes the settings file (or its folder) something other than a settings file that
// would say Russian if it were read.
struct HostileSettings {
    const char* name;
    void (*make)(const fs::path& file);
};

class HostileSettingsFile : public ::testing::TestWithParam<HostileSettings> {};

TEST_P(HostileSettingsFile, IsIgnoredAndTheLocaleDecides) {
    const Scratch scratch;
    const Outcome english = scratch.run({"--help"}, {{"LANG", "en_US.UTF-8"}});
    ASSERT_EQ(english.status, 0);
    GetParam().make(scratch.settingsFile());
    EXPECT_EQ(scratch.run({"--help"}, {{"LANG", "en_US.UTF-8"}}), english);
    EXPECT_EQ(scratch.run({"--bogus"}, {{"LANG", "en_US.UTF-8"}}).status, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HostileSettingsFile,
    ::testing::Values(
        HostileSettings{"APipeNobodyWrites",
                        [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        HostileSettings{"AFolder",
                        [](const fs::path& file) {
                            fs::create_directory(file);
                            writeText(file / "x", "[General]\nlanguage=ru\n");
                        }},
        HostileSettings{"AHundredMegabytes",
                        [](const fs::path& file) {
                            writeText(file, "[General]\nlanguage=ru\n");
                            fs::resize_file(file, 100u * 1024 * 1024);
                        }},
        HostileSettings{"BinaryJunk",
                        [](const fs::path& file) {
                            std::mt19937 random(5);
                            std::string junk;
                            for (int i = 0; i < 4096; ++i)
                                junk += static_cast<char>(0x80 | (random() & 0x7f));
                            writeText(file, junk + "language=ru\n" + junk);
                        }},
        HostileSettings{"ALoopOfLinks",
                        [](const fs::path& file) {
                            fs::create_symlink("curedit.conf.other", file);
                            fs::create_symlink("curedit.conf", file.string() + ".other");
                        }},
        HostileSettings{"ALinkToADevice",
                        [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        HostileSettings{"AFileInPlaceOfItsFolder",
                        [](const fs::path& file) {
                            const fs::path folder = file.parent_path();
                            fs::remove(folder);
                            writeText(folder, "[General]\nlanguage=ru\n");
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
