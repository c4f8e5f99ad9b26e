// The three dialogs on their own, with a plain window standing in for the main window: their
// windows, the name box's key filter and name check, the folder chooser's tree and the open
// dialog's browsing, and that the window beneath comes back however a dialog closes.

#include <QComboBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

class TestDialogs : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void saveDialogWindow();
    void folderChooserWindow();
    void openDialogWindow();

    void typedForbiddenCharactersAreDropped_data();
    void typedForbiddenCharactersAreDropped();
    void nameCheck_data();
    void nameCheck();

    void saveDialogComesBackHoweverItCloses_data();
    void saveDialogComesBackHoweverItCloses();
    void closingSaveDialogClosesItsFolderChooser();
    void folderChooserOpensAtWorkingFolder();
    void folderChooserClosedOtherwiseChangesNothing_data();
    void folderChooserClosedOtherwiseChangesNothing();
    void folderChooserRefusesVanishedFolder();
    void folderChooserKeepsMarginsWhenResized();
    void folderChooserShowsChosenDrive();

    void openDialogBrowsesWithoutChangingWorkingFolder();
    void openDialogJoinsFolderAndName();
    void openDialogShowsChosenDrive();
    void openDialogComesBackHoweverItCloses_data();
    void openDialogComesBackHoweverItCloses();
    void dialogLeavesStateAloneOnceMainWindowIsGone();

  private:
    std::unique_ptr<WorkingFolder> folder_;
    std::unique_ptr<QWidget> main_;
    EditorState state_;
};

void TestDialogs::init() {
    folder_ = std::make_unique<WorkingFolder>();
    QVERIFY(folder_->isValid());
    main_ = std::make_unique<QWidget>();
    main_->resize(200, 100);
    main_->show();
    state_ = EditorState{};
}

void TestDialogs::cleanup() {
    deleteWindowsBut(main_.get());
    main_.reset();
    folder_.reset();
}

// Opens a save dialog over the stand-in main window, as "Сохранить" does.
static QPointer<Form2> openSaveDialog(EditorState& state, QWidget* main) {
    QPointer<Form2> dialog = new Form2(state, main);
    dialog->show();
    return dialog;
}

// Opens an open dialog over the stand-in main window, as "Открыть" does.
static QPointer<Form4> openOpenDialog(EditorState& state, QWidget* main) {
    main->setEnabled(false);
    QPointer<Form4> dialog = new Form4(state, main);
    dialog->show();
    return dialog;
}

// A dialog has a caption but no caption buttons, so only its own buttons close it.
static bool hasNoCaptionButtons(const QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    return flags.testFlag(Qt::Window) && flags.testFlag(Qt::CustomizeWindowHint) &&
           flags.testFlag(Qt::WindowTitleHint) && !flags.testFlag(Qt::WindowCloseButtonHint) &&
           !flags.testFlag(Qt::WindowSystemMenuHint) &&
           !flags.testFlag(Qt::WindowMinimizeButtonHint) &&
           !flags.testFlag(Qt::WindowMaximizeButtonHint);
}

void TestDialogs::saveDialogWindow() {
    QPointer<Form2> dialog = openSaveDialog(state_, main_.get());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Сохранение"));
    QVERIFY(hasNoCaptionButtons(dialog));
    QCOMPARE(dialog->geometry(), QRect(235, 366, 522, 139));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(dialog->parent() == nullptr);
    QVERIFY(!main_->isEnabled());
    QVERIFY(dialog->isEnabled());

    auto* text1 = control<QLineEdit>(dialog, "Text1");
    QVERIFY(text1);
    QCOMPARE(text1->text(), QStringLiteral("Имя файла"));
    QCOMPARE(text1->alignment(), Qt::AlignCenter);
    auto* text2 = control<QLineEdit>(dialog, "Text2");
    QVERIFY(text2);
    QVERIFY(text2->isReadOnly());
    QCOMPARE(text2->text(), QDir::toNativeSeparators(folder_->path()));
    QCOMPARE(control<QPushButton>(dialog, "Command1")->text(), QStringLiteral("Принять"));
    QCOMPARE(control<QPushButton>(dialog, "Command2")->text(), QStringLiteral("Отменить"));
    QCOMPARE(control<QPushButton>(dialog, "Command3")->text(), QStringLiteral("..."));
    QCOMPARE(control<QPushButton>(dialog, "Command3")->font().pointSizeF(), 13.5);
}

