// What the three dialogs share, with a plain window standing in for the main window: their
// windows, that the window beneath comes back however a dialog closes and that only an
// accepting close asks for anything, and the rule for where a drive opens, on its own and in
// both choosers.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

#include "ui/drives.h"
#include "ui/folderdialog.h"
#include "ui/opendialog.h"
#include "ui/savedialog.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

// The root of the mounted volume that holds folder, as the system reports it.
QString mountRootOf(const QString& folder) { return QStorageInfo(folder).rootPath(); }

// A dialog has a caption but no caption buttons, so only its own buttons close it.
bool hasNoCaptionButtons(const QWidget* window) {
    // Qt::CustomizeWindowHint switches off the default title bar hints, so the caption and its
    // buttons come down to the flags tested here. Qt::Dialog includes the Qt::Window bit, so a
    // dialog passes the first test too.
    const Qt::WindowFlags flags = window->windowFlags();
    return flags.testFlag(Qt::Window) && flags.testFlag(Qt::CustomizeWindowHint) &&
           flags.testFlag(Qt::WindowTitleHint) && !flags.testFlag(Qt::WindowCloseButtonHint) &&
           !flags.testFlag(Qt::WindowSystemMenuHint) &&
           !flags.testFlag(Qt::WindowMinimizeButtonHint) &&
           !flags.testFlag(Qt::WindowMaximizeButtonHint);
}

// A dialog of one kind ("save", "open", "folder") over owner, shown, with a spy on the signal
// by which it asks for something. A save is answered as an owner would after writing.
struct ShownDialog {
    // Turns null by itself once the dialog is destroyed, which lets a test tell a deleted dialog
    // from a hidden one.
    QPointer<OwnedWindow> window;
    // Held by pointer because a QSignalSpy, being a QObject, cannot be copied or moved when the
    // struct is returned. It is not a child of the dialog, so its count can still be read after
    // the dialog is gone.
    std::unique_ptr<QSignalSpy> requests;
};

// Any kind other than "save" and "open" makes a folder dialog. The dialog goes straight to a
// QPointer and nobody here owns it, so it has to delete itself on closing or be deleted by the
// test.
ShownDialog showDialog(const QString& kind, const QString& folder, QWidget* owner) {
    ShownDialog shown;
    if (kind == "save") {
        auto* dialog = new SaveDialog(folder, QStringLiteral("Имя файла"), owner);
        // Connected before the spy, so the answer runs first, inside the emission. The spy still
        // counts the request as long as saveFinished() does not destroy the dialog on the spot.
        QObject::connect(dialog, &SaveDialog::saveRequested, dialog,
                         [dialog] { dialog->saveFinished(Status::success()); });
        shown.requests = std::make_unique<QSignalSpy>(dialog, &SaveDialog::saveRequested);
        shown.window = dialog;
    } else if (kind == "open") {
        auto* dialog = new OpenDialog(folder, owner);
        shown.requests = std::make_unique<QSignalSpy>(dialog, &OpenDialog::openRequested);
        shown.window = dialog;
    } else {
        auto* dialog = new FolderDialog(folder, owner);
        shown.requests = std::make_unique<QSignalSpy>(dialog, &FolderDialog::folderChosen);
        shown.window = dialog;
    }
    // Shown after the spy is attached, so a request made while showing would be counted as well.
    shown.window->show();
    return shown;
}

// Ends a dialog the way a row names: a button by its control name, "escape" typed into the
// dialog's focus, "close" as the window manager would, or "delete". False when the button is
// missing.
bool endDialog(QWidget* dialog, const QString& how) {
    if (how == "escape") {
        // focusWidget() is null when no child has taken the focus; the key then goes to the dialog
        // itself.
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
    } else if (how == "close") {
        dialog->close();
    } else if (how == "delete") {
        // The caller's raw pointer dangles from here on, so callers should keep a QPointer, as
        // ShownDialog does.
        delete dialog;
    } else {
        return clickButton(dialog, qPrintable(how));
    }
    return true;
}

// Offers a folder in Drive1 as if it were the root of a mounted volume: the real volumes of a
// test machine are not the test's to browse.
void addStandInDrive(QComboBox* drive1, const QString& root) { drive1->addItem(root); }

void chooseDrive(QComboBox* drive1, const QString& root) {
    // findText() gives -1 for a root that is not listed, and that clears the choice instead of
    // failing, so the caller has to check currentText(). Choosing the entry that is already
    // current changes nothing and sends no change signal.
    drive1->setCurrentIndex(drive1->findText(root));
}

}  // namespace

