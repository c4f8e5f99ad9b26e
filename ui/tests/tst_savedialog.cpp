// The save dialog and its folder chooser against a stand-in owner: what the name box lets
// through, the path saveRequested asks for, the question before a file is replaced, how the
// owner's answer ends or keeps the dialog, and the folder chooser's tree and refusals.

#include <QClipboard>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "ui/folderdialog.h"
#include "ui/savedialog.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

// The model behind Dir1 fills in folders in the background; waits until folder is shown.
QModelIndex shownIndexOf(QTreeView* view, const QString& folder) {
    // Starts invalid. The caller gets an index only once a poll has found the folder in the model.
    QModelIndex found;
    (void)QTest::qWaitFor(
        [&] {
            // The model and the index are fetched afresh on every poll, because rows arriving in
            // between can make an earlier plain QModelIndex stale.
            QAbstractItemModel* model = view->model();
            // The search starts at the first row under the view's root and goes down recursively,
            // stopping at one hit. While that root has no rows the start index is invalid and the
            // list comes back empty, so the poll goes on.
            const QModelIndexList hits =
                model->match(model->index(0, 0, view->rootIndex()), QFileSystemModel::FilePathRole,
                             folder, 1, Qt::MatchExactly | Qt::MatchRecursive);
            found = hits.isEmpty() ? QModelIndex() : hits.first();
            // Being in the model is not enough. An item under a collapsed parent has an empty
            // visual rectangle, so this also waits for the tree to be open down to the folder.
            return found.isValid() && !view->visualRect(found).isEmpty();
        },
        5000);
    // The outcome of the wait is dropped. After five seconds without success this is whatever the
    // last poll found, possibly an invalid index, so callers check isValid() before using it.
    return found;
}

// The visible question of the save dialog whether to replace a file, or null.
QMessageBox* replaceQuestion(QWidget* dialog) {
    auto* box = dialog->findChild<QMessageBox*>("replaceQuestion");
    // An answered box may still exist as a child until the event loop deletes it, so visibility,
    // not existence, tells an open question from a closed one.
    return box && box->isVisible() ? box : nullptr;
}

}  // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for every row of
// its _data function, so no row sees the files, dialogs or recorded signals of another. The slots
// must stay private slots for Qt Test to find and run them.
class TestSaveDialog : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void typedForbiddenCharactersAreDropped_data();
    void typedForbiddenCharactersAreDropped();
    void nameCheck_data();
    void nameCheck();
    void acceptAsksToSaveIntoTheFolder_data();
    void acceptAsksToSaveIntoTheFolder();
    void aPicturesNameAsksForAnExport_data();
    void aPicturesNameAsksForAnExport();
    void saveFinishedClosesOnSuccessOnly();
    void pastedNameThatCannotBeSavedIsRefused_data();
    void pastedNameThatCannotBeSavedIsRefused();
    void existingFileIsReplacedOnlyWhenTheUserAgrees_data();
    void existingFileIsReplacedOnlyWhenTheUserAgrees();
    void folderOfTheSameNameIsNotOfferedForReplacing();

    void chosenFolderBecomesTheSaveFolder();
    void closingSaveDialogClosesItsFolderChooser();
    void folderChooserOpensAtTheSaveFolder();
    void folderChooserClosedOtherwiseChangesNothing_data();
    void folderChooserClosedOtherwiseChangesNothing();
    void folderChooserRefusesVanishedFolder();
    void folderChooserKeepsMarginsWhenResized();
    void folderChooserShowsChosenDrive();

  private:
    // A save dialog over the stand-in owner at the save folder, proposing "Имя файла", with
    // spies on its requests.
    void openDialog();
    // Returns null when «...» cannot be clicked. Callers keep the result in a QPointer, because
    // the chooser deletes itself once closed.
    FolderDialog* openChooser();
    // Looked up on each call through dialog_, so it may be used only while the dialog is alive.
    QLineEdit* text1() const { return control<QLineEdit>(dialog_, "Text1"); }
    QString shownFolder() const { return control<QLineEdit>(dialog_, "Text2")->text(); }

    // The tests compare its path with QDir::currentPath(), to show that no dialog moves the
    // process to another folder.
    std::unique_ptr<WorkingFolder> working_;
    QString saveFolder_;  // a folder of its own, so nothing falls back to the working folder
    std::unique_ptr<QWidget> owner_;
    // Becomes null by itself when the dialog is deleted, which lets tests wait for the deletion
    // with QTRY_VERIFY(!dialog_).
    QPointer<SaveDialog> dialog_;
    // Made in openDialog() together with the dialog it listens to. The first argument of each
    // recorded signal is the full path asked for.
    std::unique_ptr<QSignalSpy> saves_;
    std::unique_ptr<QSignalSpy> folderChanges_;
};

