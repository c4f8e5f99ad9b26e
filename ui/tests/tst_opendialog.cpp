// The open dialog against a stand-in owner: browsing folders and drives without changing the
// working folder, what File1 lists for each file type, and the path openRequested asks for,
// by «Открыть», a double click or Enter.

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "ui/opendialog.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

// The entries Dir1 shows, top to bottom.
QStringList folderEntries(QTreeWidget* dir1) {
    // The iterator walks depth first, each parent before its children, so a chain of nested path
    // items comes out as a flat list from the root down. Items in collapsed branches are included
    // too.
    QStringList texts;
    for (QTreeWidgetItemIterator it(dir1); *it; ++it) texts.append((*it)->text(0));
    return texts;
}

// Row order is kept as the widget has it, so a caller that cares only about which names are listed
// sorts the result first.
QStringList fileEntries(QListWidget* file1) {
    QStringList texts;
    for (int row = 0; row < file1->count(); ++row) texts.append(file1->item(row)->text());
    return texts;
}

// The search is recursive because folders are nested under their parents. A name that is missing
// or occurs twice gives nullptr, so a test never acts on an arbitrary one of several matches.
QTreeWidgetItem* folderItem(QTreeWidget* dir1, const QString& text) {
    const QList<QTreeWidgetItem*> items =
        dir1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.size() == 1 ? items.first() : nullptr;
}

// visualRect() is in viewport coordinates, which is why the events go to the viewport and not to
// the view itself.
void doubleClickItem(QAbstractItemView* view, const QModelIndex& index) {
    const QPoint centre = view->visualRect(index).center();
    // A double click arrives after the press and release of its first click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

}  // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for every data
// row, so each run has its own folder, owner and dialog. A test first fills the folder, then calls
// openDialog(), then drives the controls and reads the results from the widgets, folder() and the
// spy.
class TestOpenDialog : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    // Qt Test pairs this with the test of the same name by the _data suffix, so the two must be
    // renamed together.
    void fileTypesChooseWhatFile1Lists_data();
    void fileTypesChooseWhatFile1Lists();
    void browsingDoesNotChangeTheWorkingFolder();
    void chosenDriveOpensAtItsRoot();
    void fileIsAskedForHoweverItIsOpened_data();
    void fileIsAskedForHoweverItIsOpened();
    void openWithoutSelectionDoesNothing();
    void singleClickOnAFileOnlySelects();

  private:
    void openDialog(const QString& folder);
    QListWidget* file1() const { return control<QListWidget>(dialog_, "File1"); }
    QTreeWidget* dir1() const { return control<QTreeWidget>(dialog_, "Dir1"); }
    QModelIndex fileIndex(const QString& name) const;

    // The tests that check QDir::currentPath() expect it to equal this folder's path from start to
    // end.
    std::unique_ptr<WorkingFolder> folder_;
    std::unique_ptr<QWidget> owner_;
    // Does not own the dialog. It turns null when the dialog is destroyed, which lets a test wait
    // for that.
    QPointer<OpenDialog> dialog_;
    std::unique_ptr<QSignalSpy> opens_;
};

void TestOpenDialog::init() {
    folder_ = std::make_unique<WorkingFolder>();
    QVERIFY(folder_->isValid());
    owner_ = std::make_unique<QWidget>();
    owner_->show();
}

void TestOpenDialog::cleanup() {
    // The spy goes before the dialog it watches, and the folder goes last, after the widgets that
    // showed its contents. Each reset also works on a null pointer, as when a test stops before
    // openDialog().
    opens_.reset();
    deleteWindowsBut(owner_.get());
    owner_.reset();
    folder_.reset();
}

// Shows the dialog without blocking, so the test itself goes on to send the input. The spy is
// attached before show(), so a request made while showing would be counted as well.
void TestOpenDialog::openDialog(const QString& folder) {
    dialog_ = new OpenDialog(folder, owner_.get());
    opens_ = std::make_unique<QSignalSpy>(dialog_.data(), &OpenDialog::openRequested);
    dialog_->show();
}