// Checks the dialogs from outside, through their named controls, window state and signals. Qt Test
// runs init() and cleanup() around every test function and every data row, so each row gets its
// own folder and main window. A function ending in _data fills the table for the function of the
// same name without the ending.
class TestDialogs : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void saveDialogWindow();
    void folderChooserWindow();
    void openDialogWindow();
    void openDialogControls_data();
    void openDialogControls();

    void ownerComesBackHoweverADialogCloses_data();
    void ownerComesBackHoweverADialogCloses();
    void dialogsCloseSilentlyOnceOwnerIsGone();

    void driveOfFolder_data();
    void driveOfFolder();
    void startFolderOfDrive_data();
    void startFolderOfDrive();
    void choosersOpenDrivesByTheRule_data();
    void choosersOpenDrivesByTheRule();

  private:
    // Both are made anew by init() and dropped by cleanup(); a test may drop main_ earlier itself.
    std::unique_ptr<WorkingFolder> folder_;
    std::unique_ptr<QWidget> main_;
};

void TestDialogs::init() {
    folder_ = std::make_unique<WorkingFolder>();
    QVERIFY(folder_->isValid());
    main_ = std::make_unique<QWidget>();
    main_->resize(200, 100);
    main_->show();
}

void TestDialogs::cleanup() {
    // The dialogs have no parent, so one left open by a check that failed midway would outlive its
    // test. They go while the main window still exists, unless the test has already dropped it, in
    // which case null is passed here.
    deleteWindowsBut(main_.get());
    main_.reset();
    folder_.reset();
}

void TestDialogs::saveDialogWindow() {
    // A folder other than the working one: the dialog shows the folder it is given.
    QVERIFY(QDir(folder_->path()).mkdir("given"));
    const QString given = folder_->filePath("given");
    main_->move(600, 400);  // away from the screen's edges, which would hold the dialog back
    QPointer<SaveDialog> dialog = new SaveDialog(given, QStringLiteral("Имя файла"), main_.get());
    dialog->show();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Сохранение"));
    QVERIFY(hasNoCaptionButtons(dialog));
    QCOMPARE(dialog->size(), QSize(522, 139));
    // Over the window that opened it.
    const QPoint offCentre = dialog->frameGeometry().center() - main_->frameGeometry().center();
    // Two pixels are allowed because QRect::center() rounds to whole pixels: a frame 200 wide
    // starting at x 600 spans 600 to 799, and its centre 699.5 comes out as 699. An offset of (1,
    // 1) has length 2 and passes, (2, 1) has 3 and fails.
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1, %2 off").arg(offCentre.x()).arg(offCentre.y())));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    // Qt passes a disabled state down to child widgets, so having no parent lets the dialog stay
    // usable while the window beneath is disabled.
    QVERIFY(dialog->parent() == nullptr);
    QVERIFY(!main_->isEnabled());
    QVERIFY(dialog->isEnabled());

    auto* text1 = control<QLineEdit>(dialog, "Text1");
    QVERIFY(text1);
    QCOMPARE(text1->text(), QStringLiteral("Имя файла"));
    // The whole name is selected, so the first key typed replaces it.
    QCOMPARE(text1->selectedText(), QStringLiteral("Имя файла"));
    QCOMPARE(text1->alignment(), Qt::AlignCenter);
    auto* text2 = control<QLineEdit>(dialog, "Text2");
    QVERIFY(text2);
    QVERIFY(text2->isReadOnly());
    // The field shows the path with the platform's separators, while folder() keeps Qt's forward
    // slashes.
    QCOMPARE(text2->text(), QDir::toNativeSeparators(given));
    QCOMPARE(dialog->folder(), given);
    QCOMPARE(control<QPushButton>(dialog, "Command1")->text(), QStringLiteral("Принять"));
    QCOMPARE(control<QPushButton>(dialog, "Command2")->text(), QStringLiteral("Отменить"));
    QCOMPARE(control<QPushButton>(dialog, "Command3")->text(), QStringLiteral("..."));
    QCOMPARE(control<QPushButton>(dialog, "Command3")->font().pointSizeF(), 13.5);
}