// A failed QVERIFY here returns before the dialog exists, and Qt Test then skips the test
// function, so the tests can rely on dialog_ being set when they begin.
void TestSaveDialog::init() {
    working_ = std::make_unique<WorkingFolder>();
    QVERIFY(working_->isValid());
    QVERIFY(QDir(working_->path()).mkdir("save"));
    saveFolder_ = working_->filePath("save");
    owner_ = std::make_unique<QWidget>();
    owner_->show();
    openDialog();
}

// Undoes init() from the inside out: the spies, then the windows other than the owner, then the
// owner, and the folder last, so that no window outlives the directory it was showing.
void TestSaveDialog::cleanup() {
    saves_.reset();
    folderChanges_.reset();
    deleteWindowsBut(owner_.get());
    owner_.reset();
    working_.reset();
}

void TestSaveDialog::openDialog() {
    dialog_ = new SaveDialog(saveFolder_, QStringLiteral("Имя файла"), owner_.get());
    // Both spies are connected before show(), so a signal sent while the dialog opens would be
    // counted too and would upset the tests that expect an exact number.
    saves_ = std::make_unique<QSignalSpy>(dialog_.data(), &SaveDialog::saveRequested);
    folderChanges_ = std::make_unique<QSignalSpy>(dialog_.data(), &SaveDialog::folderChanged);
    dialog_->show();
}

FolderDialog* TestSaveDialog::openChooser() {
    if (!clickButton(dialog_, "Command3")) return nullptr;  // «...»
    // The chooser is found as an open window after the click returns, so opening it must not block
    // in a nested event loop.
    return openWindow<FolderDialog>();
}

void TestSaveDialog::typedForbiddenCharactersAreDropped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Each row pairs the keys pressed with what the box must hold afterwards. Here '?' and ':' are
    // swallowed one by one and the letters around them stay, giving "abc".
    QTest::newRow("question mark and colon") << "a?b:c"
                                             << "abc";
    QTest::newRow("every forbidden character") << "\"*/:<>?\\|"
                                               << "";
    // Only the slash is dropped. The two dots are ordinary name characters, and without a
    // separator "..x" can no longer lead out of the folder.
    QTest::newRow("path climbing out") << "../x"
                                       << "..x";
    QTest::newRow("allowed punctuation") << "a-b_c.d (1) [2] +;,="
                                         << "a-b_c.d (1) [2] +;,=";
    QTest::newRow("Cyrillic") << "Курсор"
                              << "Курсор";
}

void TestSaveDialog::typedForbiddenCharactersAreDropped() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // The proposed name starts selected, so the first key replaces it.
    QTest::keyClick(text1(), Qt::Key_Backspace);
    // Confirms that one Backspace removed the whole selected name. Otherwise leftovers of the
    // proposal would mix with the typed text below.
    QCOMPARE(text1()->text(), QString());
    typeText(text1(), typed);
    QCOMPARE(text1()->text(), kept);
    // The name the dialog reports must be the filtered text, not the keys as they were pressed.
    QCOMPARE(dialog_->name(), kept);
}