void TestDialogs::folderChooserWindow() {
    QPointer<Form2> dialog = openSaveDialog(state_, main_.get());
    QVERIFY(clickButton(dialog, "Command3"));
    QPointer<Form3> chooser = openWindow<Form3>();
    QVERIFY(chooser);
    QCOMPARE(chooser->windowTitle(), QStringLiteral("Смена каталога"));
    QVERIFY(hasNoCaptionButtons(chooser));
    QCOMPARE(chooser->size(), QSize(312, 289));
    QVERIFY(chooser->minimumSize() != chooser->maximumSize());  // resizable
    QVERIFY(chooser->parent() == nullptr);
    // The save dialog waits, disabled, while the chooser stays usable.
    QVERIFY(!dialog->isEnabled());
    QVERIFY(chooser->isEnabled());
    QVERIFY(control<QTreeView>(chooser, "Dir1")->isEnabled());
    QCOMPARE(control<QPushButton>(chooser, "Command1")->text(), QStringLiteral("Принять"));
    auto* drive1 = control<QComboBox>(chooser, "Drive1");
    QVERIFY(drive1);
    QVERIFY(drive1->findText(QStringLiteral("/")) >= 0);
    QCOMPARE(drive1->currentText(), driveRootOf(folder_->path()));
}

void TestDialogs::openDialogWindow() {
    QPointer<Form4> dialog = openOpenDialog(state_, main_.get());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Открыть"));
    QVERIFY(hasNoCaptionButtons(dialog));
    QCOMPARE(dialog->size(), QSize(312, 497));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(dialog->parent() == nullptr);
    QVERIFY(dialog->isEnabled());
    QCOMPARE(dialog->folder(), folder_->path());
    QCOMPARE(control<QComboBox>(dialog, "Drive1")->currentText(), driveRootOf(folder_->path()));
    QCOMPARE(control<QTreeWidget>(dialog, "Dir1")->currentItem()->text(0),
             QFileInfo(folder_->path()).fileName());
    QVERIFY(control<QListWidget>(dialog, "File1"));
    QCOMPARE(control<QPushButton>(dialog, "Command1")->text(), QStringLiteral("Открыть"));
    QCOMPARE(control<QPushButton>(dialog, "Command2")->text(), QStringLiteral("Отмена"));
}

void TestDialogs::typedForbiddenCharactersAreDropped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("question mark and colon") << "a?b:c"
                                             << "abc";
    QTest::newRow("every forbidden character") << "\"*/:<>?\\|"
                                               << "";
    QTest::newRow("path climbing out") << "../x"
                                       << "..x";
    QTest::newRow("allowed punctuation") << "a-b_c.d (1) [2] +;,="
                                         << "a-b_c.d (1) [2] +;,=";
    QTest::newRow("Cyrillic") << "Курсор"
                              << "Курсор";
}

void TestDialogs::typedForbiddenCharactersAreDropped() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QPointer<Form2> dialog = openSaveDialog(state_, main_.get());
    auto* text1 = control<QLineEdit>(dialog, "Text1");
    // The suggested name starts selected, so the first key replaces it.
    QTest::keyClick(text1, Qt::Key_Backspace);
    QCOMPARE(text1->text(), QString());
    typeText(text1, typed);
    QCOMPARE(text1->text(), kept);
}

void TestDialogs::nameCheck_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("default") << "Имя файла" << true;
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
    QTest::newRow("256 bytes with .cur") << QString(252, u'a') << false;
    // Cyrillic letters take two bytes each.
    QTest::newRow("Cyrillic, 254 bytes") << QString(125, u'я') << true;
    QTest::newRow("Cyrillic, 256 bytes") << QString(126, u'я') << false;
}

