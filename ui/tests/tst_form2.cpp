// Saving end to end through the real main window: "Сохранить" opens the save dialog, the
// user types a name (and may pick a folder in the folder chooser), "Принять" closes the
// dialog, and the main window's next heartbeat writes the file.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "bitmaps.h"
#include "cursorfile.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

// Why bytes are not the default cursor's file, or an empty text when they are: the header
// with hotspot (15, 15), then 128 XOR bytes of 0 and 128 AND bytes of 255.
QString notDefaultCursorFile(const QByteArray& bytes) {
    // The total is 22 header bytes, 40 for the bitmap header, 8 for a two-colour palette and two
    // masks of 32 rows by 4 bytes: 70 + 128 + 128 = 326. Checking it first keeps the indexing
    // below inside the array.
    if (bytes.size() != 326) return QStringLiteral("%1 bytes, not 326").arg(bytes.size());
    // Numbers are stored low byte first: 48, 1 is 48 + 256 = 304, the size of the image without
    // these 22 bytes (326 - 22), and the 22 after it is the offset where the image begins.
    const int header[] = {0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 15, 0, 15, 0, 48, 1, 0, 0, 22, 0, 0, 0};
    for (int i = 0; i < 22; ++i) {
        if (static_cast<quint8>(bytes[i]) != header[i]) {
            return QStringLiteral("byte %1 is %2, not %3")
                .arg(i)
                .arg(static_cast<quint8>(bytes[i]))
                .arg(header[i]);
        }
    }
    // Bytes 22 to 69, the bitmap header and palette, are not compared. XOR 0 with AND 1 leaves the
    // screen as it is, so the two loops together ask for a fully transparent picture.
    for (int i = 70; i < 198; ++i) {
        if (bytes[i] != 0) return QStringLiteral("XOR byte %1 is not 0").arg(i);
    }
    for (int i = 198; i < 326; ++i) {
        // The cast matters here: where char is signed, a stored 255 reads as -1 and would never
        // equal 255.
        if (static_cast<quint8>(bytes[i]) != 255)
            return QStringLiteral("AND byte %1 is not 255").arg(i);
    }
    return {};
}

}  // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so no test sees the folder
// or main window of another.
class TestForm2 : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void defaultCursorSavedUnderDefaultName();
    void typedNameKeepsOnlyAllowedCharacters();
    void emptyNameSavesDotCur();
    void enterInTheNameBoxAccepts();
    void chosenFolderShowsAndReceivesTheNextSaves();
    void cancelWritesNothingAndMainWindowIsUsableAgain();
    void pastedNameThatCannotBeSavedIsRefused_data();
    void pastedNameThatCannotBeSavedIsRefused();

  private:
    Form2* openSaveDialog();
    // A press and release on the canvas at a client position; true when it painted cell
    // (1, 1) white, the start-up tool.
    bool paintsFirstCell();

    std::unique_ptr<WorkingFolder> folder_;
    std::unique_ptr<Form1> form_;
};