// These names go straight to nameProblem() and skip the key filter, so the check is tested for
// text that arrives in other ways, such as by pasting.
void TestSaveDialog::nameCheck_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("default") << "Имя файла" << true;
    // An empty name is allowed because the extension alone still makes a file name, ".cur".
    QTest::newRow("empty") << "" << true;
    QTest::newRow("dots only") << ".." << true;  // saved as "...cur", inside the folder
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("parent folder") << "../x" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("each forbidden: quote") << "a\"b" << false;
    QTest::newRow("each forbidden: star") << "a*" << false;
    QTest::newRow("each forbidden: colon") << "c:x" << false;
    QTest::newRow("each forbidden: less") << "<" << false;
    QTest::newRow("each forbidden: greater") << ">" << false;
    QTest::newRow("each forbidden: question") << "?" << false;
    QTest::newRow("each forbidden: bar") << "a|b" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("line feed") << "a\nb" << false;
    QTest::newRow("delete character") << QString("a") + QChar(0x7f) << false;
    // 251 + 4 bytes of ".cur" is the longest name a folder holds.
    QTest::newRow("255 bytes with .cur") << QString(251, u'a') << true;
    // The limit counts the extension: 252 letters of one byte plus 4 bytes make 256, one more than
    // fits.
    QTest::newRow("256 bytes with .cur") << QString(252, u'a') << false;
    // Cyrillic letters take two bytes each.
    QTest::newRow("Cyrillic, 254 bytes") << QString(125, u'я') << true;
    // The count is in encoded bytes, not letters: 126 × 2 + 4 = 256 is refused, while 125 × 2 + 4
    // = 254 passes. Two-byte letters with a four-byte extension give only even totals, so 255
    // itself cannot be reached here.
    QTest::newRow("Cyrillic, 256 bytes") << QString(126, u'я') << false;
}

void TestSaveDialog::nameCheck() {
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    // An empty string means the name can be saved; otherwise the string is the reason shown to the
    // user.
    const QString problem = SaveDialog::nameProblem(name, QStringLiteral(".cur"));
    QCOMPARE(problem.isEmpty(), accepted);
    if (accepted) {
        // The folder really holds such a file.
        QFile file(working_->filePath(name + ".cur"));
        // Creating the file checks the accepting rows against the real file system, so a limit set
        // too generously in nameProblem() would fail here.
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        // Opening alone could succeed in some other folder. The listing shows that the file landed
        // directly in this one.
        QVERIFY(working_->entries().contains(name + ".cur"));
    }
}

void TestSaveDialog::acceptAsksToSaveIntoTheFolder_data() {
    QTest::addColumn<QString>("typed");  // "" keeps the proposed name
    QTest::addColumn<bool>("enter");     // Enter in the name box, else «Принять»
    QTest::addColumn<QString>("file");
    QTest::newRow("proposed name") << "" << false << "Имя файла.cur";
    QTest::newRow("proposed name by Enter") << "" << true << "Имя файла.cur";
    QTest::newRow("typed name") << "arrow" << false << "arrow.cur";
    QTest::newRow("typed name by Enter") << "arrow" << true << "arrow.cur";
    QTest::newRow("forbidden keys dropped") << "a?b:c" << false << "abc.cur";
    // "\b" is a marker the test turns into a Backspace press. It is needed because an empty string
    // already means that the proposed name is kept.
    QTest::newRow("empty name") << "\b" << false << ".cur";
    QTest::newRow("dots only") << ".." << false << "...cur";
    QTest::newRow("the extension typed too") << "arrow.cur" << false << "arrow.cur";
    // The typed ending is recognised whatever its case and is written back in small letters, so
    // "arrow.CUR" becomes neither "arrow.CUR" nor "arrow.CUR.cur".
    QTest::newRow("the extension typed in capitals") << "arrow.CUR" << true << "arrow.cur";
    // The .ani ending is exchanged for .cur instead of being kept in front of it, so the result is
    // not "arrow.ani.cur".
    QTest::newRow("the animation's extension") << "arrow.ani" << false << "arrow.cur";
    // An ending the dialog does not know counts as part of the name, and .cur is added after it.
    QTest::newRow("another extension") << "arrow.txt" << false << "arrow.txt.cur";
}

