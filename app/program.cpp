#include "app/program.h"

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "app/spokenlanguage.h"

namespace curedit {

namespace {

// One handler per alternative of ParsedCommand, for std::visit.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

// Text for stdout; a failed write (a closed pipe, a full disk) is a failure of the command.
int print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

ProgramStart startProgram(int argc, char* argv[], const Environment& environment) {
    const Language language = chosenLanguage(environment);
    speak(language);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return {language, parseCommandLine(arguments)};
}

int runCommand(const ParsedCommand& command, const FrontEnd& frontEnd) {
    return std::visit(
        Overloaded{
            [](const HelpCommand&) { return print(usageText()); },
            [](const VersionCommand&) { return print("curedit " CUREDIT_VERSION "\n"); },
            [](const UsageError& error) {
                // The error and where to read more: the whole usage would bury the error.
                std::fprintf(
                    stderr, "curedit: %s\n%s\n", error.message.c_str(),
                    Text(CUREDIT_TEXT("CommandLine", "Подробнее: curedit --help")).shown().c_str());
                return 2;
            },
            [&](const ConvertCommand& convert) {
                return runConvert(convert, frontEnd.read, frontEnd.encodePng);
            },
            [&](const BatchConvertCommand& convert) {
                return runBatchConvert(convert, frontEnd.read, frontEnd.encodePng);
            },
            [&](const InstallThemeCommand& install) {
                return runInstallTheme(install, frontEnd.read);
            },
            [&](const AnimateCommand& animate) { return runAnimate(animate, frontEnd.read); },
            [](const SetCommand& set) { return runSet(set); },
            [&](const EditCommand& edit) { return frontEnd.edit(edit); },
        },
        command);
}

}  // namespace curedit
