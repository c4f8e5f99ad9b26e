// Faults of the file system met by the real main window's heartbeat: every failed save or
// open leaves the editor running and the drawing as it was, touches no existing file, and
// shows exactly one message, however many ticks follow.

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "bitmaps.h"
#include "cursorfile.h"
#include "form1.h"
#include "uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

QByteArray cursorBytes(const EditorState& state) {
    const CursorBytes bytes = encodeCursor(toDocument(state));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One fault: prepare makes it happen in the working folder (given as its path), sets the
// pending save or open as the dialogs would, and returns how the message must start, or
// nullopt when the fault could not be set up.
struct Fault {
    const char* name;
    std::function<std::optional<QString>(const QString& folder, EditorState& state)> prepare;
};

QString saveFailure(const QString& name) {
    return QStringLiteral("Не удалось сохранить файл «%1»: ").arg(name);
}

QString openFailure(const QString& path) {
    return QStringLiteral("Не удалось открыть файл «%1»: ").arg(path);
}

const QString kLongName = QString(300, QLatin1Char('n')) + QStringLiteral(".cur");

std::vector<Fault> faults() {
    return {
        {"save_into_a_removed_folder",
         [](const QString& folder, EditorState& s) -> std::optional<QString> {
             // The folder was chosen as the working folder, then removed behind the editor.
             const QString chosen = folder + QStringLiteral("/chosen");
             if (!QDir().mkdir(chosen) || !QDir::setCurrent(chosen) || !QDir().rmdir(chosen))
                 return std::nullopt;
             s.flname = "a.cur";
             s.qqq = true;
             return saveFailure(QStringLiteral("a.cur"));
         }},
        {"save_onto_a_folder",
         [](const QString& folder, EditorState& s) -> std::optional<QString> {
             if (!QDir(folder).mkdir(QStringLiteral("x.cur"))) return std::nullopt;
             s.flname = "x.cur";
             s.qqq = true;
             return saveFailure(QStringLiteral("x.cur"));
         }},
        {"save_under_a_name_too_long",
         [](const QString&, EditorState& s) -> std::optional<QString> {
             s.flname = kLongName.toStdString();
             s.qqq = true;
             return saveFailure(kLongName);
         }},
        {"open_a_missing_file",
         [](const QString& folder, EditorState& s) -> std::optional<QString> {
             const QString path = folder + QStringLiteral("/gone.cur");
             s.flopn = path.toStdString();
             return openFailure(path);
         }},
        {"open_a_folder",
         [](const QString& folder, EditorState& s) -> std::optional<QString> {
             const QString path = folder + QStringLiteral("/x.cur");
             if (!QDir(folder).mkdir(QStringLiteral("x.cur"))) return std::nullopt;
             s.flopn = path.toStdString();
             return openFailure(path);
         }},
        {"open_a_fifo_without_hanging",
         [](const QString& folder, EditorState& s) -> std::optional<QString> {
             const QString path = folder + QStringLiteral("/x.cur");
             if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0) return std::nullopt;
             s.flopn = path.toStdString();
             return openFailure(path);
         }},
        {"open_a_sparse_gigabyte",
         [](const QString& folder, EditorState& s) -> std::optional<QString> {
             const QString path = folder + QStringLiteral("/big.cur");
             QFile file(path);
             if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(1) << 30))
                 return std::nullopt;
             s.flopn = path.toStdString();
             return openFailure(path);
         }},
        {"open_a_file_that_shrank_after_it_was_chosen",
         [](const QString& folder, EditorState& s) -> std::optional<QString> {
             const QString path = folder + QStringLiteral("/shrunk.cur");
             if (!writeFile(path, cursorBytes(startUp()))) return std::nullopt;
             s.flopn = path.toStdString();                        // chosen in the open dialog...
             if (!QFile::resize(path, 100)) return std::nullopt;  // ...cut short before the tick
             return openFailure(path);
         }},
    };
}

}  // namespace

class TestFaults : public QObject {
    Q_OBJECT

  private slots:
    void faultLeavesDrawingAndFilesAndShowsOneMessage_data();
    void faultLeavesDrawingAndFilesAndShowsOneMessage();
};

void TestFaults::faultLeavesDrawingAndFilesAndShowsOneMessage_data() {
    QTest::addColumn<int>("row");
    const std::vector<Fault> all = faults();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) QTest::newRow(all[i].name) << i;
}

void TestFaults::faultLeavesDrawingAndFilesAndShowsOneMessage() {
    QFETCH(int, row);
    const Fault fault = faults()[static_cast<std::size_t>(row)];
    WorkingFolder folder;
    QVERIFY(folder.isValid());

    auto form = std::make_unique<Form1>(builtins());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    EditorState& state = form->state();
    setCell(state, 1, 1, CellKind::Black);
    setCell(state, 32, 32, CellKind::Inverse);
    state.hotx = 4;
    state.hoty = 9;
    // A cursor the user keeps beside the one that fails: no fault may touch it.
    const QByteArray kept = cursorBytes(state);
    QVERIFY(writeFile(folder.filePath(QStringLiteral("kept.cur")), kept));

    const std::optional<QString> expected = fault.prepare(folder.path(), state);
    QVERIFY2(expected, "the fault could not be set up");
    const EditorState before = state;
    for (int i = 0; i < 5; ++i) form->tick();

    QCOMPARE(visibleErrorBoxes(), 1);
    QMessageBox* box = form->errorBox();
    QVERIFY(box);
    const QString message = box->text();
    QVERIFY2(message.startsWith(*expected), qPrintable(message));
    QVERIFY2(message.size() > expected->size(), "no reason given");

    // Nothing is retried and nothing of the drawing changed.
    QVERIFY(!state.qqq);
    QVERIFY(state.flopn.empty());
    QCOMPARE(state.hotx, before.hotx);
    QCOMPARE(state.hoty, before.hoty);
    QVERIFY(state.cellpic == before.cellpic);
    QVERIFY(state.andmask == before.andmask);
    QVERIFY(state.xormask == before.xormask);
    QDir::setCurrent(folder.path());
    QFile keptFile(folder.filePath(QStringLiteral("kept.cur")));
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QCOMPARE(keptFile.readAll(), kept);
    // No temporary file of a failed save is left behind.
    for (const QString& entry : folder.entries())
        QVERIFY2(!entry.endsWith(QStringLiteral(".tmp")), qPrintable(entry));

    // The editor goes on: the heartbeat runs and a save works once the user fixes the name.
    QVERIFY(form->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    box->close();
    state.flname = "fixed.cur";
    state.qqq = true;
    form->tick();
    QCOMPARE(visibleErrorBoxes(), 0);
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("fixed.cur"))));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
