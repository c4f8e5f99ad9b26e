// A long run of the real main window: 100,000 steps of painting, undoing, transforming,
// saving and opening, some of the saves and opens failing. Once warmed up, the process's memory
// must not grow; the sanitizer build also fails the run on any leak at exit.

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "core/transform.h"
#include "cursorfile/cursorfile.h"
#include "ui/bitmaps.h"
#include "ui/mainwindow.h"
#include "ui/tests/uitestsupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define CUREDIT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CUREDIT_ASAN 1
#endif
#endif

#ifdef CUREDIT_ASAN
// The allocator's count of live heap bytes. Resident memory says little under the address
// sanitizer, which keeps freed blocks in quarantine on purpose.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace curedit;
using curedit::builtinBitmaps;

namespace {

constexpr int kSteps = 100000;
constexpr int kWarmUpSteps = 10000;
constexpr double kToleranceMiB = 4;

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// What the run watches for growth.
std::size_t memoryInUse() {
#ifdef CUREDIT_ASAN
    return __sanitizer_get_current_allocated_bytes();
#endif
    return residentBytes();
}

double mib(double bytes) { return bytes / (1024.0 * 1024.0); }

std::vector<std::uint8_t> fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    return std::vector<std::uint8_t>(all.begin(), all.end());
}

}  // namespace

class TestLongRun : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindow> form;
    std::mt19937 dice{20261222};

    int below(int n) { return static_cast<int>(dice() % static_cast<unsigned>(n)); }

    // A pointer event as the window system delivers it, at a client-area position.
    void pointer(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::MouseButton button) {
        static ulong timestamp = 0;
        timestamp += 10000;  // far apart, so no press is taken for a double click
        QWidget* client = form->centralWidget();
        const QPointF local = QPointF(client->mapTo(form.get(), QPoint(0, 0))) + at;
        const QPointF global = QPointF(form->mapToGlobal(QPoint(0, 0))) + local;
        qt_handleMouseEvent(form->windowHandle(), local, global, buttons, button, type,
                            Qt::NoModifier, timestamp);
        QCoreApplication::processEvents();
    }
    // Over the client area, around the canvas and beyond it, but never up on the menu bar,
    // where a press would open a menu and a release could start a dialog.
    QPointF anywhere() { return QPointF(below(800) - 40 + 0.5 * below(2), below(760)); }

    // A short stroke with a tool picked on the palette, partly outside the canvas.
    void stroke() {
        const int tool = 1 + below(5);
        auto* picture = form->findChild<QLabel*>(QStringLiteral("Picture1_%1").arg(tool - 1));
        QVERIFY(picture);
        QTest::mouseClick(picture, Qt::LeftButton);
        pointer(QEvent::MouseButtonPress, anywhere(), Qt::LeftButton, Qt::LeftButton);
        for (int k = below(4); k >= 0; --k)
            pointer(QEvent::MouseMove, anywhere(), Qt::LeftButton, Qt::NoButton);
        pointer(QEvent::MouseButtonRelease, anywhere(), Qt::NoButton, Qt::LeftButton);
    }

    // The message of a failed save or open is there; closing it frees it.
    void dismissError() {
        QMessageBox* box = form->errorBox();
        QVERIFY2(box, "a failed file operation showed no message");
        QVERIFY(!box->text().isEmpty());
        box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form->errorBox());
    }

  private slots:
    void stepsWithPaintingSavesAndOpens() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        form = std::make_unique<MainWindow>(builtinBitmaps());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        std::vector<QString> saved;
        int strokes = 0, saves = 0, opens = 0, failures = 0, undos = 0;
        std::size_t warm = 0;
        for (int i = 0; i < kSteps; ++i) {
            if (i == kWarmUpSteps) warm = memoryInUse();
            if (i % 7 == 0) {
                stroke();
                if (QTest::currentTestFailed()) return;
                ++strokes;
            }
            const int phase = i % 500;
            if (phase == 100) {
                const QString path = folder.filePath(QStringLiteral("кадр%1.cur").arg(saves % 4));
                QVERIFY(form->saveFile(path).ok());
                const CursorBytes expected = encodeCursor(form->document());
                QCOMPARE(fileBytes(path),
                         std::vector<std::uint8_t>(expected.begin(), expected.end()));
                saved.push_back(path);
                ++saves;
                continue;
            }
            if (phase == 350 && !saved.empty()) {
                const QString path = saved[static_cast<std::size_t>(below(int(saved.size())))];
                const Result<Document> decoded = decodeCursor(fileBytes(path), "");
                QVERIFY(decoded.ok());
                QVERIFY(form->openFile(path));
                QVERIFY(form->document() == decoded.value());
                ++opens;
                continue;
            }
            if (i % 5000 == 2000) {
                QVERIFY(!form->openFile(folder.filePath(QStringLiteral("нет такого.cur"))));
                dismissError();
                if (QTest::currentTestFailed()) return;
                QVERIFY(!form->saveFile(folder.filePath(QStringLiteral("нет такой папки/кадр.cur")))
                             .ok());
                dismissError();
                if (QTest::currentTestFailed()) return;
                failures += 2;
                continue;
            }
            if (i % 11 == 3) {
                // Back and forth through the history, which stays at its limit.
                for (int k = below(3); k >= 0; --k) form->undo();
                if (below(2)) form->redo();
                ++undos;
            }
            if (i % 13 == 5) form->changeDocument(rotateClockwise(form->document()));
            QCoreApplication::processEvents();
        }
        const std::size_t end = memoryInUse();

        QVERIFY(strokes > kSteps / 10);
        QVERIFY(saves >= kSteps / 500 && opens >= kSteps / 500 - 1 && failures > 0 && undos > 0);
        const double growth = mib(double(end) - double(warm));
        qInfo("memory after warm-up %.1f MiB, at the end %.1f MiB: growth %.2f MiB (%s)",
              mib(double(warm)), mib(double(end)), growth,
#ifdef CUREDIT_ASAN
              "live heap");
#else
              "resident");
#endif
        QVERIFY2(growth <= kToleranceMiB,
                 qPrintable(QStringLiteral("memory grew by %1 MiB over %2 steps")
                                .arg(growth, 0, 'f', 2)
                                .arg(kSteps - kWarmUpSteps)));
        form.reset();
    }
};

QTEST_MAIN(TestLongRun)
#include "tst_longrun.moc"
