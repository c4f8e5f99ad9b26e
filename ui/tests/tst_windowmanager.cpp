// The main window and its dialogs under a real window manager (openbox on Xvfb, 1280 x 720;
// run by under_window_manager.sh): the whole window with its title bar on the screen, the
// frame strip whole, and every dialog and tool window transient for its owner, as the window
// manager reads it with xprop.

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "ui/bitmaps.h"
#include "ui/framestrip.h"
#include "ui/mainwindow.h"
#include "ui/opendialog.h"
#include "ui/savedialog.h"
#include "ui/setwindow.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

// The suite runs many tests at once: a loaded machine may take long to map a window.
constexpr int kPatience = 30000;

// What the window manager reads of a window's properties.
QString windowProperties(const QWidget* window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->winId()),
                 QStringLiteral("WM_TRANSIENT_FOR"), QStringLiteral("_NET_WM_WINDOW_TYPE")});
    if (!xprop.waitForFinished(10000)) return {};
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

}  // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> form;

    // The window is transient for the main window and of that type.
    void checkStandsOver(QWidget* window, const char* type) {
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, kPatience));
        const QString properties = windowProperties(window);
        const QString owner = QStringLiteral("0x%1").arg(form->winId(), 0, 16);
        QVERIFY2(
            properties.contains(QStringLiteral("WM_TRANSIENT_FOR(WINDOW): window id # ") + owner),
            qPrintable(properties));
        QVERIFY2(properties.contains(QLatin1String(type)), qPrintable(properties));
    }

  private slots:
    void init() {
        form = std::make_unique<MainWindow>(builtinBitmaps());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get(), kPatience));
        QVERIFY(QTest::qWaitForWindowActive(form.get(), kPatience));
    }
    void cleanup() {
        form.reset();
        deleteWindowsBut(nullptr);
    }

    void theWholeWindowIsOnTheScreen() {
        const QRect available = form->screen()->availableGeometry();
        QCOMPARE(available.size(), QSize(1280, 720));
        // The window manager's frame, title bar included, counted and on the screen.
        QTRY_VERIFY_WITH_TIMEOUT(form->frameGeometry().height() > form->height(), kPatience);
        QTRY_VERIFY2_WITH_TIMEOUT(available.contains(form->frameGeometry()),
                                  qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                 .arg(form->frameGeometry().x())
                                                 .arg(form->frameGeometry().y())
                                                 .arg(form->frameGeometry().width())
                                                 .arg(form->frameGeometry().height())),
                                  kPatience);
        // The title bar above it, once the window manager's last move has come.
        QTRY_VERIFY_WITH_TIMEOUT(
            form->geometry().top() > available.top() && available.contains(form->frameGeometry()),
            kPatience);
        auto* strip = form->findChild<FrameStrip*>();
        QVERIFY(strip);
        QCOMPARE(strip->height(), FrameStrip::kHeight);
        const QRect stripOnScreen(strip->mapToGlobal(QPoint(0, 0)), strip->size());
        QVERIFY(form->geometry().contains(stripOnScreen));
        QVERIFY(available.contains(stripOnScreen));
    }

    void dialogsAndToolWindowsStandOverTheirOwner() {
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(openWindow<OpenDialog>(), kPatience);
        checkStandsOver(openWindow<OpenDialog>(), "_NET_WM_WINDOW_TYPE_DIALOG");
        openWindow<OpenDialog>()->close();

        QTRY_VERIFY_WITH_TIMEOUT(QTest::qWaitForWindowActive(form.get(), kPatience), kPatience);
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(openWindow<SaveDialog>(), kPatience);
        checkStandsOver(openWindow<SaveDialog>(), "_NET_WM_WINDOW_TYPE_DIALOG");
        openWindow<SaveDialog>()->close();

        QTRY_VERIFY_WITH_TIMEOUT(form->isEnabled(), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(QTest::qWaitForWindowActive(form.get(), kPatience), kPatience);
        QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(form->findChild<QWidget*>(QStringLiteral("previewWindow")),
                                 kPatience);
        checkStandsOver(form->findChild<QWidget*>(QStringLiteral("previewWindow")),
                        "_NET_WM_WINDOW_TYPE_DIALOG");

        form->findChild<QAction*>(QStringLiteral("keysAction"))->trigger();
        checkStandsOver(form->findChild<QMessageBox*>(QStringLiteral("keysBox")),
                        "_NET_WM_WINDOW_TYPE_DIALOG");

        QTemporaryDir set;
        form->showSetWindow(set.path());
        checkStandsOver(form->setWindow(), "_NET_WM_WINDOW_TYPE_DIALOG");
    }
};

QTEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
