// curedit-editor: the whole program, built on Qt's GUI libraries. `curedit` starts it, with the
// same arguments, for the window and for the images only Qt's image formats read; run on its
// own it does everything `curedit` does.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/text.h"
#include "cursorfile/pngimage.h"
#include "exchange/imageimport.h"
#include "ui/bitmaps.h"
#include "ui/mainwindow.h"
#include "ui/qttranslations.h"

namespace {

using namespace curedit;

// SIGTERM ends the editor with its unsaved drawing kept, asking nobody: the handler only
// writes a byte, and the event loop does the rest.
int termPipe[2] = {-1, -1};

void onTerm(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(termPipe[1], &byte, 1);
}

// Caught from the start, so that a SIGTERM that comes while the editor is still starting
// waits in the pipe until the window can keep the drawing.
void catchTerm() {
    if (::pipe2(termPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction action {};
        action.sa_handler = onTerm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
    }
    // curedit blocks it while it starts this program; one that came meanwhile arrives now.
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ::sigprocmask(SIG_UNBLOCK, &term, nullptr);
}

void quitOnTerm(MainWindow& window) {
    if (termPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(termPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window,
                     [&window] { window.quitUnattended(); });
}

// While the application starts, Qt's messages are held back: when it finds no display, Qt
// ends the program with English lines about platform plugins, and ours stands instead.
struct HeldMessage {
    QtMsgType type;
    std::string category, text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler qtHandler = nullptr;

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const Text noDisplay(
            CUREDIT_TEXT("EditorProgram",
                         "не найден дисплей, окну редактора негде открыться. "
                         "Команды convert, animate, set и install-theme работают и без него."));
        std::fprintf(stderr, "curedit: %s\n", noDisplay.shown().c_str());
        std::_Exit(1);
    }
    heldMessages.push_back({type, context.category ? context.category : "", text.toStdString()});
}

// The held messages, as Qt would have shown them.
void releaseStartMessages() {
    qInstallMessageHandler(qtHandler);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.c_str());
        if (qtHandler)
            qtHandler(held.type, context, QString::fromStdString(held.text));
        else
            qt_message_output(held.type, context, QString::fromStdString(held.text));
    }
    heldMessages.clear();
}

Environment processEnvironment() {
    return [](const char* name) { return std::getenv(name); };
}

// language is the one chosen before the application existed, for what is said before the
// window is made.
int runEditor(char* programName, const std::string& file, Language language) {
    catchTerm();
    // Qt sees only the program's name, so that no FILE is ever taken for a Qt option.
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    qtHandler = qInstallMessageHandler(holdStartMessage);
    QApplication app(qtArgc, qtArgv);
    releaseStartMessages();
    useLanguage(language);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.curedit.curedit"));
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));

    MainWindow window(builtinBitmaps());
    // The same rule again, now with the choice as Qt reads the settings: it takes entries of
    // more shapes than the reading before Qt did.
    useLanguage(languageToSpeak(window.settings().language(), processEnvironment()));
    quitOnTerm(window);
    // The session is ending: the drawing is kept, as at an exit.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.keepUnsaved(); });
    // And then it asks the application to quit.
    window.takeQuitRequests();
    window.show();
    if (file.empty())
        window.restoreKept();
    else
        window.openFile(QFile::decodeName(file.c_str()));
    const int status = QApplication::exec();
    // The session ended over a drawing that could not be kept: the failure is the program's.
    return status == 0 && window.drawingLost() ? 1 : status;
}

// Cursor files and every image Qt's image formats read, through the import rule.
Result<OpenedCursor> importDrawing(const std::string& path, PictureFrames frames) {
    return openDrawing(QFile::decodeName(path.c_str()), frames);
}

Result<std::vector<std::uint8_t>> encodePng(const Document& drawing, const std::string& name) {
    return encodePngForm(drawing, {}, name);
}

}  // namespace

int main(int argc, char* argv[]) {
    static char fallbackName[] = "curedit";
    char* programName = argc > 0 ? argv[0] : fallbackName;
    const ProgramStart start = startProgram(argc, argv, processEnvironment());
    // Without a window, Qt's image formats need no more than a core application.
    std::optional<QCoreApplication> core;
    if (!drawingInputs(start.command).empty()) core.emplace(argc, argv);
    return runCommand(
        start.command,
        {.read = importDrawing, .encodePng = encodePng, .edit = [&](const EditCommand& edit) {
             return runEditor(programName, edit.file, start.language);
         }});
}
