// «Файл → Недавние файлы» and the dialogs' folders through the real main window, each test
// with scratch settings of its own: the order of the list, choosing a file, a file gone
// since, what a new window (a new run) finds, and settings files that are broken.

#include <sys/stat.h>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "cursorfile/cursorfile.h"
#include "exchange/settings.h"
#include "ui/mainwindow.h"
#include "ui/opendialog.h"
#include "ui/recentfiles.h"
#include "ui/savedialog.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

Document drawingWithCell(int column) {
    Document drawing;
    drawing.setCell(column, 0, CellKind::Black);
    return drawing;
}

bool writeText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The visible top-level QFileDialog, or null.
QFileDialog* openFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

}  // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void opensAndSavesAreListedNewestFirst();
    void choosingAFileOpensIt();
    void aMissingFileIsTakenOffTheListWithItsMessage();
    void theListAndTheFoldersOutliveTheWindow();
    void brokenSettingsDoNotStopTheWindow_data();
    void brokenSettingsDoNotStopTheWindow();

  private:
    void newWindow();
    RecentFilesMenu* menu() const;
    // The paths the menu lists, top to bottom.
    QStringList listed() const;
    // Writes a drawing into the working folder and returns its absolute path.
    QString cursorFile(const QString& name, int column);

    std::unique_ptr<ScratchSettings> settings_;
    std::unique_ptr<WorkingFolder> folder_;
    std::unique_ptr<MainWindow> form_;
};

void TestRecentFiles::init() {
    settings_ = std::make_unique<ScratchSettings>();
    QVERIFY(settings_->isValid());
    folder_ = std::make_unique<WorkingFolder>();
    QVERIFY(folder_->isValid());
    newWindow();
}

void TestRecentFiles::cleanup() {
    deleteWindowsBut(form_.get());
    form_.reset();
    folder_.reset();
    settings_.reset();
}