void TestForm2::init() {
    folder_ = std::make_unique<WorkingFolder>();
    QVERIFY(folder_->isValid());
    form_ = std::make_unique<Form1>(builtins());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestForm2::cleanup() {
    // Leftover dialogs go first, while the main window still exists. The main window is spared
    // because form_ owns it and deletes it on the next line.
    deleteWindowsBut(form_.get());
    form_.reset();
    folder_.reset();
}

Form2* TestForm2::openSaveDialog() {
    if (!clickButton(form_.get(), "Command1")) return nullptr;  // "Сохранить"
    return openWindow<Form2>();
}

// state is a reference, so the last line reads the cell as it is after the click. A cell that was
// white already gives false, so true can only mean that this click changed it. White is AND 0 with
// XOR 1.
bool TestForm2::paintsFirstCell() {
    const EditorState& state = form_->state();
    const bool wasWhite = state.andmask[1][1] == 0 && state.xormask[1][1] == 1;
    clickWindow(form_.get(), form_->centralWidget()->mapTo(form_.get(), QPoint(20, 20)));
    return !wasWhite && state.andmask[1][1] == 0 && state.xormask[1][1] == 1;
}

void TestForm2::defaultCursorSavedUnderDefaultName() {
    Form2* dialog = openSaveDialog();
    QVERIFY(dialog);
    QVERIFY(!form_->isEnabled());
    QVERIFY(dialog->isEnabled());
    QCOMPARE(control<QLineEdit>(dialog, "Text2")->text(),
             QDir::toNativeSeparators(folder_->path()));

    QVERIFY(clickButton(dialog, "Command1"));  // "Принять"
    QVERIFY(!dialog->isVisible());
    QVERIFY(form_->isEnabled());
    // qqq stays true from accepting until a heartbeat has dealt with the save. A wait added before
    // these checks could let the timer clear it and write the file early.
    QVERIFY(form_->state().qqq);
    // The dialog writes nothing itself; the heartbeat does.
    QCOMPARE(folder_->entries(), QStringList());

    form_->tick();
    QCOMPARE(folder_->entries(), QStringList{"Имя файла.cur"});
    const QString problem = notDefaultCursorFile(fileBytes(folder_->filePath("Имя файла.cur")));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(!form_->state().qqq);
}

void TestForm2::typedNameKeepsOnlyAllowedCharacters() {
    Form2* dialog = openSaveDialog();
    QVERIFY(dialog);
    auto* text1 = control<QLineEdit>(dialog, "Text1");
    QTest::keyClick(text1, Qt::Key_Backspace);  // the suggested name starts selected
    QTest::keyClicks(text1, "a?b:c");
    // Typed key by key, the ? and : are dropped and the letters around them stay.
    QCOMPARE(text1->text(), QStringLiteral("abc"));
    QVERIFY(clickButton(dialog, "Command1"));
    form_->tick();
    QCOMPARE(folder_->entries(), QStringList{"abc.cur"});
    QCOMPARE(fileBytes(folder_->filePath("abc.cur")).size(), 326);
}

void TestForm2::emptyNameSavesDotCur() {
    Form2* dialog = openSaveDialog();
    QVERIFY(dialog);
    auto* text1 = control<QLineEdit>(dialog, "Text1");
    QTest::keyClick(text1, Qt::Key_Backspace);
    QCOMPARE(text1->text(), QString());
    QVERIFY(clickButton(dialog, "Command1"));
    form_->tick();
    // An empty name still gets the extension. The comparison needs entries() to list hidden files,
    // since a leading dot hides a file on Unix.
    QCOMPARE(folder_->entries(), QStringList{".cur"});
    const QString problem = notDefaultCursorFile(fileBytes(folder_->filePath(".cur")));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestForm2::enterInTheNameBoxAccepts() {
    Form2* dialog = openSaveDialog();
    QVERIFY(dialog);
    auto* text1 = control<QLineEdit>(dialog, "Text1");
    QTest::keyClicks(text1, "arrow");
    QTest::keyClick(text1, Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QVERIFY(form_->isEnabled());
    form_->tick();
    QCOMPARE(folder_->entries(), QStringList{"arrow.cur"});
}

void TestForm2::chosenFolderShowsAndReceivesTheNextSaves() {
    QVERIFY(QDir(folder_->path()).mkdir("выбранная"));
    const QString chosen = folder_->filePath("выбранная");
    Form2* dialog = openSaveDialog();
    QVERIFY(dialog);
    QVERIFY(clickButton(dialog, "Command3"));  // "..."
    // QPointer turns null when the chooser is deleted, which the wait further down watches for; a
    // plain pointer would dangle there.
    QPointer<Form3> chooser = openWindow<Form3>();
    QVERIFY(chooser);
    QVERIFY(!dialog->isEnabled());
    QVERIFY(!form_->isEnabled());

    // Dir1 opens at the working folder; its new subfolder appears once the model has read it.
    auto* dir1 = control<QTreeView>(chooser, "Dir1");
    QModelIndex target;
    // Polls for up to 5 seconds while events are processed. The search starts at the first child
    // of the current folder and covers only its siblings. Until there are children the start index
    // is invalid, nothing matches and the next round tries again.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QModelIndexList hits = dir1->model()->match(
                dir1->currentIndex().isValid() ? dir1->model()->index(0, 0, dir1->currentIndex())
                                               : QModelIndex(),
                Qt::DisplayRole, "выбранная", 1, Qt::MatchExactly);
            target = hits.isEmpty() ? QModelIndex() : hits.first();
            // A valid index is not enough: the rectangle is empty while the item is not shown, and
            // there would be no point to click.
            return target.isValid() && !dir1->visualRect(target).isEmpty();
        }(),
        5000);
    dir1->scrollTo(target);
    QVERIFY(dir1->viewport()->rect().contains(dir1->visualRect(target).center()));
    QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {}, dir1->visualRect(target).center());
    QCOMPARE(chooser->chosenFolder(), chosen);
    QVERIFY(clickButton(chooser, "Command1"));  // "Принять"

    QTRY_VERIFY(!chooser);
    QVERIFY(dialog->isEnabled());
    // Only one level is released: the save dialog is still open, so the main window stays disabled
    // until that closes too.
    QVERIFY(!form_->isEnabled());
    QCOMPARE(QDir::currentPath(), chosen);
    QCOMPARE(control<QLineEdit>(dialog, "Text2")->text(), QDir::toNativeSeparators(chosen));

    QVERIFY(clickButton(dialog, "Command1"));
    form_->tick();
    QCOMPARE(QDir(chosen).entryList(QDir::Files), QStringList{"Имя файла.cur"});
    QCOMPARE(folder_->entries(), QStringList{"выбранная"});

    // The chosen folder stays the working folder for the next save dialog.
    dialog = openSaveDialog();
    QVERIFY(dialog);
    QCOMPARE(control<QLineEdit>(dialog, "Text2")->text(), QDir::toNativeSeparators(chosen));
    auto* text1 = control<QLineEdit>(dialog, "Text1");
    QTest::keyClick(text1, Qt::Key_Backspace);
    QTest::keyClicks(text1, "second");
    QVERIFY(clickButton(dialog, "Command1"));
    form_->tick();
    // Both files must be there, so the second save did not replace the first. The extra
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    QCOMPARE(QDir(chosen).entryList(QDir::Files), (QStringList{"second.cur", "Имя файла.cur"}));
}