void TestSaveDialog::aPicturesNameAsksForAnExport_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("png") << "arrow.png";
    QTest::newRow("capitals") << "ARROW.PNG";
    QTest::newRow("only the extension") << ".png";
}

void TestSaveDialog::aPicturesNameAsksForAnExport() {
    QFETCH(QString, typed);
    // Listens beside saves_, so the test can tell that a picture's name leads to this signal and
    // not to saveRequested.
    QSignalSpy exports(dialog_.data(), &SaveDialog::exportRequested);
    typeText(text1(), typed);
    QTest::keyClick(text1(), Qt::Key_Return);
    QCOMPARE(saves_->size(), 0);
    QCOMPARE(exports.size(), 1);
    // The path holds the name exactly as typed: "ARROW.PNG" keeps its capitals and no .cur is
    // added.
    QCOMPARE(exports.first().first().toString(), saveFolder_ + u'/' + typed);
    // An existing picture is replaced only when the user agrees, as a cursor is.
    QVERIFY(writeBytes(saveFolder_ + u'/' + typed, "old"));
    // The dialog is still open with the same name, so a second Enter repeats the request, this
    // time with the file in the way.
    QTest::keyClick(text1(), Qt::Key_Return);
    // The count stays at one while the question is open; the second request goes out only after
    // the answer.
    QCOMPARE(exports.size(), 1);
    QMessageBox* question = replaceQuestion(dialog_);
    QVERIFY(question);
    // Takes the first button in the box's list as the one that agrees. The count of two below
    // holds only if that is so.
    QTest::mouseClick(question->buttons().constFirst(), Qt::LeftButton);
    QCOMPARE(exports.size(), 2);
}

void TestSaveDialog::acceptAsksToSaveIntoTheFolder() {
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, file);
    if (typed == "\b")
        QTest::keyClick(text1(), Qt::Key_Backspace);
    else if (!typed.isEmpty())
        typeText(text1(), typed);
    if (enter)
        QTest::keyClick(text1(), Qt::Key_Return);
    else
        QVERIFY(clickButton(dialog_, "Command1"));  // «Принять»
    // Exactly one request, also for Enter: the key must not act once through the name box and
    // again through a default button.
    QCOMPARE(saves_->size(), 1);
    QCOMPARE(saves_->first().first().toString(), saveFolder_ + u'/' + file);
    // The dialog writes nothing itself and waits for the owner's answer.
    QCOMPARE(QDir(saveFolder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QVERIFY(dialog_->isVisible());
    // The dialog keeps its owner disabled for as long as it is open, also while it waits for the
    // answer.
    QVERIFY(!owner_->isEnabled());
    QCOMPARE(QDir::currentPath(), working_->path());
}

void TestSaveDialog::saveFinishedClosesOnSuccessOnly() {
    typeText(text1(), "arrow");
    QVERIFY(clickButton(dialog_, "Command1"));
    QCOMPARE(saves_->size(), 1);
    dialog_->saveFinished(Status::failure("Не удалось сохранить файл."));
    // Nothing typed is lost, and the user may try again.
    QVERIFY(dialog_->isVisible());
    QVERIFY(!owner_->isEnabled());
    QCOMPARE(text1()->text(), QStringLiteral("arrow"));
    QCOMPARE(dialog_->folder(), saveFolder_);
    // The same button must work again after a failure, so the dialog may not go on waiting for the
    // first request.
    QVERIFY(clickButton(dialog_, "Command1"));
    QCOMPARE(saves_->size(), 2);
    QCOMPARE(saves_->at(1).first().toString(), saveFolder_ + "/arrow.cur");

    dialog_->saveFinished(Status::success());
    // Right after success the dialog may be already deleted or only hidden, and both are accepted.
    // Testing the pointer first avoids calling a method on a deleted dialog.
    QVERIFY(!dialog_ || !dialog_->isVisible());
    QVERIFY(owner_->isEnabled());
    // The deletion itself may need a turn of the event loop, so it is waited for.
    QTRY_VERIFY(!dialog_);
}

void TestSaveDialog::pastedNameThatCannotBeSavedIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // The reason is only a fragment looked for in the message, which leaves the rest of the
    // wording free to change.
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
    // 300 letters and the extension make 304 bytes, over the limit of 255. The name has no
    // forbidden character, so only its length can be the reason.
    QTest::newRow("too long") << QString(300, u'a') << "слишком длинное";
}

