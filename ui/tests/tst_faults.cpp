// Faults of the file system met by the real main window's saves and opens: every failed save
// or open leaves the editor running and the drawing as it was, touches no existing file, and
// shows exactly one message.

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

#include "cursorfile/cursorfile.h"
#include "ui/bitmaps.h"
#include "ui/mainwindow.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

QByteArray cursorBytes(const Document& document) {
    const CursorBytes bytes = encodeCursor(document);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One fault: prepare makes it happen in the test folder (given as its path) and returns the
// save or open to try, or nullopt when the fault could not be set up.
struct Attempt {
    bool save;
    QString path;
    QString message;  // how the message must start
};
struct Fault {
    const char* name;
    std::function<std::optional<Attempt>(const QString& folder)> prepare;
};

QString saveFailure(const QString& name) {
    return QStringLiteral("Не удалось сохранить файл «%1»: ").arg(name);
}

QString openFailure(const QString& path) {
    return QStringLiteral("Не удалось открыть файл «%1»: ").arg(path);
}

Attempt saveTo(const QString& path) { return {true, path, saveFailure(path)}; }
Attempt openFrom(const QString& path) { return {false, path, openFailure(path)}; }

const QString kLongName = QString(300, QLatin1Char('n')) + QStringLiteral(".cur");

std::vector<Fault> faults() {
    return {
        {"save_into_a_removed_folder",
         [](const QString& folder) -> std::optional<Attempt> {
             // The folder was chosen in the save dialog, then removed behind the editor.
             const QString chosen = folder + QStringLiteral("/chosen");
             if (!QDir().mkdir(chosen) || !QDir().rmdir(chosen)) return std::nullopt;
             return saveTo(chosen + QStringLiteral("/a.cur"));
         }},
        {"save_onto_a_folder",
         [](const QString& folder) -> std::optional<Attempt> {
             if (!QDir(folder).mkdir(QStringLiteral("x.cur"))) return std::nullopt;
             return saveTo(folder + QStringLiteral("/x.cur"));
         }},
        {"save_under_a_name_too_long",
         [](const QString& folder) -> std::optional<Attempt> {
             return saveTo(folder + u'/' + kLongName);
         }},
        {"open_a_missing_file",
         [](const QString& folder) -> std::optional<Attempt> {
             return openFrom(folder + QStringLiteral("/gone.cur"));
         }},
        {"open_a_folder",
         [](const QString& folder) -> std::optional<Attempt> {
             if (!QDir(folder).mkdir(QStringLiteral("x.cur"))) return std::nullopt;
             return openFrom(folder + QStringLiteral("/x.cur"));
         }},
        {"open_a_fifo_without_hanging",
         [](const QString& folder) -> std::optional<Attempt> {
             const QString path = folder + QStringLiteral("/x.cur");
             if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0) return std::nullopt;
             return openFrom(path);
         }},
        {"open_a_sparse_gigabyte",
         [](const QString& folder) -> std::optional<Attempt> {
             const QString path = folder + QStringLiteral("/big.cur");
             QFile file(path);
             if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(1) << 30))
                 return std::nullopt;
             return openFrom(path);
         }},
        {"open_a_file_that_shrank_after_it_was_chosen",
         [](const QString& folder) -> std::optional<Attempt> {
             const QString path = folder + QStringLiteral("/shrunk.cur");
             if (!writeFile(path, cursorBytes(Document()))) return std::nullopt;
             if (!QFile::resize(path, 100)) return std::nullopt;  // cut short once chosen
             return openFrom(path);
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
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    auto form = std::make_unique<MainWindow>(builtinBitmaps());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    Document drawing;
    drawing.setCell(0, 0, CellKind::Black);
    drawing.setCell(31, 31, CellKind::Inverse);
    drawing.setHotspot({4, 9});
    form->changeDocument(drawing);
    // A cursor the user keeps beside the one that fails: no fault may touch it.
    const QByteArray kept = cursorBytes(drawing);
    QVERIFY(writeFile(folder.filePath(QStringLiteral("kept.cur")), kept));

    const std::optional<Attempt> attempt = fault.prepare(folder.path());
    QVERIFY2(attempt, "the fault could not be set up");
    if (attempt->save)
        QVERIFY(!form->saveFile(attempt->path).ok());
    else
        QVERIFY(!form->openFile(attempt->path));
    QCoreApplication::processEvents();

    QCOMPARE(visibleErrorBoxes(), 1);
    QMessageBox* box = form->errorBox();
    QVERIFY(box);
    const QString message = box->text();
    QVERIFY2(message.startsWith(attempt->message), qPrintable(message));
    QVERIFY2(message.size() > attempt->message.size(), "no reason given");

    // Nothing of the drawing changed, and the failure is no step of the history.
    QVERIFY(form->document() == drawing);
    form->undo();
    QVERIFY(form->document() == Document());
    form->redo();
    QFile keptFile(folder.filePath(QStringLiteral("kept.cur")));
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QCOMPARE(keptFile.readAll(), kept);
    // No temporary file of a failed save is left behind.
    for (const QString& entry :
         QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        QVERIFY2(!entry.endsWith(QStringLiteral(".tmp")), qPrintable(entry));

    // The editor goes on: a save works once the user fixes the name.
    box->close();
    QVERIFY(form->saveFile(folder.filePath(QStringLiteral("fixed.cur"))).ok());
    QCOMPARE(visibleErrorBoxes(), 0);
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("fixed.cur"))));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
