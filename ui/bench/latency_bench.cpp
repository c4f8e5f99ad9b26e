// From a pointer press, as the window system delivers it, to the end of the canvas widget's
// paint that shows the painted cell; and whether that paint came before the event loop next
// waited for events. Runs on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "ui/bitmaps.h"
#include "ui/mainwindow.h"

namespace {

using namespace curedit;

// Notes when the canvas widget has finished a paint: the filter lets the widget paint
// itself first.
class PaintEnd : public QObject {
  public:
    explicit PaintEnd(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    bool painted = false;
    qint64 at = 0;
    QElapsedTimer* clock = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != widget_ || event->type() != QEvent::Paint || inside_) return false;
        inside_ = true;
        static_cast<QObject*>(widget_)->event(event);  // the widget paints itself first
        inside_ = false;
        painted = true;
        at = clock->nsecsElapsed();
        return true;
    }

  private:
    QWidget* widget_;
    bool inside_ = false;
};

void pressToPaint(benchmark::State& state) {
    auto window = std::make_unique<MainWindow>(builtinBitmaps());
    window->show();
    QCoreApplication::processEvents();
    QWidget* client = window->centralWidget();
    PaintEnd end(client);
    QElapsedTimer clock;
    end.clock = &clock;
    bool waited = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [&] {
                         if (!end.painted) waited = true;
                     });
    long waitedFirst = 0;
    int cell = 0;
    for (auto _ : state) {
        // A cell that is not black yet, so every press paints.
        const int column = cell % 32, row = (cell / 32) % 32;
        ++cell;
        if (cell % 1024 == 0) window->changeDocument(Document());
        const QPointF local = QPointF(client->mapTo(window.get(), QPoint(0, 0))) +
                              QPointF(10 + 22 * column + 5, 10 + 22 * row + 5);
        window->setTool(Tool::Black);
        end.painted = false;
        waited = false;
        clock.start();
        qt_handleMouseEvent(window->windowHandle(), local, window->mapToGlobal(local),
                            Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            Qt::NoModifier, cell * 100000);
        while (!end.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(static_cast<double>(end.at) / 1e9);
        if (waited) ++waitedFirst;
        qt_handleMouseEvent(window->windowHandle(), local, window->mapToGlobal(local), Qt::NoButton,
                            Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier,
                            cell * 100000 + 10);
        QCoreApplication::processEvents();
    }
    state.counters["waited_before_paint"] = static_cast<double>(waitedFirst);
}
BENCHMARK(pressToPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen screen is 800 x 800 unless told otherwise; the window's first size, whose
    // cells of 22 pixels the presses aim at, needs a larger one.
    QTemporaryDir dir;
    QFile screen(dir.filePath(QStringLiteral("screen.json")));
    if (!screen.open(QIODevice::WriteOnly) ||
        screen.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 1920,)"
                     R"( "height": 1200, "logicalDpi": 96}]})") < 0)
        return 1;
    screen.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