void TestSaveDialog::pastedNameThatCannotBeSavedIsRefused() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(name);
    // Reads the text back because some platforms drop it. Without a working clipboard the paste
    // below would prove nothing, so the row is skipped, not failed.
    if (clipboard->text() != name) QSKIP("this platform has no clipboard");

    QTest::keyClick(text1(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text1()->text(), name);  // pasting passes the key filter
    QVERIFY(clickButton(dialog_, "Command1"));
    QVERIFY(dialog_->isVisible());
    auto* box = dialog_->findChild<QMessageBox*>("nameErrorBox");
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Сохранение"));
    // Window modality holds up only the save dialog and its owners, not other windows of the
    // program.
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QVERIFY2(box->text().contains(reason), qPrintable(box->text()));
    QCOMPARE(saves_->size(), 0);
    QVERIFY(!owner_->isEnabled());

    // Once the name is put right the dialog asks to save as usual.
    box->close();
    // The refused name is still in the box, so it is selected for the new keys to replace it.
    text1()->selectAll();
    QTest::keyClicks(text1(), "fixed");
    QVERIFY(clickButton(dialog_, "Command1"));
    QCOMPARE(saves_->size(), 1);
    QCOMPARE(saves_->first().first().toString(), saveFolder_ + "/fixed.cur");
}

void TestSaveDialog::existingFileIsReplacedOnlyWhenTheUserAgrees_data() {
    QTest::addColumn<QString>("answer");  // a key typed into the question, or its button
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Заменить") << "Заменить" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("Отмена") << "Отмена" << false;
    QTest::newRow("Escape") << "escape" << false;
}

void TestSaveDialog::existingFileIsReplacedOnlyWhenTheUserAgrees() {
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    // The old bytes are compared at the end, to show that the dialog never touches the file
    // itself.
    QVERIFY(writeBytes(saveFolder_ + "/arrow.cur", "old"));
    typeText(text1(), "arrow");
    QVERIFY(clickButton(dialog_, "Command1"));
    QMessageBox* question = replaceQuestion(dialog_);
    QVERIFY(question);
    QCOMPARE(saves_->size(), 0);  // nothing is asked of the owner before the answer
    QCOMPARE(question->text(), QStringLiteral("Файл «arrow.cur» уже существует. Заменить?"));
    QCOMPARE(question->windowModality(), Qt::WindowModal);
    QStringList buttons;
    for (QAbstractButton* button : question->buttons()) buttons.append(button->text());
    // The order of buttons differs between platforms, so the texts are sorted before comparing;
    // «Заменить» comes before «Отмена».
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Заменить", "Отмена"}));
    // The default button is what Enter presses, so this is what makes the "Enter" row expect a
    // replacement.
    QCOMPARE(question->defaultButton()->text(), QStringLiteral("Заменить"));

    if (answer == "enter") {
        QTest::keyClick(question, Qt::Key_Return);
    } else if (answer == "escape") {
        QTest::keyClick(question, Qt::Key_Escape);
    } else {
        // Clicks the button by its text, so the test does not depend on button order or on
        // standard button codes.
        for (QAbstractButton* button : question->buttons())
            if (button->text() == answer) QTest::mouseClick(button, Qt::LeftButton);
    }
    QVERIFY(!replaceQuestion(dialog_));
    // Refusing sends no request at all, so the owner never has to tell a cancelled save from a
    // real one.
    QCOMPARE(saves_->size(), replaced ? 1 : 0);
    if (replaced) QCOMPARE(saves_->first().first().toString(), saveFolder_ + "/arrow.cur");
    // Either way the dialog waits, with the name as typed.
    QVERIFY(dialog_->isVisible());
    QCOMPARE(text1()->text(), QStringLiteral("arrow"));
    QCOMPARE(fileBytes(saveFolder_ + "/arrow.cur"), QByteArray("old"));
}

