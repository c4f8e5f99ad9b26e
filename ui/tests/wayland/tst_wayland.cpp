// The real windows as a Wayland client of a Weston started for the test (weston-session.sh):
// the main window maps and fits the output, its dialogs and the preview are transient for it
// as the compositor hears it, the preview's try-on area makes the drawing the pointer, and,
// where Weston has a seat, the clipboard carries both of the editor's forms to and from
// another client. What the compositor is told is read from the client's own protocol log
// (WAYLAND_DEBUG), which main() sends to a scratch file.

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/selection.h"
#include "ui/clipboard.h"
#include "ui/mainwindow.h"
#include "ui/previewwindow.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

// The protocol log: libwayland writes it to the process's standard error, which main()
// sends through a pipe; its lines are kept here and every other line goes on to the real
// standard error (Qt's warnings, a sanitizer's report).
QMutex logged;
QByteArray protocolLog;
int realStderr = -1;
std::thread logReader;

void startProtocolLog() {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    realStderr = ::dup(STDERR_FILENO);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[1]);
    logReader = std::thread([in = pipeEnds[0]] {
        QByteArray pending;
        char buffer[4096];
        for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;) {
            pending.append(buffer, n);
            for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
                const QByteArray line = pending.left(end + 1);
                pending.remove(0, end + 1);
                if (line.startsWith('[')) {  // "[time]  -> object@id.request(...)"
                    const QMutexLocker lock(&logged);
                    protocolLog += line;
                } else {
                    [[maybe_unused]] const ssize_t written =
                        ::write(realStderr, line.constData(), static_cast<size_t>(line.size()));
                }
            }
        }
        ::close(in);
    });
    qputenv("WAYLAND_DEBUG", "client");
}

// Standard error is the real one again, and the pipe's last line read.
void stopProtocolLog() {
    if (realStderr < 0) return;
    ::dup2(realStderr, STDERR_FILENO);  // the pipe's only writing end goes
    logReader.join();
}

// The room Weston's own panel takes at the top of the output.
constexpr int kWestonPanel = 32;

// Each toplevel's last title and the parent it was given, as the client told the compositor.
struct Toplevels {
    std::map<QString, QString> titles;                 // toplevel -> title
    std::vector<std::pair<QString, QString>> parents;  // (toplevel, parent)

    bool parented(const QString& child, const QString& parent) const {
        for (const auto& [c, p] : parents)
            if (titles.count(c) && titles.count(p) && titles.at(c) == child &&
                titles.at(p) == parent)
                return true;
        return false;
    }
};

Toplevels toplevelsTold() {
    QByteArray log;
    {
        const QMutexLocker lock(&logged);
        log = protocolLog;
    }
    Toplevels told;
    static const QRegularExpression title(
        QStringLiteral(R"re(-> (xdg_toplevel@\d+)\.set_title\("(.*)"\))re"));
    static const QRegularExpression parent(
        QStringLiteral(R"re(-> (xdg_toplevel@\d+)\.set_parent\((xdg_toplevel@\d+)\))re"));
    for (const QByteArray& line : log.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (const auto m = title.match(text); m.hasMatch())
            told.titles[m.captured(1)] = m.captured(2);
        else if (const auto p = parent.match(text); p.hasMatch())
            told.parents.emplace_back(p.captured(1), p.captured(2));
    }
    return told;
}

// A window's frame, decorations included, fits the output below Weston's panel.
bool fitsOutput(const QWidget* window) {
    const QSize frame = window->frameGeometry().size();
    const QSize room = window->screen()->geometry().size() - QSize(0, kWestonPanel);
    return frame.width() <= room.width() && frame.height() <= room.height();
}

// Cells of every kind.
Patch samplePatch() {
    return {3,
            2,
            {CellKind::Black, CellKind::White, CellKind::Inverse, CellKind::Transparent,
             CellKind::Inverse, CellKind::Black}};
}

// Runs a wl-clipboard program as another client, the event loop going on meanwhile so that
// this client can answer it; its output, or nothing when it failed or took over five seconds.
std::optional<QByteArray> runClient(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.closeWriteChannel();
    const bool ended =
        QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 5000);
    if (!ended) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

}  // namespace

