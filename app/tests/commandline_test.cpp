/*
 * Checks in two tables how the words of a command line become a command or a usage error, and
 * which drawings that command reads, then compares the hand-written man page with the printed
 * usage. A parsing row runs parseCommandLine and hands the result to means, which compares it with
 * the expected command; when they differ, Describe puts both into words for the failure message.
 * The second table passes the parsed command on to drawingInputs. The expected error fragments are
 * Russian, so the usage test, which switches the spoken language to English, has to switch it
 * back.
 */
#include "app/commandline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/spokenlanguage.h"

namespace curedit {
namespace {

// A row: the words after the program's name and what they mean. For a UsageError the
// expected message is a fragment the real one must contain, naming what is wrong.
struct Row {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique among the rows and hold nothing but letters, digits and underscores, as
    // GoogleTest requires.
    const char* name;
    // As startProgram passes them on, from argv[1]; an empty list stands for the program started
    // with no words at all.
    std::vector<std::string> arguments;
    ParsedCommand expected;
};
// GoogleTest finds this overload by the argument's type and prints the row by its name; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// A command may carry no format, as a batch without --to does; the check keeps a failure message
// from dereferencing null.
std::string formatName(ConvertFormat format) { return format ? std::string(format->name) : "?"; }

// The visitor that means uses to word a parsed command. std::visit needs an overload for each
// alternative of ParsedCommand, so a new kind of command does not compile here until it gets its
// own. Names stand in «», so that an empty one, or one with spaces, can be seen in the message.
struct Describe {
    std::string operator()(const EditCommand& c) const { return "edit «" + c.file + "»"; }
    std::string operator()(const HelpCommand&) const { return "help"; }
    std::string operator()(const VersionCommand&) const { return "version"; }
    std::string operator()(const ConvertCommand& c) const {
        return "convert «" + c.input + "» «" + c.output + "» to " + formatName(c.format);
    }
    std::string operator()(const BatchConvertCommand& c) const {
        std::string text = "convert";
        for (const std::string& input : c.inputs) text += " «" + input + "»";
        // No format is a normal outcome for a batch, not a gap: without --to the rows expect a
        // null one, and it is worded "each" instead of formatName's "?".
        return text + " into «" + c.folder + "» to " + (c.format ? formatName(c.format) : "each");
    }
    std::string operator()(const InstallThemeCommand& c) const {
        return "install-theme «" + c.input + "» «" + c.theme + "» «" + c.role + "»" +
               (c.force ? " forced" : "");
    }
    std::string operator()(const SetCommand& c) const {
        const char* actions[] = {"import", "build", "install"};
        return std::string("set ") + actions[static_cast<int>(c.action)] + " set «" + c.set +
               "» source «" + c.source + "» out «" + c.out + "» theme «" + c.theme + "»" +
               (c.to == BuildTarget::Windows ? " windows" : " xcursor") +
               (c.force ? " forced" : "");
    }
    std::string operator()(const AnimateCommand& c) const {
        std::string text = "animate «" + c.output + "»";
        for (const std::string& frame : c.frames) text += " «" + frame + "»";
        // 0 is what the parser leaves when --ms was not given; a time that was given lies between
        // 10 and 10000, so the two cannot be confused.
        return text + " ms " + std::to_string(c.ms);
    }
    std::string operator()(const UsageError& e) const { return "usage error: " + e.message; }
};

::testing::AssertionResult means(const ParsedCommand& actual, const ParsedCommand& expected) {
    // std::get_if gives null when the variant holds another alternative, so each pointer also
    // tells whether its side is an error.
    const auto* wantedError = std::get_if<UsageError>(&expected);
    const auto* error = std::get_if<UsageError>(&actual);
    // An expected error matches by fragment: UsageError{"«b.cur»"} accepts a longer message as
    // long as it names b.cur, and a command parsed where an error was due fails on the null
    // pointer. An expected command must be equal as a whole; an error in its place fails too,
    // since variants holding different alternatives are unequal.
    const bool matches =
        wantedError ? error && error->message.find(wantedError->message) != std::string::npos
                    : actual == expected;
    if (matches) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "parsed as " << std::visit(Describe{}, actual)
                                         << ", expected " << std::visit(Describe{}, expected);
}

// Carries nothing but the row; the cases come from the table instantiated below.
class ParseCommandLine : public ::testing::TestWithParam<Row> {};

TEST_P(ParseCommandLine, GivesTheCommandOrSaysWhatIsWrong) {
    const Row& row = GetParam();
    EXPECT_TRUE(means(parseCommandLine(row.arguments), row.expected));
}

using Convert = ConvertCommand;
using Batch = BatchConvertCommand;
// Formats are compared through these pointers, so an expected row must point at the very object
// the parser picks, the one curFormat() and its siblings refer to.
const ConvertFormat kCur = &curFormat();
const ConvertFormat kAni = &aniFormat();
const ConvertFormat kPng = &pngFormat();
const ConvertFormat kXcursor = &xcursorFormat();

// Rows go command by command: the editor, help and version, convert, batch convert, install-theme,
// set, animate. Some pin down precedence: --help wins even over a mistake, but after "--" it is a
// file name. The option -o takes the next word whatever it looks like, so in "-o --to --to ani"
// the folder is "--to" and the format ani. Limits are tried on both sides: --ms refuses 9 and
// 10001 and accepts 10000. A new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParseCommandLine,
    ::testing::Values(
        Row{"NothingStartsAnEmptyEditor", {}, EditCommand{""}},
        Row{"OneFileOpensIt", {"x.cur"}, EditCommand{"x.cur"}},
        Row{"AFileNamedConvertByItsPath", {"./convert"}, EditCommand{"./convert"}},
        Row{"ACommandWordAfterDoubleDashIsAFile", {"--", "convert"}, EditCommand{"convert"}},
        Row{"AnOptionAfterDoubleDashIsAFile", {"--", "--help"}, EditCommand{"--help"}},
        Row{"ALoneDashIsAFile", {"-"}, EditCommand{"-"}},
        Row{"TwoFiles", {"a.cur", "b.cur"}, UsageError{"«b.cur»"}},
        Row{"ACommandWordNotFirst", {"a.cur", "convert"}, UsageError{"«convert»"}},
        Row{"AnUnknownOption", {"--bogus"}, UsageError{"«--bogus»"}},
        Row{"QtOptionsAreNotOurs", {"-platform", "offscreen"}, UsageError{"«-platform»"}},
        Row{"ToBelongsToConvert", {"--to", "png", "x.cur"}, UsageError{"«--to»"}},
        Row{"ForceBelongsToInstallTheme", {"x.cur", "--force"}, UsageError{"«--force»"}},
        Row{"AnEmptyFileName", {""}, UsageError{"пустой"}},

        Row{"Help", {"--help"}, HelpCommand{}}, Row{"HelpShort", {"-h"}, HelpCommand{}},
        Row{"Version", {"--version"}, VersionCommand{}},
        Row{"HelpWinsOverAMistake", {"--bogus", "a", "b", "--help"}, HelpCommand{}},
        Row{"HelpWinsOverVersion", {"--version", "--help"}, HelpCommand{}},
        Row{"HelpOfACommand", {"convert", "--help"}, HelpCommand{}},
        Row{"VersionAfterDoubleDashIsAFile", {"--", "--version"}, EditCommand{"--version"}},

        Row{"ConvertToCurByExtension",
            {"convert", "a.ani", "b.cur"},
            Convert{"a.ani", "b.cur", kCur}},
        Row{"ConvertToPngByExtension",
            {"convert", "a.cur", "b.png"},
            Convert{"a.cur", "b.png", kPng}},
        Row{"ExtensionInCapitals", {"convert", "a.cur", "B.CUR"}, Convert{"a.cur", "B.CUR", kCur}},
        Row{"ToBeforeTheOperands",
            {"convert", "--to", "xcursor", "a.cur", "left_ptr"},
            Convert{"a.cur", "left_ptr", kXcursor}},
        Row{"ToWithEquals", {"convert", "a.cur", "b", "--to=png"}, Convert{"a.cur", "b", kPng}},
        Row{"ToOverridesTheExtension",
            {"convert", "a.cur", "b.cur", "--to", "png"},
            Convert{"a.cur", "b.cur", kPng}},
        Row{"ConvertDashedNamesAfterDoubleDash",
            {"convert", "--", "-in.cur", "-out.cur"},
            Convert{"-in.cur", "-out.cur", kCur}},
        Row{"DashIsStandardOutputOfACursor",
            {"convert", "a.png", "-"},
            Convert{"a.png", "-", kCur}},
        Row{"DashTakesTheFormatOfTo",
            {"convert", "a.cur", "-", "--to", "xcursor"},
            Convert{"a.cur", "-", kXcursor}},
        Row{"AFileNamedDashByItsPath", {"convert", "a.cur", "./-"}, UsageError{"«./-»"}},
        Row{"NoFormatKnown",
            {"convert", "a.cur", "b"},
            UsageError{"--to cur, ani, png или xcursor"}},
        Row{"AniByItsExtension", {"convert", "a.ani", "B.ANI"}, Convert{"a.ani", "B.ANI", kAni}},
        Row{"AniByTo", {"convert", "a.ani", "b", "--to", "ani"}, Convert{"a.ani", "b", kAni}},
        Row{"AnUnknownFormat", {"convert", "a.cur", "b.cur", "--to", "gif"}, UsageError{"«gif»"}},
        Row{"ToWithoutAFormat", {"convert", "a.cur", "b.cur", "--to"}, UsageError{"после --to"}},
        Row{"ToTwice", {"convert", "a.cur", "b", "--to", "png", "--to=cur"}, UsageError{"дважды"}},
        Row{"ConvertAlone", {"convert"}, UsageError{"ВХОД и ВЫХОД"}},
        Row{"ConvertWithOneOperand", {"convert", "a.cur"}, UsageError{"ВХОД и ВЫХОД"}},
        Row{"ConvertWithThreeOperands", {"convert", "a", "b.cur", "c"}, UsageError{"«c»"}},
        Row{"ForceIsNotForConvert", {"convert", "a", "b.cur", "--force"}, UsageError{"«--force»"}},
        Row{"AnEmptyOutput", {"convert", "a.cur", ""}, UsageError{"пустой"}},

        Row{"ManyIntoAFolder",
            {"convert", "a.cur", "b.png", "c.ani", "-o", "out"},
            Batch{{"a.cur", "b.png", "c.ani"}, "out", nullptr}},
        Row{"OneIntoAFolder", {"convert", "-o", "out", "a.cur"}, Batch{{"a.cur"}, "out", {}}},
        Row{"AFolderWithTheFormatOfTo",
            {"convert", "--to=png", "a.cur", "-o", "out.cur", "b.cur"},
            Batch{{"a.cur", "b.cur"}, "out.cur", kPng}},
        Row{"AFolderAfterDoubleDashIsAnInput",
            {"convert", "-o", "out", "--", "-o", "x"},
            Batch{{"-o", "x"}, "out", {}}},
        Row{"AFolderNamedLikeAnOption",
            {"convert", "a.cur", "-o", "--to", "--to", "ani"},
            Batch{{"a.cur"}, "--to", kAni}},
        Row{"AFolderWithoutInputs", {"convert", "-o", "out"}, UsageError{"хотя бы один ВХОД"}},
        Row{"OWithoutAFolder", {"convert", "a.cur", "-o"}, UsageError{"после -o нужна ПАПКА"}},
        Row{"OWithAnEmptyFolder", {"convert", "a.cur", "-o", ""}, UsageError{"после -o"}},
        Row{"OTwice", {"convert", "a.cur", "-o", "x", "-o", "y"}, UsageError{"-o указан дважды"}},
        Row{"AFolderIsNoStandardOutput", {"convert", "a.cur", "-o", "-"}, UsageError{"./-"}},
        Row{"AFolderWithAnUnknownFormat",
            {"convert", "a.cur", "-o", "out", "--to", "gif"},
            UsageError{"«gif»"}},
        Row{"OIsNotForAnimate", {"animate", "b.ani", "1.cur", "-o", "x"}, UsageError{"«-o»"}},
        Row{"OIsNotForTheEditor", {"-o", "x"}, UsageError{"«-o»"}},

        Row{"InstallTheme",
            {"install-theme", "a.cur", "mine", "left_ptr"},
            InstallThemeCommand{"a.cur", "mine", "left_ptr", false}},
        Row{"InstallThemeForcedFirst",
            {"install-theme", "--force", "a.cur", "mine", "left_ptr"},
            InstallThemeCommand{"a.cur", "mine", "left_ptr", true}},
        Row{"InstallThemeWithTwoOperands",
            {"install-theme", "a.cur", "mine"},
            UsageError{"ВХОД, ТЕМА и РОЛЬ"}},
        Row{"InstallThemeWithFourOperands",
            {"install-theme", "a.cur", "mine", "left_ptr", "x"},
            UsageError{"«x»"}},
        Row{"ToIsNotForInstallTheme",
            {"install-theme", "a.cur", "mine", "left_ptr", "--to", "png"},
            UsageError{"«--to»"}},

        Row{"SetImport",
            {"set", "import", "/usr/share/icons/Adwaita", "mine"},
            SetCommand{
                .action = SetAction::Import, .set = "mine", .source = "/usr/share/icons/Adwaita"}},
        Row{"SetBuildToWindows",
            {"set", "build", "mine", "--to", "windows", "out"},
            SetCommand{.action = SetAction::Build,
                       .set = "mine",
                       .out = "out",
                       .to = BuildTarget::Windows}},
        Row{"SetBuildToXcursorForced",
            {"set", "build", "--force", "mine", "out", "--to=xcursor"},
            SetCommand{.action = SetAction::Build, .set = "mine", .out = "out", .force = true}},
        Row{"SetInstallWithoutAName",
            {"set", "install", "mine"},
            SetCommand{.action = SetAction::Install, .set = "mine"}},
        Row{"SetInstallNamedForced",
            {"set", "install", "mine", "theme", "--force"},
            SetCommand{
                .action = SetAction::Install, .set = "mine", .theme = "theme", .force = true}},
        Row{"SetAlone", {"set"}, UsageError{"import, build, install или apply"}},
        Row{"ACommandMistyped",
            {"instal-theme", "a.cur", "mine", "left_ptr"},
            UsageError{"неизвестная команда «instal-theme»; может быть, «install-theme»?"}},
        Row{"AGroupMistyped", {"sett", "import", "a", "b"}, UsageError{"может быть, «set»?"}},
        Row{"NoCommandNear",
            {"paint", "a.cur", "b.cur"},
            UsageError{"неизвестная команда «paint»"}},
        Row{"AFileAndMoreIsNoCommand",
            {"conver.cur", "b.cur"},
            UsageError{"лишний аргумент «b.cur»"}},
        Row{"AWordAloneIsAFile", {"conver"}, EditCommand{"conver"}},
        Row{"SetApply",
            {"set", "apply", "Mine"},
            SetCommand{.action = SetAction::Apply, .theme = "Mine"}},
        Row{"SetApplyUndo",
            {"set", "apply", "--undo"},
            SetCommand{.action = SetAction::Apply, .undo = true}},
        Row{"SetApplyNeitherNorBoth", {"set", "apply"}, UsageError{"ТЕМА или --undo"}},
        Row{"SetApplyBoth", {"set", "apply", "Mine", "--undo"}, UsageError{"ТЕМА или --undo"}},
        Row{"SetInstallAndApply",
            {"set", "install", "mine", "--apply"},
            SetCommand{.action = SetAction::Install, .set = "mine", .apply = true}},
        Row{"SetUnknownAction", {"set", "make", "a"}, UsageError{"«make»"}},
        Row{"AFileNamedSetByItsPath", {"./set"}, EditCommand{"./set"}},
        Row{"SetBuildWithoutTo", {"set", "build", "mine", "out"}, UsageError{"--to xcursor"}},
        Row{"SetBuildToACursorFormat",
            {"set", "build", "mine", "out", "--to", "png"},
            UsageError{"«png»"}},
        Row{"SetImportWithOneOperand", {"set", "import", "src"}, UsageError{"ИСТОЧНИК и НАБОР"}},
        Row{"SetImportThreeOperands", {"set", "import", "a", "b", "c"}, UsageError{"«c»"}},
        Row{"ForceIsNotForSetImport",
            {"set", "import", "a", "b", "--force"},
            UsageError{"«--force»"}},
        Row{"ToIsNotForSetInstall",
            {"set", "install", "a", "--to", "windows"},
            UsageError{"«--to»"}},
        Row{"SetInstallThreeOperands", {"set", "install", "a", "b", "c"}, UsageError{"«c»"}},
        Row{"SetInstallAlone", {"set", "install"}, UsageError{"нужен НАБОР"}},
        Row{"AnimateFramesInOrder",
            {"animate", "busy.ani", "1.cur", "2.png", "1.cur"},
            AnimateCommand{"busy.ani", {"1.cur", "2.png", "1.cur"}, 0}},
        Row{"AnimateWithATime",
            {"animate", "--ms", "250", "busy.ani", "1.cur"},
            AnimateCommand{"busy.ani", {"1.cur"}, 250}},
        Row{"AnimateTimeWithEquals",
            {"animate", "busy.ani", "1.cur", "--ms=10000"},
            AnimateCommand{"busy.ani", {"1.cur"}, 10000}},
        Row{"AnimateOutOfAnyCase",
            {"animate", "BUSY.Ani", "1.cur"},
            AnimateCommand{"BUSY.Ani", {"1.cur"}, 0}},
        Row{"AnimateToStandardOutput",
            {"animate", "-", "1.cur"},
            AnimateCommand{"-", {"1.cur"}, 0}},
        // OUT forgotten: the first frame would be overwritten.
        Row{"AnimateOutNotAnAni",
            {"animate", "f1.cur", "f2.cur", "f3.cur"},
            UsageError{"«f1.cur» должен оканчиваться на .ani"}},
        Row{"AnimateOutIsAFrame",
            {"animate", "b.ani", "1.cur", "./b.ani"},
            UsageError{"«b.ani» — это один из КАДРОВ"}},
        Row{"AnimateWithoutFrames", {"animate", "busy.ani"}, UsageError{"хотя бы один КАДР"}},
        Row{"AnimateTimeTooShort", {"animate", "b.ani", "1.cur", "--ms", "9"}, UsageError{"«9»"}},
        Row{"AnimateTimeTooLong",
            {"animate", "b.ani", "1.cur", "--ms", "10001"},
            UsageError{"от 10 до 10000"}},
        Row{"AnimateTimeNotANumber",
            {"animate", "b.ani", "1.cur", "--ms", "1e3"},
            UsageError{"«1e3»"}},
        Row{"AnimateTimeTwice",
            {"animate", "b.ani", "1.cur", "--ms", "20", "--ms=30"},
            UsageError{"дважды"}},
        Row{"MsIsNotForConvert",
            {"convert", "a.cur", "b.cur", "--ms", "20"},
            UsageError{"«--ms»"}}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The drawings a command reads, which decide whether `curedit` hands it to the editor.
struct InputsRow {
    const char* name;
    std::vector<std::string> arguments;
    // In the order of the command line, repeats included; empty when the command reads no drawings
    // itself or the words are a usage error.
    std::vector<std::string> inputs;
};
// The same printing by name as for Row; the two tables have different row types, so each needs its
// overload.
void PrintTo(const InputsRow& row, std::ostream* os) { *os << row.name; }

class DrawingInputs : public ::testing::TestWithParam<InputsRow> {};

TEST_P(DrawingInputs, AreTheFilesItReadsDrawingsFromInOrder) {
    // The expected list is compared element by element, so order and repeats count as well as the
    // names.
    EXPECT_EQ(drawingInputs(parseCommandLine(GetParam().arguments)), GetParam().inputs);
}

// Outputs must stay out of the list: out.ani and the folder out are not there, while the frame
// 1.cur, named twice, is there twice. For a usage error the list is empty, so main finds nothing
// to hand to the editor and runCommand reports the mistake itself.
INSTANTIATE_TEST_SUITE_P(
    Rows, DrawingInputs,
    ::testing::Values(
        InputsRow{"Convert", {"convert", "a.bmp", "b.cur"}, {"a.bmp"}},
        InputsRow{"IntoAFolder", {"convert", "a.cur", "b.gif", "-o", "out"}, {"a.cur", "b.gif"}},
        InputsRow{"InstallTheme", {"install-theme", "a.jpg", "mine", "left_ptr"}, {"a.jpg"}},
        InputsRow{"AnimateFramesNotItsOutput",
                  {"animate", "out.ani", "1.cur", "2.bmp", "1.cur"},
                  {"1.cur", "2.bmp", "1.cur"}},
        // The window reads its file itself.
        InputsRow{"TheEditor", {"a.bmp"}, {}}, InputsRow{"ASet", {"set", "import", "a", "b"}, {}},
        InputsRow{"Help", {"convert", "a.bmp", "b.cur", "--help"}, {}},
        InputsRow{"AUsageError", {"convert", "a.bmp"}, {}}),
    [](const ::testing::TestParamInfo<InputsRow>& info) { return std::string(info.param.name); });

// The synopsis of the man page as it reads once rendered: one line per ".br", each macro's
// words joined as roff joins them (with spaces for one font, run together for alternating
// fonts), the escapes for a dash, a font and no hyphenation taken out.
std::vector<std::string> manPageSynopsis(const std::string& page) {
    // Starts with one empty line, so that lines.back() is valid before the first ".br"; a page
    // with no synopsis therefore gives a single empty string, not an empty list.
    std::vector<std::string> lines(1);
    bool inSynopsis = false;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(".SH")) {
            // Each heading decides anew, so the next .SH ends the synopsis. The comparison is
            // exact: a quoted title or a trailing space would leave the section unread.
            inSynopsis = line == ".SH SYNOPSIS";
            continue;
        }
        if (!inSynopsis) continue;
        if (line == ".br") {
            // The macros that follow add to this new element. A ".br" at the very end of the
            // section would leave an empty last line and fail the comparison with the usage.
            lines.emplace_back();
            continue;
        }
        // Taken out before the line is split, because escapes sit inside words. The search starts
        // over after each erasure until none is left.
        for (const char* escape : {"\\fR", "\\fI", "\\fB", "\\%"})
            for (std::size_t at; (at = line.find(escape)) != std::string::npos;)
                line.erase(at, std::strlen(escape));
        // Erases one character, the backslash, and keeps the dash: "\-\-to" becomes "--to".
        for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
        std::istringstream words(line);
        std::string macro;
        // The first word is taken for the macro and dropped from the text, so a synopsis line of
        // plain text without a macro would lose its first word. Splitting goes by whitespace
        // alone; quotes are not interpreted and would stay in the words.
        words >> macro;
        // The size counts the dot: ".BR" has three characters and two fonts, ".B" has two
        // characters and one font. So ".BR a b" gives "ab" and ".B a b" gives "a b".
        const bool alternating = macro.size() == 3;  // .RB, .BR, .IR, .RI, …
        std::string text;
        for (std::string word; words >> word;) {
            if (!alternating && !text.empty()) text += ' ';
            text += word;
        }
        // Words of neighbouring macro lines are parted by one space, with none at the start of an
        // output line. A macro without words in the middle of a line would still add its space,
        // and the result would differ from the usage.
        if (!lines.back().empty()) lines.back() += " ";
        lines.back() += text;
    }
    return lines;
}

// The man page is written by hand, in English: its synopsis must stay the usage --help prints
// in English.
TEST(UsageText, IsTheManPagesSynopsis) {
    // Must come before usageText(), which words the usage in the language spoken at the time of
    // the call.
    speak(Language::English);
    std::ifstream file(CUREDIT_MAN_PAGE, std::ios::binary);
    const std::string page{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A page that could not be opened also reads as an empty string, so this tells a wrong path
    // apart from a synopsis that differs.
    ASSERT_FALSE(page.empty());
    std::vector<std::string> usage;
    std::istringstream help(usageText());
    // Only the synopsis lines of the usage are indented by two spaces and begin with the program's
    // name. The indent is cut off, since the rendered man page lines have none: "  curedit …"
    // becomes "curedit …".
    for (std::string line; std::getline(help, line);)
        if (line.starts_with("  curedit")) usage.push_back(line.substr(2));
    // The parsing rows look for Russian fragments such as «пустой», so English must not outlast
    // this test. The usage has been collected by now, and the switch does not change it.
    speak(Language::Russian);
    // Compares whole lists, so a form missing from either side, or the same forms in another
    // order, fails just as a differing word does.
    EXPECT_EQ(manPageSynopsis(page), usage);
}

}  // namespace
}  // namespace curedit
