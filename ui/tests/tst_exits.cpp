// Every way the editor ends, with the drawing kept, asked about or, where nobody can answer,
// kept wherever it can go; and several editors over the same kept drawings.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "cursorfile/cursorfile.h"
#include "cursorfile/opencursor.h"
#include "ui/mainwindow.h"
#include "ui/savedialog.h"
#include "ui/tests/uitestsupport.h"
#include "usecases/recovery.h"

using namespace curedit;
using curedit::testing::ScratchState;

namespace {

// What the event loop returned when the program did not end.
constexpr int kStillOpen = 99;

enum class Exit { Button, CtrlQ, CloseButton, Sigterm, SessionEnd, SessionQuit };
// Which folders refuse a kept drawing.
enum class Broken { Nothing, StateFolder, Everything };
// Where the drawing is to be found afterwards.
enum class Where { StateFolder, DefaultFolder, Nowhere };

// A drawing unlike the empty one, different for another seed.
Document drawingOf(int seed) {
    Document document;
    for (int i = 0; i < 32; ++i)
        document.setCell((i * 5 + seed) % 32, i, kCellKinds[(i + seed) % 4].kind);
    document.setHotspot({seed % 32, 31 - seed % 32});
    return document;
}

bool makeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("not a folder") > 0;
}

// The drawings kept in folder, as the reader takes them back.
QList<Document> keptIn(const QString& folder) {
    QList<Document> found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("unsaved-*.cur")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        if (Result<Document> document = decodeCursor(data, name.toStdString()))
            found << document.value();
    }
    return found;
}

QMessageBox* keepFailedBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("keepFailedBox") && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    return nullptr;
}

int visibleKeepFailedBoxes() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("keepFailedBox") && widget->isVisible()) ++count;
    return count;
}

QAbstractButton* buttonOf(QMessageBox* box, const QString& text) {
    if (!box) return nullptr;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text) return button;
    return nullptr;
}

// Runs the event loop while steps run; the status the program was ended with, or kStillOpen
// when it goes on after them.
int statusAfter(const std::function<void()>& steps) {
    QTimer stillOpen;
    stillOpen.setSingleShot(true);
    QObject::connect(&stillOpen, &QTimer::timeout, [] { QCoreApplication::exit(kStillOpen); });
    QTimer::singleShot(0, &stillOpen, [&] {
        steps();
        stillOpen.start(0);
    });
    return QCoreApplication::exec();
}

}  // namespace

Q_DECLARE_METATYPE(Exit)
Q_DECLARE_METATYPE(Broken)
Q_DECLARE_METATYPE(Where)

