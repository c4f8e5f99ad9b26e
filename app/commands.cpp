#include "commands.h"

#include <cstdio>
#include <string>

#include "documentfile.h"

namespace curedit {

namespace {

int refuse(const std::string& reason) {
    std::fprintf(stderr, "curedit: %s\n", reason.c_str());
    return 1;
}

}  // namespace

int runConvert(const ConvertCommand& command) {
    if (command.format == ConvertFormat::Png) return refuse("преобразование в PNG пока недоступно");
    if (command.format == ConvertFormat::Xcursor)
        return refuse("преобразование в Xcursor пока недоступно");

    const Result<Document> loaded = loadCursorFile(command.input);
    if (!loaded) return refuse(loaded.message());
    if (const Status written = writeCursorFile(command.output, loaded.value()); !written)
        return refuse(written.message());
    return 0;
}

int runInstallTheme(const InstallThemeCommand&) { return refuse("установка темы пока недоступна"); }

}  // namespace curedit
