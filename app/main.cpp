// curedit: the command line. Cursor files and PNG images it converts and installs itself, with
// no Qt library loaded, so that a conversion costs little more than reading and writing the
// files; the window and the images only Qt's image formats read it hands to the editor's
// program, curedit-editor, with the same arguments.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/commandline.h"
#include "app/commands.h"
#include "app/spokenlanguage.h"
#include "core/text.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/pngimage.h"

namespace {

using namespace curedit;
namespace fs = std::filesystem;

// The editor's program: where the package installs it, relative to this one, or beside this
// one in the build tree.
fs::path editorProgram() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    for (const fs::path& candidate :
         {self.parent_path() / CUREDIT_EDITOR_FROM_BINDIR, self.parent_path() / "curedit-editor"})
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    return {};
}

// The arguments as this program got them, for the editor's.
std::vector<char*> handedArguments;

[[noreturn]] void handToEditor() {
    const fs::path editor = editorProgram();
    if (!editor.empty()) ::execv(editor.c_str(), handedArguments.data());
    const int error = editor.empty() ? ENOENT : errno;
    const Text problem(CUREDIT_TEXT("Program", "не удалось запустить редактор curedit-editor: %1"),
                       {errnoReason(error, FileAction::Open)});
    std::fprintf(stderr, "curedit: %s\n", problem.shown().c_str());
    std::exit(1);
}

// Cursor files and PNG images; any other image is the editor's to read.
Result<OpenedCursor> readWithoutQt(const std::string& path, PictureFrames frames) {
    const Result<std::vector<std::uint8_t>> bytes = readFileBytes(path, kMaxOpenFileBytes);
    if (!bytes) return Result<OpenedCursor>::failure(bytes.message());
    if (isCursorContainer(bytes.value())) return decodeAnyCursor(bytes.value(), path);
    if (isPng(bytes.value())) return importPng(bytes.value(), path, frames);
    handToEditor();
}

Result<std::vector<std::uint8_t>> encodePng(const Document& drawing, const std::string& name) {
    return encodePngForm(drawing, {}, name);
}

// Text for stdout; a failed write (a closed pipe, a full disk) is a failure of the command.
int print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The language the window would speak, chosen before anything is said.
    speak(chosenLanguage([](const char* name) { return std::getenv(name); }));
    static char fallbackName[] = "curedit";
    handedArguments.push_back(argc > 0 ? argv[0] : fallbackName);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
        handedArguments.push_back(argv[i]);
    }
    handedArguments.push_back(nullptr);

    const ParsedCommand command = parseCommandLine(arguments);
    return std::visit(
        Overloaded{
            [](const HelpCommand&) { return print(usageText()); },
            [](const VersionCommand&) { return print("curedit " CUREDIT_VERSION "\n"); },
            [](const UsageError& error) {
                std::fprintf(stderr, "curedit: %s\n\n%s", error.message.c_str(),
                             usageText().c_str());
                return 2;
            },
            [](const ConvertCommand& convert) {
                return runConvert(convert, readWithoutQt, encodePng);
            },
            // An image only the editor reads hands the whole batch over before anything is
            // written: every input is read first.
            [](const BatchConvertCommand& convert) {
                return runBatchConvert(convert, readWithoutQt, encodePng);
            },
            [](const InstallThemeCommand& install) {
                return runInstallTheme(install, readWithoutQt);
            },
            [](const SetCommand& set) { return runSet(set); },
            [](const AnimateCommand& animate) { return runAnimate(animate, readWithoutQt); },
            [](const EditCommand&) -> int {
                // A SIGTERM that comes while the editor starts stays pending, blocked across
                // the exec, until the editor can keep the drawing.
                sigset_t term;
                sigemptyset(&term);
                sigaddset(&term, SIGTERM);
                ::sigprocmask(SIG_BLOCK, &term, nullptr);
                handToEditor();
            },
        },
        command);
}