void TestDialogs::nameCheck() {
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    const QString problem = Form2::nameProblem(name);
    QCOMPARE(problem.isEmpty(), accepted);
    if (accepted) {
        // The folder really holds such a file.
        QFile file(folder_->filePath(name + ".cur"));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        QCOMPARE(folder_->entries(), QStringList{name + ".cur"});
    }
}

void TestDialogs::saveDialogComesBackHoweverItCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("pending");
    QTest::newRow("Принять") << "Command1" << true;
    QTest::newRow("Отменить") << "Command2" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("closed by the window manager") << "close" << false;
    QTest::newRow("deleted") << "delete" << false;
}

// Ends a dialog the way a row names: a button by its control name, "escape" typed into
// focus, "close" as the window manager would, or "delete". False when the button is missing.
static bool endDialog(QWidget* dialog, const QString& how, QWidget* focus) {
    if (how == "escape") {
        QTest::keyClick(focus, Qt::Key_Escape);
    } else if (how == "close") {
        dialog->close();
    } else if (how == "delete") {
        delete dialog;
    } else {
        return clickButton(dialog, qPrintable(how));
    }
    return true;
}

void TestDialogs::saveDialogComesBackHoweverItCloses() {
    QFETCH(QString, how);
    QFETCH(bool, pending);
    QPointer<Form2> dialog = openSaveDialog(state_, main_.get());
    QVERIFY(!main_->isEnabled());
    QTest::keyClicks(control<QLineEdit>(dialog, "Text1"), "x");
    QVERIFY(endDialog(dialog, how, control<QLineEdit>(dialog, "Text1")));
    QVERIFY(main_->isEnabled());
    QCOMPARE(state_.qqq, pending);
    QCOMPARE(state_.flname, std::string("x.cur"));
    QTRY_VERIFY(!dialog);  // gone, not just hidden
}

void TestDialogs::closingSaveDialogClosesItsFolderChooser() {
    QPointer<Form2> dialog = openSaveDialog(state_, main_.get());
    QVERIFY(clickButton(dialog, "Command3"));
    QPointer<Form3> chooser = openWindow<Form3>();
    QVERIFY(chooser);
    dialog->close();
    QVERIFY(!chooser);
    QVERIFY(main_->isEnabled());
    QCOMPARE(QDir::currentPath(), folder_->path());
}

// The model behind Dir1 fills in folders in the background; waits until folder is shown.
static QModelIndex shownIndexOf(QTreeView* view, const QString& folder) {
    QModelIndex found;
    (void)QTest::qWaitFor(
        [&] {
            QAbstractItemModel* model = view->model();
            const QModelIndexList hits =
                model->match(model->index(0, 0, view->rootIndex()), QFileSystemModel::FilePathRole,
                             folder, 1, Qt::MatchExactly | Qt::MatchRecursive);
            found = hits.isEmpty() ? QModelIndex() : hits.first();
            return found.isValid() && !view->visualRect(found).isEmpty();
        },
        5000);
    return found;
}

void TestDialogs::folderChooserOpensAtWorkingFolder() {
    QVERIFY(QDir(folder_->path()).mkpath("inner/deeper"));
    QVERIFY(QDir::setCurrent(folder_->filePath("inner")));
    QPointer<Form2> dialog = openSaveDialog(state_, main_.get());
    QVERIFY(clickButton(dialog, "Command3"));
    QPointer<Form3> chooser = openWindow<Form3>();
    auto* dir1 = control<QTreeView>(chooser, "Dir1");
    QCOMPARE(chooser->chosenFolder(), folder_->filePath("inner"));
    // The working folder is selected and open, with its subfolder showing.
    const QModelIndex deeper = shownIndexOf(dir1, folder_->filePath("inner/deeper"));
    QVERIFY(deeper.isValid());
    QVERIFY(dir1->isExpanded(deeper.parent()));
    QCOMPARE(dir1->currentIndex(), deeper.parent());
    // The tree starts at the root of the drive.
    QCOMPARE(dir1->model()->rowCount(dir1->rootIndex()), 1);
}