// Gives an invalid index unless exactly one entry has this name.
QModelIndex TestOpenDialog::fileIndex(const QString& name) const {
    const QList<QListWidgetItem*> items = file1()->findItems(name, Qt::MatchExactly);
    return items.size() == 1 ? file1()->indexFromItem(items.first()) : QModelIndex();
}

// The type is the index in the fileType box. The order of the names in a row is free, since the
// test sorts both lists before comparing.
void TestOpenDialog::fileTypesChooseWhatFile1Lists_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("listed");
    // The patterns match whatever the case of the name; hidden files are listed too.
    QTest::newRow("cursors and icons, the default")
        << 0 << "Курсоры и значки (*.cur *.ico *.ani)"
        << QStringList{".cur", "A.CUR", "b.cur", "busy.ani", "Icon.Ico"};
    // A pattern has to match through to the end of the name: x.png.txt is missing here, just as
    // x.cur.bak and c.curx are missing from the row above.
    QTest::newRow("images") << 1 << "Изображения (*.png *.bmp *.gif *.jpg *.jpeg)"
                            << QStringList{"big8.png", "Photo.JPG", "p.jpeg", "s.gif", "w.bmp"};
    QTest::newRow("all files") << 2 << "Все файлы (*)"
                               << QStringList{".cur",      ".hidden",  "A.CUR",     "b.cur",
                                              "big8.png",  "busy.ani", "c.curx",    "cur",
                                              "default",   "Icon.Ico", "notes.txt", "p.jpeg",
                                              "Photo.JPG", "s.gif",    "w.bmp",     "x.cur.bak",
                                              "x.png.txt"};
}

void TestOpenDialog::fileTypesChooseWhatFile1Lists() {
    QFETCH(int, type);
    QFETCH(QString, caption);
    QFETCH(QStringList, listed);
    // Every file holds just the byte "x", so only the name can decide whether it is listed.
    for (const char* name : {"b.cur", "A.CUR", ".cur", "Icon.Ico", "busy.ani", "default",
                             "notes.txt", "x.cur.bak", "cur", "c.curx", ".hidden", "big8.png",
                             "Photo.JPG", "p.jpeg", "s.gif", "w.bmp", "x.png.txt"})
        QVERIFY(writeBytes(folder_->filePath(name), "x"));
    QVERIFY(QDir(folder_->path()).mkdir("folder.cur"));  // folders are in Dir1, not here
    openDialog(folder_->path());
    auto* fileType = control<QComboBox>(dialog_, "fileType");
    QCOMPARE(fileType->count(), 3);
    // For type 0 the setCurrentIndex() below changes nothing, so that row checks the listing the
    // dialog opens with.
    QCOMPARE(fileType->currentIndex(), 0);
    fileType->setCurrentIndex(type);
    QCOMPARE(fileType->currentText(), caption);
    QStringList shown = fileEntries(file1());
    shown.sort(Qt::CaseInsensitive);
    listed.sort(Qt::CaseInsensitive);
    QCOMPARE(shown, listed);

    // The type stays chosen while browsing.
    QVERIFY(QDir(folder_->path()).mkdir("sub"));
    QVERIFY(writeBytes(folder_->filePath("sub/inner.cur"), "x"));
    QVERIFY(writeBytes(folder_->filePath("sub/inner"), "x"));
    QVERIFY(writeBytes(folder_->filePath("sub/inner.png"), "x"));
    dialog_->showFolder(folder_->filePath("sub"));
    shown = fileEntries(file1());
    shown.sort();
    // Indexed by type: 0 gives the cursor, 1 the image, 2 all three. The names stand in sorted
    // order because only the shown list is sorted here.
    const QStringList inSub[] = {{"inner.cur"}, {"inner.png"}, {"inner", "inner.cur", "inner.png"}};
    QCOMPARE(shown, inSub[type]);
}

