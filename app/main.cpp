#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <string>
#include <variant>

#include "bitmaps.h"
#include "commandline.h"
#include "commands.h"
#include "form1.h"
#include "helptexts.h"

namespace {

using namespace curedit;

// Hands FILE to the main window, which is to open it through the same reader and messages as
// its open dialog. Until the window offers that, the editor starts with an empty drawing.
void openAtStart(Form1&, const QString&) {}

// Text for stdout; a failed write (a closed pipe, a full disk) is a failure of the command.
int print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int runEditor(char* programName, const std::string& file) {
    // Qt sees only the program's name, so that no FILE is ever taken for a Qt option.
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    QApplication app(qtArgc, qtArgv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.curedit.curedit"));
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));

    BuiltinBitmaps bitmaps;
    if (const Status loaded = loadBuiltinBitmaps(bitmaps); !loaded) {
        QMessageBox::critical(nullptr, QStringLiteral("Редактор курсоров(ч/б)"),
                              QString::fromStdString(loaded.message()));
        return 1;
    }
    Form1 window(std::move(bitmaps));
    window.show();
    const QString startFile = QFile::decodeName(file.c_str());
    if (!startFile.isEmpty()) openAtStart(window, startFile);  // wired by the main window
    return QApplication::exec();
}

// One handler per alternative of ParsedCommand.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace

int main(int argc, char* argv[]) {
    static char fallbackName[] = "curedit";
    char* programName = argc > 0 ? argv[0] : fallbackName;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const ParsedCommand command = parseCommandLine(arguments);
    return std::visit(
        Overloaded{
            [](const HelpCommand&) { return print(usageText()); },
            [](const VersionCommand&) {
                return print(std::string("curedit ") + programVersion() + "\n");
            },
            [](const UsageError& error) {
                std::fprintf(stderr, "curedit: %s\n\n%s", error.message.c_str(),
                             usageText().c_str());
                return 2;
            },
            [](const ConvertCommand& convert) { return runConvert(convert); },
            [](const InstallThemeCommand& install) { return runInstallTheme(install); },
            [&](const EditCommand& edit) { return runEditor(programName, edit.file); },
        },
        command);
}