void TestRecentFiles::newWindow() {
    deleteWindowsBut(form_.get());
    form_.reset();
    form_ = std::make_unique<MainWindow>(builtinBitmaps());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

RecentFilesMenu* TestRecentFiles::menu() const {
    return form_->findChild<RecentFilesMenu*>(QStringLiteral("recentFilesMenu"));
}

QStringList TestRecentFiles::listed() const {
    QStringList paths;
    for (QAction* item : menu()->actions()) paths << item->data().toString();
    return paths;
}

QString TestRecentFiles::cursorFile(const QString& name, int column) {
    const QString path = folder_->filePath(name);
    if (!writeCursorFile(QFile::encodeName(path).toStdString(), drawingWithCell(column)).ok())
        return {};
    return path;
}

void TestRecentFiles::opensAndSavesAreListedNewestFirst() {
    QVERIFY(menu());
    // In «Файл», right after «Сохранить…»; nothing to choose yet.
    const QList<QAction*> fileItems =
        form_->findChild<QMenu*>(QStringLiteral("fileMenu"))->actions();
    const qsizetype at = fileItems.indexOf(menu()->menuAction());
    QVERIFY(at > 0);
    QCOMPARE(fileItems[at - 1]->objectName(), QStringLiteral("saveAction"));
    QCOMPARE(menu()->title(), QStringLiteral("&Недавние файлы"));
    QVERIFY(!menu()->menuAction()->isEnabled());

    const QString a = cursorFile(QStringLiteral("a.cur"), 1);
    const QString b = cursorFile(QStringLiteral("b & c.cur"), 2);
    QVERIFY(form_->openFile(a));
    QVERIFY(form_->openFile(b));
    QCOMPARE(listed(), (QStringList{b, a}));
    QVERIFY(menu()->menuAction()->isEnabled());
    // Numbered for the keyboard; an ampersand of the name stays one.
    QCOMPARE(menu()->actions()[0]->text(), QStringLiteral("&1 ") + folder_->path() + "/b && c.cur");
    QCOMPARE(menu()->actions()[1]->text(), QStringLiteral("&2 ") + a);
    QCOMPARE(menu()->actions()[1]->toolTip(), a);

    const QString saved = folder_->filePath(QStringLiteral("saved.cur"));
    QVERIFY(form_->saveFile(saved).ok());
    QCOMPARE(listed(), (QStringList{saved, b, a}));
    // Opened again, a file moves up rather than coming twice.
    QVERIFY(form_->openFile(a));
    QCOMPARE(listed(), (QStringList{a, saved, b}));
    // A refused open is no open.
    QVERIFY(writeText(folder_->filePath(QStringLiteral("text.cur")), "not a cursor"));
    QVERIFY(!form_->openFile(folder_->filePath(QStringLiteral("text.cur"))));
    QCOMPARE(listed(), (QStringList{a, saved, b}));

    // Ten at most: the oldest goes.
    for (int i = 0; i < 10; ++i)
        QVERIFY(form_->openFile(cursorFile(QStringLiteral("n%1.cur").arg(i), i)));
    QCOMPARE(listed().size(), 10);
    QCOMPARE(listed().first(), folder_->filePath(QStringLiteral("n9.cur")));
    QCOMPARE(listed().last(), folder_->filePath(QStringLiteral("n0.cur")));
    QCOMPARE(menu()->actions().last()->text(), "1&0 " + folder_->filePath("n0.cur"));
}

void TestRecentFiles::choosingAFileOpensIt() {
    const QString a = cursorFile(QStringLiteral("a.cur"), 1);
    const QString b = cursorFile(QStringLiteral("b.cur"), 2);
    QVERIFY(form_->openFile(a));
    QVERIFY(form_->openFile(b));
    QVERIFY(form_->document() == drawingWithCell(2));

    menu()->actions()[1]->trigger();
    QVERIFY(form_->document() == drawingWithCell(1));
    QCOMPARE(form_->windowTitle(), QStringLiteral("a.cur[*] — Редактор курсоров(ч/б)"));
    QCOMPARE(form_->errorBox(), nullptr);
    QCOMPARE(listed(), (QStringList{a, b}));
}

void TestRecentFiles::aMissingFileIsTakenOffTheListWithItsMessage() {
    const QString a = cursorFile(QStringLiteral("a.cur"), 1);
    const QString b = cursorFile(QStringLiteral("b.cur"), 2);
    QVERIFY(form_->openFile(a));
    QVERIFY(form_->openFile(b));
    QVERIFY(QFile::remove(a));

    menu()->actions()[1]->trigger();
    QVERIFY(form_->errorBox());
    QCOMPARE(form_->errorBox()->text(),
             QStringLiteral("Не удалось открыть файл «%1»: нет такого файла").arg(a));
    // The drawing stays; the list lost only the missing file, in this run and the next.
    QVERIFY(form_->document() == drawingWithCell(2));
    QCOMPARE(listed(), QStringList{b});
    newWindow();
    QCOMPARE(listed(), QStringList{b});
}

void TestRecentFiles::theListAndTheFoldersOutliveTheWindow() {
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("opened")));
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("pictures")));
    const QString opened = cursorFile(QStringLiteral("opened/x.cur"), 3);

    // Opened through the open dialog, from a folder of its own.
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    QPointer<OpenDialog> open = openWindow<OpenDialog>();
    QVERIFY(open);
    QCOMPARE(open->folder(), folder_->path());
    emit open->openRequested(opened);
    open->close();
    QCOMPARE(form_->filePath(), opened);

    // Exported as PNG into another.
    form_->findChild<QAction*>(QStringLiteral("exportPngAction"))->trigger();
    QPointer<QFileDialog> exporter = openFileDialog();
    QVERIFY(exporter);
    QCOMPARE(QDir(exporter->directory()).absolutePath(), folder_->filePath("opened"));
    const QString picture = folder_->filePath(QStringLiteral("pictures/x.png"));
    exporter->selectFile(picture);
    static_cast<QDialog*>(exporter.data())->accept();  // as «Сохранить» does
    QTRY_VERIFY(QFileInfo::exists(picture));

    // Saved through the save dialog into a third; the saved file heads the list.
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("saved")));
    const QString saved = folder_->filePath(QStringLiteral("saved/y.cur"));
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QPointer<SaveDialog> save = openWindow<SaveDialog>();
    QVERIFY(save);
    emit save->saveRequested(saved);  // what «Принять» asks for
    QTRY_VERIFY(!save || !save->isVisible());
    QVERIFY(QFileInfo::exists(saved));

    // A new run: the list is there, and each dialog starts where it was last used, though the
    // window has no file and another working folder.
    const WorkingFolder elsewhere;
    QVERIFY(elsewhere.isValid());
    newWindow();
    QCOMPARE(form_->filePath(), QString());
    QCOMPARE(listed(), (QStringList{saved, opened}));
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    open = openWindow<OpenDialog>();
    QVERIFY(open);
    QCOMPARE(open->folder(), folder_->filePath("opened"));
    open->close();
    QTRY_VERIFY(form_->isEnabled());
    form_->findChild<QAction*>(QStringLiteral("exportPngAction"))->trigger();
    exporter = openFileDialog();
    QVERIFY(exporter);
    QCOMPARE(QDir(exporter->directory()).absolutePath(), folder_->filePath("pictures"));
    // The proposed name is still the drawing's, in that folder.
    QCOMPARE(exporter->selectedFiles(), QStringList{folder_->filePath("pictures/cursor.png")});
    exporter->reject();
    // The save dialog of a drawing without a file proposes where the last save went.
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    save = openWindow<SaveDialog>();
    QVERIFY(save);
    QCOMPARE(save->folder(), folder_->filePath("saved"));
}

void TestRecentFiles::brokenSettingsDoNotStopTheWindow_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("a pipe in its place") << "pipe";
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("hostile values") << "values";
    QTest::newRow("a file where its folder goes") << "file for folder";
}

void TestRecentFiles::brokenSettingsDoNotStopTheWindow() {
    QFETCH(QString, kind);
    form_.reset();
    const QString file = settings_->file();
    const QString folder = QFileInfo(file).absolutePath();
    if (kind == "file for folder") {
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QVERIFY(writeText(folder, "x"));
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    if (kind == "folder") QVERIFY(QDir().mkpath(file));
    if (kind == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    if (kind == "garbage") {
        QByteArray bytes;
        for (int i = 0; i < 5000; ++i) bytes.append(static_cast<char>((i * 7919) % 251));
        QVERIFY(writeText(file, bytes));
    }
    if (kind == "values")
        QVERIFY(writeText(file,
                          "[General]\nrecentFiles=relative.cur, /x\\ny.cur, @Rect(1 2 3 4), "
                          "@ByteArray(/z.cur)\n[folders]\nopen=/x\\n\nsave=@Point(1 2)\n"));

    newWindow();
    QVERIFY(menu());
    QCOMPARE(listed(), QStringList());
    QVERIFY(!menu()->menuAction()->isEnabled());
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    OpenDialog* open = openWindow<OpenDialog>();
    QVERIFY(open);
    QCOMPARE(open->folder(), folder_->path());
    open->close();
    QTRY_VERIFY(form_->isEnabled());

    // The editor goes on, and lists what this run opens.
    const QString a = cursorFile(QStringLiteral("a.cur"), 1);
    QVERIFY(form_->openFile(a));
    QCOMPARE(listed(), QStringList{a});
    QCOMPARE(form_->errorBox(), nullptr);
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