void TestOpenDialog::browsingDoesNotChangeTheWorkingFolder() {
    QDir here(folder_->path());
    // The hidden folder must not appear in the expected entries below, although hidden files do
    // appear under "all files".
    QVERIFY(here.mkpath("b/inner") && here.mkdir("a") && here.mkdir(".hidden"));
    QVERIFY(writeBytes(folder_->filePath("top.cur"), "x"));
    QVERIFY(writeBytes(folder_->filePath("b/deep.cur"), "x"));
    openDialog(folder_->path());
    const QString name = QFileInfo(folder_->path()).fileName();

    // The path from the root down, then the open folder's subfolders.
    QStringList expected{"/"};
    // For a folder /tmp/x this gives "/", "tmp", "x", and then "a", "b". Skipping empty parts
    // drops the empty string before the leading slash.
    expected += folder_->path().split(u'/', Qt::SkipEmptyParts);
    expected += QStringList{"a", "b"};
    QCOMPARE(folderEntries(dir1()), expected);
    QCOMPARE(fileEntries(file1()), QStringList{"top.cur"});

    // Into a subfolder.
    QTreeWidgetItem* b = folderItem(dir1(), "b");
    QVERIFY(b);
    doubleClickItem(dir1(), dir1()->indexFromItem(b));
    QTRY_COMPARE(dialog_->folder(), folder_->filePath("b"));
    QCOMPARE(fileEntries(file1()), QStringList{"deep.cur"});
    // The path takes all but the last two expected entries: with /tmp/x that is 5 - 2 = 3, so
    // mid(3) starts just after "x". As mid() runs to the end, this also proves that the sibling
    // "a" is gone.
    QCOMPARE(folderEntries(dir1()).mid(expected.size() - 2), (QStringList{"b", "inner"}));

    // Back up by the folder's parent in the path.
    QTreeWidgetItem* up = folderItem(dir1(), name);
    QVERIFY(up);
    dir1()->setCurrentItem(up);
    QTest::keyClick(dir1(), Qt::Key_Return);
    QTRY_COMPARE(dialog_->folder(), folder_->path());
    QCOMPARE(fileEntries(file1()), QStringList{"top.cur"});

    // A single click only selects.
    QTest::mouseClick(dir1()->viewport(), Qt::LeftButton, {},
                      dir1()->visualItemRect(folderItem(dir1(), "a")).center());
    // Gives a delayed reaction time to happen; without the wait the check could pass before a
    // wrong folder change.
    QTest::qWait(20);
    QCOMPARE(dialog_->folder(), folder_->path());

    QCOMPARE(QDir::currentPath(), folder_->path());
    QCOMPARE(opens_->size(), 0);
}

void TestOpenDialog::chosenDriveOpensAtItsRoot() {
    QVERIFY(QDir(folder_->path()).mkpath("drive/inner"));
    QVERIFY(writeBytes(folder_->filePath("drive/on drive.cur"), "x"));
    const QString drive = folder_->filePath("drive");
    openDialog(folder_->path());
    // A folder offered as if it were the root of a mounted volume.
    auto* drive1 = control<QComboBox>(dialog_, "Drive1");
    drive1->addItem(drive);
    // The new entry is the last one. Selecting it from code must be enough to switch folders, and
    // at once, since the next check does not wait.
    drive1->setCurrentIndex(drive1->count() - 1);
    QCOMPARE(dialog_->folder(), drive);
    QCOMPARE(fileEntries(file1()), QStringList{"on drive.cur"});
    QCOMPARE(dir1()->currentItem()->text(0), QStringLiteral("drive"));
    QCOMPARE(QDir::currentPath(), folder_->path());
}