void TestSaveDialog::folderOfTheSameNameIsNotOfferedForReplacing() {
    // The folder takes the very path the save would use, "arrow.cur", so a test for mere existence
    // would wrongly ask the question.
    QVERIFY(QDir(saveFolder_).mkdir("arrow.cur"));
    typeText(text1(), "arrow");
    QVERIFY(clickButton(dialog_, "Command1"));
    // The owner's save then fails and says why.
    QVERIFY(!replaceQuestion(dialog_));
    QCOMPARE(saves_->size(), 1);
}

void TestSaveDialog::chosenFolderBecomesTheSaveFolder() {
    QVERIFY(QDir(saveFolder_).mkdir("выбранная"));
    const QString chosen = saveFolder_ + "/выбранная";
    QPointer<FolderDialog> chooser = openChooser();
    QVERIFY(chooser);
    // Each window disables the one below it: the chooser the save dialog, and the save dialog its
    // owner.
    QVERIFY(!dialog_->isEnabled());
    QVERIFY(!owner_->isEnabled());
    QSignalSpy chosenSpy(chooser.data(), &FolderDialog::folderChosen);

    // Dir1 opens at the save folder; its new subfolder appears once the model has read it.
    auto* dir1 = control<QTreeView>(chooser, "Dir1");
    const QModelIndex target = shownIndexOf(dir1, chosen);
    QVERIFY(target.isValid());
    // The click below uses viewport coordinates, so the item must be scrolled into view first; the
    // next line checks that its centre is really there.
    dir1->scrollTo(target);
    QVERIFY(dir1->viewport()->rect().contains(dir1->visualRect(target).center()));
    // Item views take mouse events on their viewport, not on the view itself, so that is where the
    // click goes.
    QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {}, dir1->visualRect(target).center());
    QCOMPARE(chooser->chosenFolder(), chosen);
    QVERIFY(clickButton(chooser, "Command1"));  // «Принять»

    QCOMPARE(chosenSpy.size(), 1);
    QCOMPARE(chosenSpy.first().first().toString(), chosen);
    QTRY_VERIFY(!chooser);
    QVERIFY(dialog_->isEnabled());
    // Only the chooser has gone. The save dialog is still open, so the owner stays disabled.
    QVERIFY(!owner_->isEnabled());
    QCOMPARE(dialog_->folder(), chosen);
    // folder() keeps Qt's forward slashes, while the box shows the separators of the platform.
    QCOMPARE(shownFolder(), QDir::toNativeSeparators(chosen));
    QCOMPARE(folderChanges_->size(), 1);
    QCOMPARE(folderChanges_->first().first().toString(), chosen);
    // Nothing changes the process's working folder.
    QCOMPARE(QDir::currentPath(), working_->path());

    // Saves once more, to show that the new folder is really used for the path and not just
    // displayed.
    QVERIFY(clickButton(dialog_, "Command1"));
    QCOMPARE(saves_->size(), 1);
    QCOMPARE(saves_->first().first().toString(), chosen + "/Имя файла.cur");
}