void TestForm2::cancelWritesNothingAndMainWindowIsUsableAgain() {
    Form2* dialog = openSaveDialog();
    QVERIFY(dialog);
    QVERIFY(!paintsFirstCell());  // disabled while the dialog is open
    QTest::keyClicks(control<QLineEdit>(dialog, "Text1"), "x");
    QVERIFY(clickButton(dialog, "Command2"));  // "Отменить"
    QVERIFY(!dialog->isVisible());
    QVERIFY(form_->isEnabled());
    QVERIFY(!form_->state().qqq);
    form_->tick();
    QTest::qWait(30);  // the heartbeat runs on by itself
    QCOMPARE(folder_->entries(), QStringList());
    QVERIFY(paintsFirstCell());
}

void TestForm2::pastedNameThatCannotBeSavedIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("slash") << "a/b"
                           << "не может содержать";
    QTest::newRow("into an existing subfolder") << "sub/x"
                                                << "не может содержать";
    QTest::newRow("out of the folder") << "../escaped"
                                       << "не может содержать";
    QTest::newRow("backslash") << "a\\b"
                               << "не может содержать";
    QTest::newRow("line break") << "a\nb"
                                << "не может содержать";
    // Longer than the 255 characters many file systems allow, and made of letters only, so that
    // length is the sole reason to refuse it.
    QTest::newRow("too long") << QString(300, u'a') << "слишком длинное";
}

void TestForm2::pastedNameThatCannotBeSavedIsRefused() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(folder_->path()).mkdir("sub"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(name);
    // Read back first, since without a working clipboard the paste below would fail for a reason
    // that has nothing to do with the dialog.
    if (clipboard->text() != name) QSKIP("this platform has no clipboard");

    Form2* dialog = openSaveDialog();
    QVERIFY(dialog);
    auto* text1 = control<QLineEdit>(dialog, "Text1");
    QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text1->text(), name);  // pasting passes the key filter

    QVERIFY(clickButton(dialog, "Command1"));
    QVERIFY(dialog->isVisible());
    // The click has returned while the box is open, so the box has to be shown without blocking; a
    // nested exec() would hold the test here until the box was closed.
    auto* box = dialog->findChild<QMessageBox*>("nameErrorBox");
    QVERIFY(box && box->isVisible());
    QVERIFY2(box->text().contains(reason), qPrintable(box->text()));
    QVERIFY(!form_->state().qqq);
    QVERIFY(!form_->isEnabled());
    form_->tick();
    QTest::qWait(30);
    QCOMPARE(folder_->entries(), QStringList{"sub"});
    // The listing above would not reveal a file written inside sub or one level up, which the rows
    // with sub/x and ../escaped aim at.
    QCOMPARE(QDir(folder_->filePath("sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(!QFileInfo::exists(folder_->filePath("../escaped.cur")));

    // Once the name is put right the dialog saves as usual.
    box->close();
    // The refused name has to be selected for the typed one to replace it instead of being added
    // to it.
    text1->selectAll();
    QTest::keyClicks(text1, "fixed");
    QVERIFY(clickButton(dialog, "Command1"));
    QVERIFY(!dialog->isVisible());
    form_->tick();
    QCOMPARE(folder_->entries(), (QStringList{"fixed.cur", "sub"}));
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