void TestOpenDialog::fileIsAskedForHoweverItIsOpened_data() {
    QTest::addColumn<QString>("how");
    // "Command1" is passed on to clickButton() as the control's name; the other values choose a
    // branch in the test.
    QTest::newRow("Открыть") << "Command1";
    QTest::newRow("double click") << "double click";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Return") << "return";
}

void TestOpenDialog::fileIsAskedForHoweverItIsOpened() {
    QFETCH(QString, how);
    // In a subfolder, reached by browsing, with a name the path must keep as it is.
    QVERIFY(QDir(folder_->path()).mkdir("sub"));
    QVERIFY(writeBytes(folder_->filePath("sub/в папке.cur"), "x"));
    QVERIFY(writeBytes(folder_->filePath("sub/other.cur"), "x"));
    openDialog(folder_->path());
    doubleClickItem(dir1(), dir1()->indexFromItem(folderItem(dir1(), "sub")));
    QTRY_COMPARE(dialog_->folder(), folder_->filePath("sub"));
    const QModelIndex index = fileIndex("в папке.cur");
    QVERIFY(index.isValid());

    if (how == "double click") {
        doubleClickItem(file1(), index);
    } else {
        QTest::mouseClick(file1()->viewport(), Qt::LeftButton, {},
                          file1()->visualRect(index).center());
        // The selecting click must not ask for the file by itself, or the count of one below would
        // prove nothing about the key or button.
        QCOMPARE(opens_->size(), 0);
        if (how == "enter")
            QTest::keyClick(file1(), Qt::Key_Enter);
        else if (how == "return")
            QTest::keyClick(file1(), Qt::Key_Return);
        else
            QVERIFY(clickButton(dialog_, qPrintable(how)));
    }
    // Exactly one request: a double click, which includes a plain click, must not ask twice.
    QCOMPARE(opens_->size(), 1);
    QCOMPARE(opens_->first().first().toString(), folder_->filePath("sub/в папке.cur"));
    // The dialog may be already destroyed or only hidden at this point, so the pointer is tested
    // before use. Its destruction is awaited at the end.
    QVERIFY(!dialog_ || !dialog_->isVisible());
    QVERIFY(owner_->isEnabled());
    QCOMPARE(QDir::currentPath(), folder_->path());
    QTRY_VERIFY(!dialog_);
}

void TestOpenDialog::openWithoutSelectionDoesNothing() {
    QVERIFY(writeBytes(folder_->filePath("a.cur"), "x"));
    openDialog(folder_->path());
    QVERIFY(clickButton(dialog_, "Command1"));  // «Открыть»
    // The list gives the focus to its first entry without selecting it; Enter there is no
    // choice either.
    file1()->selectionModel()->setCurrentIndex(fileIndex("a.cur"), QItemSelectionModel::NoUpdate);
    // Guards the setup: with the entry selected, Enter would be a real choice and the checks below
    // would test something else.
    QVERIFY(!file1()->item(0)->isSelected());
    QTest::keyClick(file1(), Qt::Key_Return);
    QVERIFY(dialog_->isVisible());
    // The owner stays disabled as long as the dialog is open, so this too shows that nothing has
    // closed it.
    QVERIFY(!owner_->isEnabled());
    QCOMPARE(opens_->size(), 0);
}

void TestOpenDialog::singleClickOnAFileOnlySelects() {
    QVERIFY(writeBytes(folder_->filePath("a.cur"), "x"));
    openDialog(folder_->path());
    const QModelIndex index = fileIndex("a.cur");
    QVERIFY(index.isValid());
    QTest::mouseClick(file1()->viewport(), Qt::LeftButton, {}, file1()->visualRect(index).center());
    // Lets the event loop run, so that a late request or close would be seen by the checks below.
    QTest::qWait(20);
    QVERIFY(file1()->item(0)->isSelected());
    QVERIFY(dialog_->isVisible());
    QCOMPARE(opens_->size(), 0);
}

QTEST_MAIN(TestOpenDialog)
#include "tst_opendialog.moc"