void TestDialogs::folderChooserClosedOtherwiseChangesNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("closed by the window manager") << false;
}

void TestDialogs::folderChooserClosedOtherwiseChangesNothing() {
    QFETCH(bool, escape);
    QVERIFY(QDir(folder_->path()).mkdir("other"));
    QPointer<Form2> dialog = openSaveDialog(state_, main_.get());
    QVERIFY(clickButton(dialog, "Command3"));
    QPointer<Form3> chooser = openWindow<Form3>();
    auto* dir1 = control<QTreeView>(chooser, "Dir1");
    const QModelIndex other = shownIndexOf(dir1, folder_->filePath("other"));
    QVERIFY(other.isValid());
    dir1->setCurrentIndex(other);
    if (escape) {
        QTest::keyClick(dir1, Qt::Key_Escape);
    } else {
        chooser->close();
    }
    QTRY_VERIFY(!chooser);
    QVERIFY(dialog->isEnabled());
    QVERIFY(!main_->isEnabled());
    QCOMPARE(QDir::currentPath(), folder_->path());
    QCOMPARE(control<QLineEdit>(dialog, "Text2")->text(),
             QDir::toNativeSeparators(folder_->path()));
}

void TestDialogs::folderChooserRefusesVanishedFolder() {
    QVERIFY(QDir(folder_->path()).mkdir("gone"));
    QPointer<Form2> dialog = openSaveDialog(state_, main_.get());
    QVERIFY(clickButton(dialog, "Command3"));
    QPointer<Form3> chooser = openWindow<Form3>();
    auto* dir1 = control<QTreeView>(chooser, "Dir1");
    const QModelIndex gone = shownIndexOf(dir1, folder_->filePath("gone"));
    QVERIFY(gone.isValid());
    dir1->setCurrentIndex(gone);
    QCOMPARE(chooser->chosenFolder(), folder_->filePath("gone"));
    QVERIFY(QDir(folder_->path()).rmdir("gone"));
    QVERIFY(clickButton(chooser, "Command1"));
    // The chooser stays, says why, and the working folder is unchanged.
    QVERIFY(chooser && chooser->isVisible());
    auto* box = chooser->findChild<QMessageBox*>("folderErrorBox");
    QVERIFY(box && box->isVisible());
    QVERIFY(box->text().contains(QDir::toNativeSeparators(folder_->filePath("gone"))));
    QCOMPARE(QDir::currentPath(), folder_->path());
    QVERIFY(!dialog->isEnabled());
}

void TestDialogs::folderChooserKeepsMarginsWhenResized() {
    QPointer<Form2> dialog = openSaveDialog(state_, main_.get());
    QVERIFY(clickButton(dialog, "Command3"));
    QPointer<Form3> chooser = openWindow<Form3>();
    auto geometries = [&] {
        return QList<QRect>{control<QWidget>(chooser, "Dir1")->geometry(),
                            control<QWidget>(chooser, "Drive1")->geometry(),
                            control<QWidget>(chooser, "Command1")->geometry()};
    };
    QCOMPARE(geometries(), (QList<QRect>{{8, 8, 297, 186}, {8, 200, 297, 28}, {8, 232, 297, 49}}));
    chooser->resize(412, 389);
    // The folder tree takes the extra room; the drive list and the button stay at the bottom.
    QCOMPARE(geometries(), (QList<QRect>{{8, 8, 397, 286}, {8, 300, 397, 28}, {8, 332, 397, 49}}));
}

// A folder offered in Drive1 as if it were the root of a mounted volume: the real volumes
// of a test machine are not the test's to browse.
static void chooseStandInDrive(QComboBox* drive1, const QString& root) {
    drive1->addItem(root);
    drive1->setCurrentIndex(drive1->count() - 1);
}