void TestSaveDialog::closingSaveDialogClosesItsFolderChooser() {
    QPointer<FolderDialog> chooser = openChooser();
    QVERIFY(chooser);
    QSignalSpy chosenSpy(chooser.data(), &FolderDialog::folderChosen);
    // Closes the lower window while the chooser is still on top of it, and everything must unwind:
    // both go and the owner is enabled again.
    dialog_->close();
    QVERIFY(!chooser || !chooser->isVisible());
    QVERIFY(owner_->isEnabled());
    QTRY_VERIFY(!chooser && !dialog_);
    // Closing this way does not count as choosing, even though a folder was selected in the tree.
    QCOMPARE(chosenSpy.size(), 0);
}

void TestSaveDialog::folderChooserOpensAtTheSaveFolder() {
    QVERIFY(QDir(saveFolder_).mkpath("deeper"));
    QPointer<FolderDialog> chooser = openChooser();
    QVERIFY(chooser);
    auto* dir1 = control<QTreeView>(chooser, "Dir1");
    QCOMPARE(chooser->chosenFolder(), saveFolder_);
    // The save folder is selected and open, with its subfolder showing.
    const QModelIndex deeper = shownIndexOf(dir1, saveFolder_ + "/deeper");
    QVERIFY(deeper.isValid());
    // The parent of the subfolder is the save folder, so the index just found also serves to check
    // the expansion and the selection.
    QVERIFY(dir1->isExpanded(deeper.parent()));
    QCOMPARE(dir1->currentIndex(), deeper.parent());
    // The tree starts at the root of the drive.
    QCOMPARE(dir1->model()->rowCount(dir1->rootIndex()), 1);
}

void TestSaveDialog::folderChooserClosedOtherwiseChangesNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("closed by the window manager") << false;
}

void TestSaveDialog::folderChooserClosedOtherwiseChangesNothing() {
    QFETCH(bool, escape);
    QVERIFY(QDir(saveFolder_).mkdir("other"));
    QPointer<FolderDialog> chooser = openChooser();
    QVERIFY(chooser);
    auto* dir1 = control<QTreeView>(chooser, "Dir1");
    const QModelIndex other = shownIndexOf(dir1, saveFolder_ + "/other");
    QVERIFY(other.isValid());
    // Moves the selection away from the save folder, so that a chooser which wrongly accepted on
    // closing would show up as a changed folder.
    dir1->setCurrentIndex(other);
    if (escape) {
        // Sent to the tree, not to the chooser, so the key must get past the focused view to close
        // the window.
        QTest::keyClick(dir1, Qt::Key_Escape);
    } else {
        chooser->close();
    }
    QTRY_VERIFY(!chooser);
    QVERIFY(dialog_->isEnabled());
    QVERIFY(!owner_->isEnabled());
    QCOMPARE(dialog_->folder(), saveFolder_);
    QCOMPARE(shownFolder(), QDir::toNativeSeparators(saveFolder_));
    QCOMPARE(folderChanges_->size(), 0);
}

void TestSaveDialog::folderChooserRefusesVanishedFolder() {
    QVERIFY(QDir(saveFolder_).mkdir("gone"));
    const QString gone = saveFolder_ + "/gone";
    QPointer<FolderDialog> chooser = openChooser();
    QVERIFY(chooser);
    QSignalSpy chosenSpy(chooser.data(), &FolderDialog::folderChosen);
    auto* dir1 = control<QTreeView>(chooser, "Dir1");
    const QModelIndex index = shownIndexOf(dir1, gone);
    QVERIFY(index.isValid());
    dir1->setCurrentIndex(index);
    QCOMPARE(chooser->chosenFolder(), gone);
    // Removed only after it was selected, so the chooser holds a choice that was valid a moment
    // ago and must check it again on accepting.
    QVERIFY(QDir(saveFolder_).rmdir("gone"));
    QVERIFY(clickButton(chooser, "Command1"));
    // The chooser stays and says why; the save folder is unchanged.
    QVERIFY(chooser && chooser->isVisible());
    auto* box = chooser->findChild<QMessageBox*>("folderErrorBox");
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Смена каталога"));
    QVERIFY(box->text().contains(QDir::toNativeSeparators(gone)));
    QCOMPARE(chosenSpy.size(), 0);
    QCOMPARE(dialog_->folder(), saveFolder_);
    // The chooser is still open after the refusal, so the save dialog stays disabled and the user
    // can pick another folder.
    QVERIFY(!dialog_->isEnabled());
}

