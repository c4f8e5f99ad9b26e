#include "app/commands.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/theme.h"

namespace curedit {

namespace {

int refuse(const std::string& reason) {
    std::fprintf(stderr, "curedit: %s\n", reason.c_str());
    return 1;
}

void tell(std::string_view notice) {
    if (!notice.empty())
        std::fprintf(stderr, "curedit: %.*s\n", static_cast<int>(notice.size()), notice.data());
}

// The drawing of IN; what a conversion did goes to stderr.
Result<Document> readDrawing(const std::string& path, const DrawingReader& read) {
    const Result<OpenedCursor> opened = read(path);
    if (!opened) return Result<Document>::failure(opened.message());
    tell(opened->notice);
    return opened->document;
}

// The whole file to standard output, for a pipe; a short write (a closed pipe, a full disk)
// is a failure.
Status writeToStandardOutput(const std::vector<std::uint8_t>& bytes) {
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
                         std::fflush(stdout) == 0;
    if (written) return Status::success();
    const int error = errno != 0 ? errno : EIO;
    return Status::failure("Не удалось записать в стандартный вывод: " +
                           reasonForErrno(error, FileAction::Save));
}

Result<std::vector<std::uint8_t>> encode(ConvertFormat format, const Document& drawing,
                                         const std::string& name, const PngEncoder& encodePng) {
    switch (format) {
        case ConvertFormat::Cur: {
            const CursorBytes bytes = encodeCursor(drawing);
            return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        }
        case ConvertFormat::Png:
            return encodePng(drawing, name);
        case ConvertFormat::Xcursor:
            return encodeXcursor(drawing, name);
    }
    return Result<std::vector<std::uint8_t>>::failure("unreachable");
}

}  // namespace

int runConvert(const ConvertCommand& command, const DrawingReader& read,
               const PngEncoder& encodePng) {
    const Result<Document> drawing = readDrawing(command.input, read);
    if (!drawing) return refuse(drawing.message());
    const bool inverseLost =
        command.format == ConvertFormat::Xcursor && hasInverseCells(drawing.value());
    Status written = Status::success();
    if (command.output == kStandardOutput) {
        const Result<std::vector<std::uint8_t>> bytes =
            encode(command.format, drawing.value(), "стандартный вывод", encodePng);
        written = bytes ? writeToStandardOutput(bytes.value()) : bytes.status();
    } else if (command.format == ConvertFormat::Cur) {
        // Every writer replaces OUT only once the whole file is written.
        written = writeCursorFile(command.output, drawing.value());
    } else {
        const Result<std::vector<std::uint8_t>> bytes =
            encode(command.format, drawing.value(), command.output, encodePng);
        written = bytes ? writeFileAtomically(command.output, bytes->data(), bytes->size())
                        : bytes.status();
    }
    if (written && inverseLost) tell(kInverseCellsNotice);
    return written ? 0 : refuse(written.message());
}

int runInstallTheme(const InstallThemeCommand& command, const DrawingReader& read) {
    if (const std::string problem = themeNameProblem(command.theme); !problem.empty())
        return refuse(problem);
    if (!findCursorRole(command.role))
        return refuse("нет такой роли курсора: «" + command.role + "»");
    const Result<Document> drawing = readDrawing(command.input, read);
    if (!drawing) return refuse(drawing.message());
    const std::filesystem::path icons = defaultIconsFolder();
    const InstallResult result = installIntoTheme(
        drawing.value(),
        ThemeInstall{icons, command.theme, command.role, cursorThemeInUse(icons), command.force});
    switch (result.outcome) {
        case InstallOutcome::Installed:
            if (hasInverseCells(drawing.value())) tell(kInverseCellsNotice);
            std::printf("%s\n", themeSelectionHowTo(command.theme).c_str());
            return std::fflush(stdout) == 0 ? 0 : 1;
        case InstallOutcome::NotOurs:
            return refuse(result.message + " Чтобы всё же записать в неё, добавьте --force.");
        case InstallOutcome::Failed:
            break;
    }
    return refuse(result.message);
}

}  // namespace curedit