void TestDialogs::folderChooserShowsChosenDrive() {
    QVERIFY(QDir(folder_->path()).mkpath("drive/inner"));
    const QString drive = folder_->filePath("drive");
    QPointer<Form2> dialog = openSaveDialog(state_, main_.get());
    QVERIFY(clickButton(dialog, "Command3"));
    QPointer<Form3> chooser = openWindow<Form3>();
    auto* dir1 = control<QTreeView>(chooser, "Dir1");
    chooseStandInDrive(control<QComboBox>(chooser, "Drive1"), drive);
    // The drive's root is the tree's only top entry, selected, with its folders below it.
    QCOMPARE(dir1->model()->rowCount(dir1->rootIndex()), 1);
    const QModelIndex top = dir1->model()->index(0, 0, dir1->rootIndex());
    QCOMPARE(top.data(QFileSystemModel::FilePathRole).toString(), drive);
    QCOMPARE(dir1->currentIndex(), top);
    QCOMPARE(chooser->chosenFolder(), drive);
    const QModelIndex inner = shownIndexOf(dir1, folder_->filePath("drive/inner"));
    QVERIFY(inner.isValid());
    QCOMPARE(inner.parent().data(QFileSystemModel::FilePathRole).toString(), drive);
    QCOMPARE(inner.parent().parent(), dir1->rootIndex());
    // Choosing a drive is not choosing a folder yet.
    QCOMPARE(QDir::currentPath(), folder_->path());
    QVERIFY(clickButton(chooser, "Command1"));
    QCOMPARE(QDir::currentPath(), drive);
    QCOMPARE(control<QLineEdit>(dialog, "Text2")->text(), QDir::toNativeSeparators(drive));
}

// The entries Dir1 of the open dialog shows, top to bottom.
static QStringList folderEntries(QTreeWidget* dir1) {
    QStringList texts;
    for (QTreeWidgetItemIterator it(dir1); *it; ++it) texts.append((*it)->text(0));
    return texts;
}

static QStringList fileEntries(QListWidget* file1) {
    QStringList texts;
    for (int row = 0; row < file1->count(); ++row) texts.append(file1->item(row)->text());
    return texts;
}

static QTreeWidgetItem* folderItem(QTreeWidget* dir1, const QString& text) {
    const QList<QTreeWidgetItem*> items =
        dir1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.size() == 1 ? items.first() : nullptr;
}

static void doubleClickItem(QAbstractItemView* view, const QModelIndex& index) {
    const QPoint centre = view->visualRect(index).center();
    // A double click arrives after the press and release of its first click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

void TestDialogs::openDialogBrowsesWithoutChangingWorkingFolder() {
    QDir here(folder_->path());
    QVERIFY(here.mkpath("b/inner") && here.mkdir("a") && here.mkdir(".hidden"));
    QVERIFY(writeBytes(folder_->filePath("top.cur"), "x"));
    QVERIFY(writeBytes(folder_->filePath("b/deep.cur"), "x"));
    QPointer<Form4> dialog = openOpenDialog(state_, main_.get());
    auto* dir1 = control<QTreeWidget>(dialog, "Dir1");
    auto* file1 = control<QListWidget>(dialog, "File1");
    const QString name = QFileInfo(folder_->path()).fileName();

    // The path from the root down, then the open folder's subfolders.
    QStringList expected{"/"};
    expected += folder_->path().split(u'/', Qt::SkipEmptyParts);
    expected += QStringList{"a", "b"};
    QCOMPARE(folderEntries(dir1), expected);
    QCOMPARE(fileEntries(file1), QStringList{"top.cur"});

    // Into a subfolder.
    QTreeWidgetItem* b = folderItem(dir1, "b");
    QVERIFY(b);
    doubleClickItem(dir1, dir1->indexFromItem(b));
    QTRY_COMPARE(dialog->folder(), folder_->filePath("b"));
    QCOMPARE(fileEntries(file1), QStringList{"deep.cur"});
    QCOMPARE(folderEntries(dir1).mid(expected.size() - 2), (QStringList{"b", "inner"}));

    // Back up by the folder's parent in the path.
    QTreeWidgetItem* up = folderItem(dir1, name);
    QVERIFY(up);
    dir1->setCurrentItem(up);
    QTest::keyClick(dir1, Qt::Key_Return);
    QTRY_COMPARE(dialog->folder(), folder_->path());
    QCOMPARE(fileEntries(file1), QStringList{"top.cur"});

    // A single click only selects.
    QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {},
                      dir1->visualItemRect(folderItem(dir1, "a")).center());
    QTest::qWait(20);
    QCOMPARE(dialog->folder(), folder_->path());

    QCOMPARE(QDir::currentPath(), folder_->path());
}

