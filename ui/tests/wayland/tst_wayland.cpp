// The real windows as a Wayland client of a Weston started for the test (weston-session.sh):
// the main window maps and fits the output, its dialogs and the preview are transient for it
// as the compositor hears it, the preview's try-on area makes the drawing the pointer, and,
// where Weston has a seat, the clipboard carries both of the editor's forms to and from
// another client. What the compositor is told is read from the client's own protocol log
// (WAYLAND_DEBUG), which main() sends to a scratch file.

#include <unistd.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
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

// The protocol log, written by libwayland to the process's standard error.
int protocolLog = -1;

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
    QFile file(QStringLiteral("/proc/self/fd/%1").arg(protocolLog));
    Toplevels told;
    if (!file.open(QIODevice::ReadOnly)) return told;
    static const QRegularExpression title(
        QStringLiteral(R"re(-> (xdg_toplevel@\d+)\.set_title\("(.*)"\))re"));
    static const QRegularExpression parent(
        QStringLiteral(R"re(-> (xdg_toplevel@\d+)\.set_parent\((xdg_toplevel@\d+)\))re"));
    for (const QByteArray& line : file.readAll().split('\n')) {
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
        window = std::make_unique<MainWindow>(builtins());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), 5000));
    }

  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(protocolLog >= 0);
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
    // libwayland logs every request and event to standard error; a scratch file takes it.
    if (std::FILE* log = std::tmpfile()) {
        protocolLog = ::dup(fileno(log));
        ::dup2(fileno(log), STDERR_FILENO);
        qputenv("WAYLAND_DEBUG", "client");
    }
    QApplication app(argc, argv);
    TestWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