class TestWayland : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    void showMainWindow() {
        window = std::make_unique<MainWindow>(builtinBitmaps());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), 5000));
    }

  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(realStderr >= 0);
    }
    void init() { QVERIFY(programSettings.isValid()); }
    void cleanup() {
        window.reset();
        deleteWindowsBut(nullptr);
    }

    void mainWindowMapsAndFitsTheOutput() {
        showMainWindow();
        // Qt draws the frame itself, and the window is fitted with it counted.
        QVERIFY(!window->windowHandle()->frameMargins().isNull());
        QTRY_VERIFY2_WITH_TIMEOUT(fitsOutput(window.get()),
                                  qPrintable(QStringLiteral("frame %1 x %2")
                                                 .arg(window->frameGeometry().width())
                                                 .arg(window->frameGeometry().height())),
                                  5000);
    }

    void dialogIsTransientForItsOwner() {
        showMainWindow();
        control<QAbstractButton>(window.get(), "Command1")->click();  // «Сохранить»
        QWidget* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = QApplication::activeModalWidget()) ||
                                     [&] {
                                         for (QWidget* w : QApplication::topLevelWidgets())
                                             if (w != window.get() && w->isVisible() &&
                                                 w->inherits("curedit::SaveDialog"))
                                                 dialog = w;
                                         return dialog != nullptr;
                                     }(),
                                 5000);
        QVERIFY(QTest::qWaitForWindowExposed(dialog, 5000));
        QCOMPARE(dialog->windowHandle()->transientParent(), window->windowHandle());
        QTRY_VERIFY_WITH_TIMEOUT(
            toplevelsTold().parented(dialog->windowTitle(), window->windowTitle()), 5000);
        QVERIFY(fitsOutput(dialog));
        dialog->close();
    }

    void previewOpensTransientWithTheDrawingAsPointer() {
        showMainWindow();
        window->findChild<QAction*>(QStringLiteral("previewAction"))->trigger();
        auto* preview = window->findChild<PreviewWindow*>(QStringLiteral("previewWindow"));
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview, 5000));
        QCOMPARE(preview->windowHandle()->transientParent(), window->windowHandle());
        QTRY_VERIFY_WITH_TIMEOUT(
            toplevelsTold().parented(preview->windowTitle(), window->windowTitle()), 5000);
        QVERIFY(fitsOutput(preview));
        QVERIFY(control<TryOnWidget>(preview, "tryOn")->drawingIsPointer());
        QVERIFY(control<QLabel>(preview, "inverseNote")->isVisible());
    }

    // A copy offers both forms to other clients, and what another client offers in either
    // form alone pastes as the same cells. The copy comes first: this client has no input of
    // its own here, and the compositor takes no selection from it after another client's.
    void clipboardRoundTripsThroughAnotherClient() {
        if (qEnvironmentVariableIsEmpty("CUREDIT_WESTON_SEAT"))
            QSKIP("Weston's headless backend has no seat, so no clipboard");
        const QString paste = QStandardPaths::findExecutable(QStringLiteral("wl-paste"));
        const QString copy = QStandardPaths::findExecutable(QStringLiteral("wl-copy"));
        if (paste.isEmpty() || copy.isEmpty())
            QSKIP("wl-paste and wl-copy are not installed (Debian package wl-clipboard)");
        showMainWindow();
        const Patch patch = samplePatch();
        const std::unique_ptr<QMimeData> expected(clipboardData(patch));
        const QStringList types{
            QString::fromLatin1(kPatchMimeType.data(), qsizetype(kPatchMimeType.size())),
            QStringLiteral("image/png")};

        copyToClipboard(patch);
        QByteArray listed;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(listed = runClient(paste, {QStringLiteral("--list-types")}).value_or(QByteArray()))
                 .isEmpty(),
            5000);
        std::map<QString, QByteArray> taken;
        for (const QString& type : types) {
            QVERIFY2(listed.split('\n').contains(type.toLatin1()), qPrintable(type));
            const std::optional<QByteArray> bytes =
                runClient(paste, {QStringLiteral("--no-newline"), QStringLiteral("--type"), type});
            QVERIFY2(bytes, qPrintable(type));
            QCOMPARE(*bytes, expected->data(type));
            taken[type] = *bytes;
        }

        for (const QString& type : types) {
            QProcess offer;
            offer.start(copy, {QStringLiteral("--foreground"), QStringLiteral("--type"), type});
            QVERIFY(offer.waitForStarted(5000));
            offer.write(taken[type]);
            offer.closeWriteChannel();
            const auto stopOffer = qScopeGuard([&] {
                offer.kill();
                offer.waitForFinished(2000);
            });
            // Offered alone: the other form is not on the clipboard any more.
            const QString other = types.at(1 - types.indexOf(type));
            const auto offered = [&] {
                const QMimeData* data = QGuiApplication::clipboard()->mimeData();
                return data && data->hasFormat(type) && !data->hasFormat(other);
            };
            QTRY_VERIFY2_WITH_TIMEOUT(offered(), qPrintable(type), 5000);
            const Result<Pasted> pasted = pasteFromClipboard();
            QVERIFY2(pasted, pasted ? "" : pasted.text().shown().c_str());
            QVERIFY2(pasted->patch == patch, qPrintable(type));
            QVERIFY(pasted->notice.empty());
        }
    }
};

int main(int argc, char* argv[]) {
    startProtocolLog();
    int status = 1;
    {
        QApplication app(argc, argv);
        // Read as the connection opens; the other clients run here keep quiet.
        qunsetenv("WAYLAND_DEBUG");
        TestWayland test;
        status = QTest::qExec(&test, argc, argv);
    }
    stopProtocolLog();
    return status;
}

#include "tst_wayland.moc"