void TestDialogs::openDialogJoinsFolderAndName() {
    QVERIFY(QDir(folder_->path()).mkdir("sub"));
    QVERIFY(writeBytes(folder_->filePath("sub/в папке.cur"), "x"));
    QPointer<Form4> dialog = openOpenDialog(state_, main_.get());
    dialog->showFolder(folder_->filePath("sub"));
    auto* file1 = control<QListWidget>(dialog, "File1");
    QCOMPARE(file1->count(), 1);
    QTest::mouseClick(file1->viewport(), Qt::LeftButton, {},
                      file1->visualItemRect(file1->item(0)).center());
    QVERIFY(clickButton(dialog, "Command1"));
    QCOMPARE(QString::fromStdString(state_.flopn), folder_->filePath("sub/в папке.cur"));
    QVERIFY(main_->isEnabled());
    QCOMPARE(QDir::currentPath(), folder_->path());
}

void TestDialogs::openDialogShowsChosenDrive() {
    QVERIFY(QDir(folder_->path()).mkpath("drive/inner"));
    QVERIFY(writeBytes(folder_->filePath("drive/on drive.cur"), "x"));
    const QString drive = folder_->filePath("drive");
    QPointer<Form4> dialog = openOpenDialog(state_, main_.get());
    chooseStandInDrive(control<QComboBox>(dialog, "Drive1"), drive);
    QCOMPARE(dialog->folder(), drive);
    QCOMPARE(fileEntries(control<QListWidget>(dialog, "File1")), QStringList{"on drive.cur"});
    QCOMPARE(control<QTreeWidget>(dialog, "Dir1")->currentItem()->text(0), QStringLiteral("drive"));
    QCOMPARE(QDir::currentPath(), folder_->path());
}

void TestDialogs::openDialogComesBackHoweverItCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Отмена") << "Command2";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("closed by the window manager") << "close";
    QTest::newRow("deleted") << "delete";
}

void TestDialogs::openDialogComesBackHoweverItCloses() {
    QFETCH(QString, how);
    QVERIFY(writeBytes(folder_->filePath("a.cur"), "x"));
    state_.flopn = "stale";
    QPointer<Form4> dialog = openOpenDialog(state_, main_.get());
    auto* file1 = control<QListWidget>(dialog, "File1");
    file1->setCurrentRow(0);
    QVERIFY(endDialog(dialog, how, file1));
    QVERIFY(main_->isEnabled());
    // Only "Отмена" (and Escape, which is the same) says there is nothing to open.
    QCOMPARE(state_.flopn, std::string(how == "Command2" || how == "escape" ? "" : "stale"));
    QTRY_VERIFY(!dialog);
}

void TestDialogs::dialogLeavesStateAloneOnceMainWindowIsGone() {
    QPointer<Form2> save = openSaveDialog(state_, main_.get());
    QPointer<Form4> open = new Form4(state_, main_.get());
    open->show();
    main_.reset();
    // The state belonged to the main window; the dialogs close without writing into it.
    QVERIFY(!save || !save->isVisible());
    QVERIFY(!open || !open->isVisible());
    QCOMPARE(state_.flname, std::string());
    QTRY_VERIFY(!save && !open);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