void TestSaveDialog::folderChooserKeepsMarginsWhenResized() {
    QPointer<FolderDialog> chooser = openChooser();
    QVERIFY(chooser);
    // Measures again on every call, so the same lambda serves before and after the resize.
    auto geometries = [&] {
        return QList<QRect>{control<QWidget>(chooser, "Dir1")->geometry(),
                            control<QWidget>(chooser, "Drive1")->geometry(),
                            control<QWidget>(chooser, "Command1")->geometry()};
    };
    QCOMPARE(geometries(), (QList<QRect>{{8, 8, 297, 186}, {8, 200, 297, 28}, {8, 232, 297, 49}}));
    // With the margins kept, both sides grow by 100. Across, 412 − 8 − 397 leaves 7 on the right;
    // down, the button ends at 332 + 49 = 381 and leaves 8 below. The tree grows from 186 to 286,
    // and the gaps of 6 and 4 between the controls stay.
    chooser->resize(412, 389);
    // The folder tree takes the extra room; the drive list and the button stay at the bottom.
    QCOMPARE(geometries(), (QList<QRect>{{8, 8, 397, 286}, {8, 300, 397, 28}, {8, 332, 397, 49}}));
}

void TestSaveDialog::folderChooserShowsChosenDrive() {
    QVERIFY(QDir(working_->path()).mkpath("drive/inner"));
    const QString drive = working_->filePath("drive");
    QPointer<FolderDialog> chooser = openChooser();
    QVERIFY(chooser);
    QSignalSpy chosenSpy(chooser.data(), &FolderDialog::folderChosen);
    auto* dir1 = control<QTreeView>(chooser, "Dir1");
    // A folder offered as if it were the root of a mounted volume.
    auto* drive1 = control<QComboBox>(chooser, "Drive1");
    drive1->addItem(drive);
    // The added entry is the last one, so count() − 1 selects it whatever drives the machine has
    // listed before it.
    drive1->setCurrentIndex(drive1->count() - 1);
    // The drive's root is the tree's only top entry, selected, with its folders below it.
    QCOMPARE(dir1->model()->rowCount(dir1->rootIndex()), 1);
    const QModelIndex top = dir1->model()->index(0, 0, dir1->rootIndex());
    QCOMPARE(top.data(QFileSystemModel::FilePathRole).toString(), drive);
    QCOMPARE(dir1->currentIndex(), top);
    QCOMPARE(chooser->chosenFolder(), drive);
    const QModelIndex inner = shownIndexOf(dir1, drive + "/inner");
    QVERIFY(inner.isValid());
    QCOMPARE(inner.parent().data(QFileSystemModel::FilePathRole).toString(), drive);
    // Two steps up from the inner folder is the view's root, which shows that the drive is the top
    // entry and not nested under its own parent folders.
    QCOMPARE(inner.parent().parent(), dir1->rootIndex());
    // Choosing a drive is not choosing a folder yet.
    QCOMPARE(chosenSpy.size(), 0);
    QCOMPARE(dialog_->folder(), saveFolder_);
    // Accepts without a click in the tree: the root selected by the change of drive is already a
    // valid choice.
    QVERIFY(clickButton(chooser, "Command1"));
    QCOMPARE(chosenSpy.size(), 1);
    QCOMPARE(dialog_->folder(), drive);
    QCOMPARE(shownFolder(), QDir::toNativeSeparators(drive));
}

// Supplies main() with a QApplication and runs the slots. The moc file is included after it
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
