// curedit: the command line. Cursor files and PNG images it converts and installs itself, with
// no Qt library loaded, so that a conversion costs little more than reading and writing the
// files; the window and the images only Qt's image formats read it hands to the editor's
// program, curedit-editor, with the same arguments.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/text.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/pngdecode.h"
#include "cursorfile/pngimage.h"

namespace {

using namespace curedit;
namespace fs = std::filesystem;

// The editor's program: where the package installs it, relative to this one, or beside this
// one in the build tree.
fs::path editorProgram() {
    const fs::path self = linkTarget("/proc/self/exe");
    if (self.empty()) return {};
    for (const fs::path& candidate :
         {self.parent_path() / CUREDIT_EDITOR_FROM_BINDIR, self.parent_path() / "curedit-editor"})
        if (isExecutableFile(candidate)) return candidate;
    return {};
}

// This process becomes the editor's program, with the arguments this one got.
[[noreturn]] void handToEditor(int argc, char* argv[]) {
    static char fallbackName[] = "curedit";
    std::vector<char*> arguments{argc > 0 ? argv[0] : fallbackName};
    arguments.insert(arguments.end(), argv + std::min(argc, 1), argv + argc);
    arguments.push_back(nullptr);
    const fs::path editor = editorProgram();
    if (!editor.empty()) ::execv(editor.c_str(), arguments.data());
    const int error = editor.empty() ? ENOENT : errno;
    const Text problem(CUREDIT_TEXT("Program", "не удалось запустить редактор curedit-editor: %1"),
                       {errnoReason(error, FileAction::Open)});
    std::fprintf(stderr, "curedit: %s\n", problem.shown().c_str());
    std::exit(1);
}

// Whether only Qt's image formats read the file at path: it can be read (within the readers'
// limit), and it is neither a cursor file nor a PNG image. One that cannot be read is this
// program's to refuse. Told by the first bytes alone: the file is read whole only once, by
// the reader that takes it.
bool onlyQtReads(const std::string& path) {
    // As many as the longest signature: "RIFF" size "ACON".
    constexpr std::uint64_t kSignatureBytes = 12;
    const Result<FilePieces> file = FilePieces::open(path);
    if (!file || file->size() > kMaxOpenFileBytes) return false;
    std::vector<std::uint8_t> head(std::min(file->size(), kSignatureBytes));
    if (!file->read(0, head)) return false;
    return !isCursorContainer(head) && !isPng(head);
}

// Cursor files and PNG images, the only drawings left to this program.
Result<OpenedCursor> readWithoutQt(const std::string& path, PictureFrames frames) {
    if (std::optional<Result<OpenedCursor>> xcursor = openXcursorFile(path))
        return std::move(*xcursor);
    const Result<std::vector<std::uint8_t>> bytes = readFileBytes(path, kMaxOpenFileBytes);
    if (!bytes) return Result<OpenedCursor>::failure(bytes.text());
    if (isPng(bytes.value())) return importPng(bytes.value(), path, frames);
    return decodeAnyCursor(bytes.value(), path);
}

Result<std::vector<std::uint8_t>> encodePng(const Document& drawing, const std::string& name) {
    return encodePngForm(drawing, {}, name);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The language the window would speak, chosen before anything is said.
    const ProgramStart start =
        startProgram(argc, argv, [](const char* name) { return std::getenv(name); });
    // An image only Qt reads makes the whole command the editor's, before anything of it is
    // done here: it reads every input again, and says all there is to say.
    const std::vector<std::string> inputs = drawingInputs(start.command);
    if (std::any_of(inputs.begin(), inputs.end(), onlyQtReads)) handToEditor(argc, argv);
    return runCommand(start.command, {.read = readWithoutQt,
                                      .encodePng = encodePng,
                                      .edit = [argc, argv](const EditCommand&) -> int {
                                          // A SIGTERM that comes while the editor starts stays
                                          // pending, blocked across the exec, until the editor can
                                          // keep the drawing.
                                          sigset_t term;
                                          sigemptyset(&term);
                                          sigaddset(&term, SIGTERM);
                                          ::sigprocmask(SIG_BLOCK, &term, nullptr);
                                          handToEditor(argc, argv);
                                      }});
}