void TestDialogs::folderChooserWindow() {
    QPointer<SaveDialog> dialog =
        new SaveDialog(folder_->path(), QStringLiteral("Имя файла"), main_.get());
    dialog->show();
    // The click has to return with the chooser still open. A chooser run in its own nested event
    // loop would hold the test here.
    QVERIFY(clickButton(dialog, "Command3"));
    QPointer<FolderDialog> chooser = openWindow<FolderDialog>();
    QVERIFY(chooser);
    QCOMPARE(chooser->windowTitle(), QStringLiteral("Смена каталога"));
    QVERIFY(hasNoCaptionButtons(chooser));
    QCOMPARE(chooser->size(), QSize(312, 289));
    QVERIFY(chooser->minimumSize() != chooser->maximumSize());  // resizable
    QVERIFY(chooser->parent() == nullptr);
    // The save dialog waits, disabled, while the chooser stays usable.
    QVERIFY(!dialog->isEnabled());
    QVERIFY(chooser->isEnabled());
    // isEnabled() on a child also reflects its ancestors, so this covers the control as the user
    // meets it.
    QVERIFY(control<QTreeView>(chooser, "Dir1")->isEnabled());
    QCOMPARE(control<QPushButton>(chooser, "Command1")->text(), QStringLiteral("Принять"));
    auto* drive1 = control<QComboBox>(chooser, "Drive1");
    QVERIFY(drive1);
    QVERIFY(drive1->findText(QStringLiteral("/")) >= 0);
    // The volume is the one that really holds the folder, not simply "/": where /tmp is a separate
    // mount and the test folder lies in it, "/tmp" is expected.
    QCOMPARE(drive1->currentText(), mountRootOf(folder_->path()));
}

void TestDialogs::openDialogWindow() {
    QPointer<OpenDialog> dialog = new OpenDialog(folder_->path(), main_.get());
    dialog->show();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Открыть"));
    QVERIFY(hasNoCaptionButtons(dialog));
    QCOMPARE(dialog->size(), QSize(312, 532));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(dialog->parent() == nullptr);
    QVERIFY(!main_->isEnabled());
    QVERIFY(dialog->isEnabled());
    // The same folder is checked in three places: what the dialog reports, the drive chosen and
    // the current tree item, which shows just the last part of the path.
    QCOMPARE(dialog->folder(), folder_->path());
    QCOMPARE(control<QComboBox>(dialog, "Drive1")->currentText(), mountRootOf(folder_->path()));
    QCOMPARE(control<QTreeWidget>(dialog, "Dir1")->currentItem()->text(0),
             QFileInfo(folder_->path()).fileName());
}

void TestDialogs::openDialogControls_data() {
    // Column names and types must match the QFETCH lines of the test, or the fetch aborts it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    // Rectangles are in the dialog's own coordinates. Both columns of buttons end where the wide
    // controls do: 160 + 145 = 305 = 8 + 297. The lowest control ends at 496 + 28 = 524, inside
    // the dialog's height of 532.
    QTest::newRow("Drive1") << "Drive1" << QRect(8, 8, 297, 28) << "";
    QTest::newRow("Dir1") << "Dir1" << QRect(8, 40, 297, 156) << "";
    QTest::newRow("File1") << "File1" << QRect(8, 208, 297, 214) << "";
    QTest::newRow("Command1") << "Command1" << QRect(8, 432, 145, 57) << "Открыть";
    QTest::newRow("Command2") << "Command2" << QRect(160, 432, 145, 57) << "Отмена";
    // The file types sit below the buttons, in the room the dialog grew by.
    QTest::newRow("file types") << "fileType" << QRect(8, 496, 297, 28)
                                << "Курсоры и значки (*.cur *.ico *.ani)";
}

void TestDialogs::openDialogControls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QPointer<OpenDialog> dialog = new OpenDialog(folder_->path(), main_.get());
    dialog->show();
    // Looked up as a plain QWidget, since the rows name controls of different classes.
    auto* widget = control<QWidget>(dialog, qPrintable(name));
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    if (auto* button = qobject_cast<QPushButton*>(widget)) QCOMPARE(button->text(), caption);
    // An empty caption skips the check: the text in Drive1 depends on the machine's mounts. For
    // the list and the tree the caption is not looked at.
    if (auto* box = qobject_cast<QComboBox*>(widget); box && !caption.isEmpty())
        QCOMPARE(box->currentText(), caption);
}