class TestExits : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchState> scratch;
    std::unique_ptr<curedit::testing::WorkingFolder> working;  // where saves are proposed
    std::unique_ptr<MainWindow> form;

    std::unique_ptr<MainWindow> newEditor() {
        auto editor = std::make_unique<MainWindow>(curedit::builtinBitmaps());
        editor->show();
        return editor;
    }

    void breakFolders(Broken broken) {
        if (broken == Broken::Nothing) return;
        // A file where the state folder's parent should be: no folder can be made there.
        QVERIFY(makeFile(scratch->stateHome()));
        if (broken == Broken::Everything)
            QVERIFY(makeFile(scratch->homeFolder() + QStringLiteral("/.local")));
    }

    void exitBy(Exit exit) {
        switch (exit) {
            case Exit::Button:
                QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command2")),
                                  Qt::LeftButton);
                break;
            case Exit::CtrlQ:
                QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
                break;
            case Exit::CloseButton:
                form->close();
                break;
            case Exit::Sigterm:
                form->quitUnattended();
                break;
            case Exit::SessionEnd:
                form->keepUnsaved();
                break;
            case Exit::SessionQuit:
                // What the end of the session does after asking for the drawing to be kept.
                form->takeQuitRequests();
                form->keepUnsaved();
                QCoreApplication::quit();
                break;
        }
    }

  private slots:
    void init() {
        scratch = std::make_unique<ScratchState>();
        QVERIFY(scratch->isValid());
        working = std::make_unique<curedit::testing::WorkingFolder>();
        form = newEditor();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() {
        curedit::testing::deleteWindowsBut(form.get());
        form.reset();
        working.reset();
        scratch.reset();
    }

    void everyExit_data() {
        QTest::addColumn<Exit>("exit");
        QTest::addColumn<Broken>("broken");
        QTest::addColumn<int>("status");
        QTest::addColumn<Where>("where");
        const QList<std::pair<const char*, Exit>> asking{{"«Выход»", Exit::Button},
                                                         {"Ctrl+Q", Exit::CtrlQ},
                                                         {"close button", Exit::CloseButton}};
        for (const auto& [name, exit] : asking) {
            QTest::addRow("%s, kept", name) << exit << Broken::Nothing << 0 << Where::StateFolder;
            // The user is asked instead, and the editor stays open until answered.
            QTest::addRow("%s, state folder fails", name)
                << exit << Broken::StateFolder << kStillOpen << Where::Nowhere;
            QTest::addRow("%s, every folder fails", name)
                << exit << Broken::Everything << kStillOpen << Where::Nowhere;
        }
        QTest::newRow("SIGTERM, kept")
            << Exit::Sigterm << Broken::Nothing << 0 << Where::StateFolder;
        QTest::newRow("SIGTERM, state folder fails")
            << Exit::Sigterm << Broken::StateFolder << 0 << Where::DefaultFolder;
        QTest::newRow("SIGTERM, every folder fails")
            << Exit::Sigterm << Broken::Everything << 1 << Where::Nowhere;
        // The session manager only asks for the drawing to be kept; the end comes after.
        QTest::newRow("session end, kept")
            << Exit::SessionEnd << Broken::Nothing << kStillOpen << Where::StateFolder;
        QTest::newRow("session end, state folder fails")
            << Exit::SessionEnd << Broken::StateFolder << kStillOpen << Where::DefaultFolder;
        QTest::newRow("session end, every folder fails")
            << Exit::SessionEnd << Broken::Everything << kStillOpen << Where::Nowhere;
        // Then it asks the application to quit, which would close the window: nobody is asked.
        QTest::newRow("session quit, kept")
            << Exit::SessionQuit << Broken::Nothing << 0 << Where::StateFolder;
        QTest::newRow("session quit, state folder fails")
            << Exit::SessionQuit << Broken::StateFolder << 0 << Where::DefaultFolder;
        QTest::newRow("session quit, every folder fails")
            << Exit::SessionQuit << Broken::Everything << 1 << Where::Nowhere;
    }

    void everyExit() {
        QFETCH(Exit, exit);
        QFETCH(Broken, broken);
        QFETCH(int, status);
        QFETCH(Where, where);
        breakFolders(broken);
        const Document drawing = drawingOf(3);
        form->changeDocument(drawing);

        QCOMPARE(statusAfter([&] { exitBy(exit); }), status);

        const QList<Document> inState = keptIn(scratch->stateFolder());
        const QList<Document> inDefault = keptIn(scratch->defaultFolder());
        QCOMPARE(inState,
                 where == Where::StateFolder ? QList<Document>{drawing} : QList<Document>{});
        QCOMPARE(inDefault,
                 where == Where::DefaultFolder ? QList<Document>{drawing} : QList<Document>{});
        const bool asked = exit == Exit::Button || exit == Exit::CtrlQ || exit == Exit::CloseButton;
        if (status == kStillOpen) {
            // Nothing lost: the drawing is still on screen.
            QVERIFY(form->isVisible());
            QVERIFY(form->document() == drawing);
        }
        QCOMPARE(visibleKeepFailedBoxes(), asked && where == Where::Nowhere ? 1 : 0);
        if (exit == Exit::SessionEnd) QCOMPARE(form->drawingLost(), where == Where::Nowhere);
        if (!asked || where != Where::Nowhere) return;

        QMessageBox* box = keepFailedBox();
        const QString prefix =
            QStringLiteral("Не удалось сохранить рисунок до следующего запуска: ");
        QVERIFY2(box->text().startsWith(prefix), qPrintable(box->text()));
        // The reason names the folder that failed.
        QVERIFY2(box->text().contains(scratch->stateFolder()), qPrintable(box->text()));
        QVERIFY2(box->text().size() > prefix.size() + scratch->stateFolder().size() + 8,
                 qPrintable(box->text()));
        QStringList texts;
        for (QAbstractButton* button : box->buttons()) texts << button->text();
        texts.sort();
        QCOMPARE(texts, (QStringList{QStringLiteral("Выйти без сохранения"),
                                     QStringLiteral("Отмена"), QStringLiteral("Сохранить как…")}));
        QCOMPARE(box->defaultButton(), buttonOf(box, QStringLiteral("Отмена")));
    }

    // What each answer to the question does, the state folder refusing the drawing.
    void answers_data() {
        QTest::addColumn<QString>("answer");        // a button's text, "Escape", or "" for none yet
        QTest::addColumn<QString>("inSaveDialog");  // "save", "cancel", "" when none opens
        QTest::addColumn<int>("status");
        QTest::newRow("Escape") << "Escape"
                                << "" << kStillOpen;
        QTest::newRow("«Отмена»") << "Отмена"
                                  << "" << kStillOpen;
        QTest::newRow("«Выйти без сохранения»") << "Выйти без сохранения"
                                                << "" << 0;
        QTest::newRow("«Сохранить как…», saved") << "Сохранить как…"
                                                 << "save" << 0;
        QTest::newRow("«Сохранить как…», cancelled") << "Сохранить как…"
                                                     << "cancel" << kStillOpen;
    }

    void answers() {
        QFETCH(QString, answer);
        QFETCH(QString, inSaveDialog);
        QFETCH(int, status);
        breakFolders(Broken::StateFolder);
        const Document drawing = drawingOf(7);
        form->changeDocument(drawing);
        QString saved;  // the file the save dialog writes, once it is open

        const int ended = statusAfter([&] {
            QVERIFY(!form->quit());
            QMessageBox* box = keepFailedBox();
            QVERIFY(box);
            if (answer == QLatin1String("Escape")) {
                // As a person's key: to the question, which has the focus.
                QVERIFY(QTest::qWaitForWindowActive(box));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else {
                QTest::mouseClick(buttonOf(box, answer), Qt::LeftButton);
            }
            if (inSaveDialog.isEmpty()) {
                QVERIFY(!curedit::testing::openWindow<SaveDialog>());
                return;
            }
            auto* dialog = curedit::testing::openWindow<SaveDialog>();
            QVERIFY(dialog);
            saved = dialog->folder() + QStringLiteral("/сохранённый.cur");
            if (inSaveDialog == QLatin1String("cancel")) {
                QVERIFY(curedit::testing::clickButton(dialog, "Command2"));
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
            name->setText(QStringLiteral("сохранённый"));
            QVERIFY(curedit::testing::clickButton(dialog, "Command1"));
        });
        QCOMPARE(ended, status);
        QCOMPARE(visibleKeepFailedBoxes(), 0);
        QCOMPARE(QFile::exists(saved), inSaveDialog == QLatin1String("save"));
        if (QFile::exists(saved)) {
            const Result<OpenedCursor> opened =
                openCursorFile(std::filesystem::path(QFile::encodeName(saved).toStdString()));
            QVERIFY(opened.ok());
            QVERIFY(opened->drawing() == drawing);
        }
        if (status == kStillOpen) {
            QVERIFY(form->isVisible());
            QVERIFY(form->document() == drawing);
            // Asked again at the next exit.
            QCOMPARE(statusAfter([&] { form->close(); }), kStillOpen);
            QCOMPARE(visibleKeepFailedBoxes(), 1);
            QTest::keyClick(keepFailedBox(), Qt::Key_Escape);
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
            // A save made later, of the user's own accord, ends nothing.
            QCOMPARE(statusAfter([&] {
                         QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
                         SaveDialog* dialog = curedit::testing::openWindow<SaveDialog>();
                         QVERIFY(dialog);
                         dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))
                             ->setText(QStringLiteral("later"));
                         QVERIFY(curedit::testing::clickButton(dialog, "Command1"));
                     }),
                     kStillOpen);
            QVERIFY(!form->isModified());
        }
    }

    // The close button while the save dialog is open: «Сохранить как…» goes on in that dialog,
    // and its save ends the program.
    void saveAsInTheDialogAlreadyOpen() {
        breakFolders(Broken::StateFolder);
        form->changeDocument(drawingOf(5));
        QString saved;
        QCOMPARE(statusAfter([&] {
                     QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
                     SaveDialog* dialog = curedit::testing::openWindow<SaveDialog>();
                     QVERIFY(dialog);
                     QVERIFY(!form->isEnabled());
                     exitBy(Exit::CloseButton);
                     QMessageBox* box = keepFailedBox();
                     QVERIFY(box && box->isEnabled());
                     QTest::mouseClick(buttonOf(box, QStringLiteral("Сохранить как…")),
                                       Qt::LeftButton);
                     QCOMPARE(curedit::testing::openWindowCount<SaveDialog>(), 1);
                     QCOMPARE(curedit::testing::openWindow<SaveDialog>(), dialog);
                     dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))
                         ->setText(QStringLiteral("b"));
                     saved = dialog->folder() + QStringLiteral("/b.cur");
                     QVERIFY(curedit::testing::clickButton(dialog, "Command1"));
                 }),
                 0);
        QVERIFY(QFile::exists(saved));
    }

    // The question stands: another exit raises it instead of asking twice.
    void askedOnce() {
        breakFolders(Broken::StateFolder);
        form->changeDocument(drawingOf(1));
        QCOMPARE(statusAfter([&] {
                     exitBy(Exit::Button);
                     exitBy(Exit::CloseButton);
                     exitBy(Exit::CtrlQ);
                 }),
                 kStillOpen);
        QCOMPARE(visibleKeepFailedBoxes(), 1);
        // Nobody to answer it now: SIGTERM keeps where it can and ends.
        QCOMPARE(statusAfter([&] { exitBy(Exit::Sigterm); }), 0);
        QCOMPARE(keptIn(scratch->defaultFolder()), QList<Document>{drawingOf(1)});
    }

    // A drawing saved after a failed unattended keep is lost no more.
    void sessionEndThenSaved() {
        breakFolders(Broken::Everything);
        form->changeDocument(drawingOf(2));
        QVERIFY(!form->keepUnsaved());
        QVERIFY(form->drawingLost());
        QVERIFY(form->saveFile(scratch->homeFolder() + QStringLiteral("/a.cur")).ok());
        QVERIFY(!form->drawingLost());
    }

    // Two editors start over the same kept drawings: each shows its own, and after either
    // order of exits every drawing one of them showed is kept.
    void twoEditorsNeverShareAKeptDrawing_data() {
        QTest::addColumn<bool>("changedOneEndsFirst");
        QTest::newRow("the changed one ends first") << true;
        QTest::newRow("the unchanged one ends first") << false;
    }

    void twoEditorsNeverShareAKeptDrawing() {
        QFETCH(bool, changedOneEndsFirst);
        QVERIFY(recovery::keep(Cursor(drawingOf(1)), {}).ok());
        QVERIFY(recovery::keep(Cursor(drawingOf(2)), {}).ok());
        form->restoreKept();
        std::unique_ptr<MainWindow> second = newEditor();
        second->restoreKept();
        std::unique_ptr<MainWindow> third = newEditor();
        third->restoreKept();
        QVERIFY(form->document() == drawingOf(2));  // the newest
        QVERIFY(second->document() == drawingOf(1));
        QVERIFY(third->document() == Document());  // nothing unclaimed is left

        // The first paints and ends: its drawing is kept anew, its older self goes.
        Document painted = drawingOf(2);
        painted.setCell(0, 0, CellKind::Inverse);
        painted.setCell(1, 0, CellKind::Inverse);
        form->changeDocument(painted);
        auto endFirst = [&] {
            QCOMPARE(statusAfter([&] { form->quit(); }), 0);
            form.reset();
        };
        auto endSecond = [&] {
            QCOMPARE(statusAfter([&] { second->quit(); }), 0);
            second.reset();
        };
        if (changedOneEndsFirst) {
            endFirst();
            endSecond();
        } else {
            endSecond();
            endFirst();
        }
        QCOMPARE(statusAfter([&] { third->quit(); }), 0);
        third.reset();
        QList<Document> kept = keptIn(scratch->stateFolder());
        QCOMPARE(kept.size(), 2);
        QVERIFY(kept.contains(painted));
        QVERIFY(kept.contains(drawingOf(1)));

        // Both come back, one to each editor started next.
        form = newEditor();
        form->restoreKept();
        second = newEditor();
        second->restoreKept();
        QVERIFY(form->document() == painted);
        QVERIFY(second->document() == drawingOf(1));
    }

    // A drawing kept while the editor goes on (the session manager asks so) stays its own:
    // an editor started meanwhile does not show it, and once the first ends it comes back.
    void keptWhileRunningStaysClaimed() {
        form->changeDocument(drawingOf(4));
        QVERIFY(form->keepUnsaved());
        std::unique_ptr<MainWindow> second = newEditor();
        second->restoreKept();
        QVERIFY(second->document() == Document());
        Document more = drawingOf(4);
        more.setCell(31, 31, CellKind::Black);
        more.setCell(30, 31, CellKind::White);
        form->changeDocument(more);
        QCOMPARE(statusAfter([&] { form->quit(); }), 0);
        QCOMPARE(keptIn(scratch->stateFolder()), QList<Document>{more});
        form.reset();
        second.reset();
        form = newEditor();
        form->restoreKept();
        QVERIFY(form->document() == more);
    }
};

QTEST_MAIN(TestExits)
#include "tst_exits.moc"
