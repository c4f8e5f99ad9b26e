#include "app/commands.h"

#include <QFile>
#include <cstdio>
#include <string>

#include "cursorfile/cursorfile.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/imageimport.h"
#include "exchange/png.h"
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

// The drawing of any file the editor opens or imports: cursor files by the cursor readers,
// other images by the conversion rule. What a conversion did goes to stderr.
Result<Document> readDrawing(const std::string& path) {
    const Result<Imported> imported = importImage(QFile::decodeName(path.c_str()));
    if (!imported) return Result<Document>::failure(imported.message());
    tell(imported->notice);
    return imported->document;
}

}  // namespace

int runConvert(const ConvertCommand& command) {
    const Result<Document> drawing = readDrawing(command.input);
    if (!drawing) return refuse(drawing.message());
    // Every writer replaces OUT only once the whole file is written.
    Status written = Status::success();
    switch (command.format) {
        case ConvertFormat::Cur:
            written = writeCursorFile(command.output, drawing.value());
            break;
        case ConvertFormat::Png:
            written = writeCursorPng(QFile::decodeName(command.output.c_str()), drawing.value());
            break;
        case ConvertFormat::Xcursor:
            written = writeXcursorFile(command.output, drawing.value());
            if (written && hasInverseCells(drawing.value())) tell(kInverseCellsNotice);
            break;
    }
    return written ? 0 : refuse(written.message());
}

int runInstallTheme(const InstallThemeCommand& command) {
    if (const std::string problem = themeNameProblem(command.theme); !problem.empty())
        return refuse(problem);
    if (!findCursorRole(command.role))
        return refuse("нет такой роли курсора: «" + command.role + "»");
    const Result<Document> drawing = readDrawing(command.input);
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