void TestDialogs::ownerComesBackHoweverADialogCloses_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how");
    // How often the dialog's request signal must have been sent by the time it has closed: 1 for
    // an accepting button, 0 for every other way.
    QTest::addColumn<int>("requests");
    QTest::newRow("save: Принять") << "save"
                                   << "Command1" << 1;
    QTest::newRow("save: Отменить") << "save"
                                    << "Command2" << 0;
    QTest::newRow("open: Открыть") << "open"
                                   << "Command1" << 1;
    QTest::newRow("open: Отмена") << "open"
                                  << "Command2" << 0;
    QTest::newRow("folder: Принять") << "folder"
                                     << "Command1" << 1;
    // Three kinds by three ways add nine rows to the five above, and the kind in each name keeps
    // the names distinct.
    for (const char* kind : {"save", "open", "folder"}) {
        QTest::addRow("%s: Escape", kind) << kind << "escape" << 0;
        QTest::addRow("%s: closed by the window manager", kind) << kind << "close" << 0;
        QTest::addRow("%s: deleted", kind) << kind << "delete" << 0;
    }
}

void TestDialogs::ownerComesBackHoweverADialogCloses() {
    QFETCH(QString, kind);
    QFETCH(QString, how);
    QFETCH(int, requests);
    // Gives the open dialog a file to list; without one there would be nothing to select and
    // accept.
    QVERIFY(writeBytes(folder_->filePath("a.cur"), "x"));
    ShownDialog shown = showDialog(kind, folder_->path(), main_.get());
    // Checked first, since an owner that was never disabled would make the later check pass for
    // nothing.
    QVERIFY(!main_->isEnabled());
    // A dialog without this list gives null and skips the selection.
    if (auto* file1 = control<QListWidget>(shown.window, "File1")) {
        file1->setCurrentRow(0);
        QVERIFY(file1->item(0)->isSelected());
    }
    QVERIFY(endDialog(shown.window, how));
    // No events are processed in between, so the owner must be enabled again by the time the
    // closing call returns, not at some later turn of the event loop.
    QVERIFY(main_->isEnabled());
    QCOMPARE(shown.requests->size(), requests);
    // Deletion may be deferred to the event loop, so this keeps processing events until the
    // pointer is null or the wait runs out.
    QTRY_VERIFY(!shown.window);  // gone, not just hidden
}

void TestDialogs::dialogsCloseSilentlyOnceOwnerIsGone() {
    ShownDialog save = showDialog("save", folder_->path(), main_.get());
    ShownDialog open = showDialog("open", folder_->path(), main_.get());
    // Destroys the owner under two open dialogs at once, so neither may touch it while closing.
    main_.reset();
    // Right after the owner goes, a dialog may be either destroyed or merely hidden; the last
    // check insists that both are destroyed in the end.
    QVERIFY(!save.window || !save.window->isVisible());
    QVERIFY(!open.window || !open.window->isVisible());
    QCOMPARE(save.requests->size(), 0);
    QCOMPARE(open.requests->size(), 0);
    QTRY_VERIFY(!save.window && !open.window);
}

void TestDialogs::driveOfFolder_data() {
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("drive");
    // The outer root comes first here, so taking the first root that matches would give "/" for
    // /mnt/data/x.
    const QStringList two{"/", "/mnt/data"};
    QTest::newRow("on the outer mount") << two << "/home/u"
                                        << "/";
    QTest::newRow("on the inner mount") << two << "/mnt/data/x"
                                        << "/mnt/data";
    QTest::newRow("the inner mount's root") << two << "/mnt/data"
                                            << "/mnt/data";
    // /mnt/data is a prefix of the text /mnt/database but not a folder above it: roots have to
    // match whole path components.
    QTest::newRow("a name that only begins like the mount") << two << "/mnt/database"
                                                            << "/";
    // All three roots hold the folder and the deepest stands first, so taking the last match would
    // wrongly give /mnt. With the rows above, the order of the roots cannot decide.
    QTest::newRow("the deepest of nested mounts")
        << QStringList{"/mnt/data", "/", "/mnt"} << "/mnt/data/x/y"
        << "/mnt/data";
    // The answer falls back to "/" even though the list does not contain it.
    QTest::newRow("no root holds it") << QStringList{"/mnt/data"} << "/home/u"
                                      << "/";
}

void TestDialogs::driveOfFolder() {
    QFETCH(QStringList, roots);
    QFETCH(QString, folder);
    QFETCH(QString, drive);
    QCOMPARE(driveOf(folder, roots), drive);
}

