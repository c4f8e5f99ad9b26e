#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <string>
#include <variant>

#include "app/commandline.h"
#include "app/commands.h"
#include "ui/bitmaps.h"
#include "ui/helptexts.h"
#include "ui/mainwindow.h"

namespace {

using namespace curedit;

// SIGTERM ends the editor as «Выход» does, unsaved drawing kept: the handler only writes a
// byte, and the event loop does the rest.
int termPipe[2] = {-1, -1};

void onTerm(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(termPipe[1], &byte, 1);
}

// Caught from the start, so that a SIGTERM that comes while the editor is still starting
// waits in the pipe until the window can keep the drawing.
void catchTerm() {
    if (::pipe2(termPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = onTerm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

void quitOnTerm(MainWindow& window) {
    if (termPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(termPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] { window.quit(); });
}

// Text for stdout; a failed write (a closed pipe, a full disk) is a failure of the command.
int print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int runEditor(char* programName, const std::string& file) {
    catchTerm();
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
    MainWindow window(std::move(bitmaps));
    quitOnTerm(window);
    // The session is ending: the drawing is kept, as at an exit.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.keepUnsaved(); });
    window.show();
    if (file.empty())
        window.restoreKept();
    else
        window.openFile(QFile::decodeName(file.c_str()));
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
            // Without a window: Qt's image formats need no more than a core application.
            [&](const ConvertCommand& convert) {
                QCoreApplication core(argc, argv);
                return runConvert(convert);
            },
            [&](const InstallThemeCommand& install) {
                QCoreApplication core(argc, argv);
                return runInstallTheme(install);
            },
            [&](const EditCommand& edit) { return runEditor(programName, edit.file); },
        },
        command);
}