void TestDialogs::startFolderOfDrive_data() {
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("opens");
    // The rule in these rows: a drive opens at the working folder if that folder is on the drive,
    // otherwise at the drive's root. The working folder is on the deepest root that holds it, so
    // with /mnt/data/x the drive "/" opens at "/", although the path lies below it.
    const QStringList two{"/", "/mnt/data"};
    QTest::newRow("working on the inner mount, outer drive") << two << "/mnt/data/x"
                                                             << "/"
                                                             << "/";
    QTest::newRow("working on the inner mount, inner drive") << two << "/mnt/data/x"
                                                             << "/mnt/data"
                                                             << "/mnt/data/x";
    QTest::newRow("working on the outer mount, outer drive") << two << "/home/u"
                                                             << "/"
                                                             << "/home/u";
    QTest::newRow("working on the outer mount, inner drive") << two << "/home/u"
                                                             << "/mnt/data"
                                                             << "/mnt/data";
    QTest::newRow("working at the inner mount's root") << two << "/mnt/data"
                                                       << "/mnt/data"
                                                       << "/mnt/data";
    QTest::newRow("working at the root") << two << "/"
                                         << "/"
                                         << "/";
    QTest::newRow("a name that only begins like the mount") << two << "/mnt/database"
                                                            << "/mnt/data"
                                                            << "/mnt/data";
    // /mnt/data/x lies below /mnt too, but it belongs to /mnt/data, so /mnt opens at its own root.
    QTest::newRow("nested mounts, the middle drive")
        << QStringList{"/", "/mnt", "/mnt/data"} << "/mnt/data/x"
        << "/mnt"
        << "/mnt";
}

void TestDialogs::startFolderOfDrive() {
    QFETCH(QStringList, roots);
    QFETCH(QString, working);
    QFETCH(QString, drive);
    QFETCH(QString, opens);
    QCOMPARE(startFolder(drive, working, roots), opens);
}

void TestDialogs::choosersOpenDrivesByTheRule_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("working");  // below the test's folder
    QTest::addColumn<bool>("innerDrive");  // else the real drive that holds the test's folder
    QTest::addColumn<QString>("opens");    // below the test's folder; "" for the real drive
    for (const char* kind : {"folder", "open"}) {
        QTest::addRow("%s: working on the inner mount, inner drive", kind)
            << kind << "mnt/x" << true << "mnt/x";
        QTest::addRow("%s: working on the inner mount, outer drive", kind)
            << kind << "mnt/x" << false << "";
        QTest::addRow("%s: working on the outer mount, outer drive", kind)
            << kind << "home" << false << "home";
        QTest::addRow("%s: working on the outer mount, inner drive", kind)
            << kind << "home" << true << "mnt";
    }
}

// Each chooser gets a stand-in inner mount, <test folder>/mnt, beside the real drives; the
// real drive that holds the test's folder plays the outer mount.
void TestDialogs::choosersOpenDrivesByTheRule() {
    QFETCH(QString, kind);
    QFETCH(QString, working);
    QFETCH(bool, innerDrive);
    QFETCH(QString, opens);
    // mkpath() makes mnt and x in one go. mkdir() fails if the folder already exists, which cannot
    // happen with a new test folder for each row.
    QVERIFY(QDir(folder_->path()).mkpath("mnt/x") && QDir(folder_->path()).mkdir("home"));
    const QString inner = folder_->filePath("mnt");
    const QString outer = mountRootOf(folder_->path());
    // For example, "mnt/x" becomes <test folder>/mnt/x, while an empty value stands for the real
    // mount's root, which is not below the test folder.
    const QString expected = opens.isEmpty() ? outer : folder_->filePath(opens);

    ShownDialog shown = showDialog(kind, folder_->filePath(working), main_.get());
    auto* drive1 = control<QComboBox>(shown.window, "Drive1");
    QVERIFY(drive1->findText(outer) >= 0);
    addStandInDrive(drive1, inner);
    // A drive opens when it is chosen, so the outer one is reached by way of the inner one.
    chooseDrive(drive1, inner);
    // With the working folder "home" this goes from home to mnt and back to home, so the chooser
    // must remember the folder it started with and not the one it showed last.
    if (!innerDrive) chooseDrive(drive1, outer);
    // Catches a root missing from the box, which chooseDrive() passes over silently.
    QCOMPARE(drive1->currentText(), innerDrive ? inner : outer);
    if (auto* chooser = qobject_cast<FolderDialog*>(shown.window.data()))
        QCOMPARE(chooser->chosenFolder(), expected);
    else
        QCOMPARE(qobject_cast<OpenDialog*>(shown.window.data())->folder(), expected);
}

// Supplies main() with an application object and runs the private slots as tests. The moc include
// below is needed because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
