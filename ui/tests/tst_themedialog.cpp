// The dialog «Установить в тему курсоров» against a scratch icons folder: defaults, refused
// names, installing, a theme folder that is not ours, a failure, and its owner's window.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "cursorfile/xcursorwriter.h"
#include "exchange/theme.h"
#include "ui/tests/uitestsupport.h"
#include "ui/themedialog.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

// Every entry under folder, hidden ones included, as relative paths.
QStringList entriesUnder(const QString& folder) {
    QStringList entries;
    QDir root(folder);
    const auto filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // A queue: folders are taken from the front and subfolders join at the end, so the walk is
    // breadth first. With entries sorted by name within a folder, two calls on an unchanged tree
    // give equal lists, which the before and after comparisons need.
    QList<QString> pending{folder};
    while (!pending.isEmpty()) {
        const QString current = pending.takeFirst();
        for (const QFileInfo& info : QDir(current).entryInfoList(filters, QDir::Name)) {
            entries << root.relativeFilePath(info.filePath());
            // A link to a folder is listed but not entered, so a link pointing back up the tree
            // cannot keep the loop running.
            if (info.isDir() && !info.isSymLink()) pending << info.filePath();
        }
    }
    return entries;
}

// A string_view need not end in a null byte, so the length goes along with the pointer.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The visible top-level box of that objectName, or null.
QMessageBox* visibleBox(const char* name) {
    // Visibility counts because a box that was answered may stay among the top-level widgets,
    // hidden, until it is deleted. A widget of that name which is not a message box also gives
    // null.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    return nullptr;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so every one starts with a
// new owner window and an empty scratch folder. The tests reach the dialog's controls by object
// name and judge the result by the files found under icons_.
class TestThemeDialog : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithTheDefaultNameAndEveryRole();
    void everyRoleCanBeReadWhole();
    void refusedNameIsExplainedAndInstallsNothing_data();
    void refusedNameIsExplainedAndInstallsNothing();
    void installsTheChosenRoleAndTellsHowToUseIt_data();
    void installsTheChosenRoleAndTellsHowToUseIt();
    void asksBeforeWritingIntoAThemeNotOurs();
    void failureShowsOneMessageAndKeepsTheDialog();
    void ownerTakesNoInputUntilTheDialogGoes();

  private:
    // The caller gets a plain pointer and does not delete it: closing the dialog destroys it, so a
    // test that waits for this holds a QPointer.
    ThemeDialog* openDialog(const Document& document = Document());
    void choose(ThemeDialog* dialog, const char* x11Name);

    std::unique_ptr<QTemporaryDir> scratch_;
    std::unique_ptr<QPushButton> owner_;
    // A path inside scratch_, valid no longer than the folder itself.
    QString icons_;
};

void TestThemeDialog::initTestCase() {
    // The theme in use comes from here, so no test asks the desktop.
    qputenv("XCURSOR_THEME", "Breeze_Snow");
}

void TestThemeDialog::init() {
    scratch_ = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch_->isValid());
    // The path is set but the folder is not created, so its existence later shows that something
    // was written. The failure test puts a file in this place instead.
    icons_ = scratch_->filePath(QStringLiteral("icons"));
    owner_ = std::make_unique<QPushButton>(QStringLiteral("owner"));
    owner_->resize(200, 100);
    owner_->show();
    QVERIFY(QTest::qWaitForWindowExposed(owner_.get()));
}

void TestThemeDialog::cleanup() {
    // The owner is left out because its unique_ptr deletes it on the next line. The scratch folder
    // goes last, after the windows that were given a path into it.
    deleteWindowsBut(owner_.get());
    owner_.reset();
    scratch_.reset();
}

ThemeDialog* TestThemeDialog::openDialog(const Document& document) {
    auto* dialog = new ThemeDialog(document, owner_.get(), QFile::encodeName(icons_).toStdString());
    // show(), not open(): the dialog must block its owner however the caller shows it.
    dialog->show();
    return dialog;
}

void TestThemeDialog::choose(ThemeDialog* dialog, const char* x11Name) {
    auto* roles = control<QListWidget>(dialog, "roles");
    QVERIFY(roles);
    for (int row = 0; row < roles->count(); ++row)
        if (roles->item(row)->data(Qt::UserRole).toString() == QLatin1String(x11Name))
            roles->setCurrentRow(row);
    // Without a matching row the loop leaves the earlier selection as it was, and this comparison
    // reports it.
    QCOMPARE(roles->currentItem()->data(Qt::UserRole).toString(), QLatin1String(x11Name));
}

void TestThemeDialog::startsWithTheDefaultNameAndEveryRole() {
    ThemeDialog* dialog = openDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Установить в тему курсоров"));
    QCOMPARE(control<QLineEdit>(dialog, "themeName")->text(), QStringLiteral("curedit"));
    QVERIFY(control<QPushButton>(dialog, "install")->isEnabled());
    QVERIFY(!control<QLabel>(dialog, "nameProblem")->isVisible());
    auto* roles = control<QListWidget>(dialog, "roles");
    QCOMPARE(roles->count(), static_cast<int>(cursorRoles().size()));
    for (int row = 0; row < roles->count(); ++row) {
        const CursorRole& role = cursorRoles()[static_cast<std::size_t>(row)];
        // Only the start is compared, so a row may carry more text after the caption.
        QVERIFY2(roles->item(row)->text().startsWith(fromUtf8(role.caption)),
                 qPrintable(roles->item(row)->text()));
        QCOMPARE(roles->item(row)->data(Qt::UserRole).toString(), fromUtf8(role.x11Name));
    }
    // The first role is what an untouched dialog installs; asksBeforeWritingIntoAThemeNotOurs()
    // relies on that when it looks for left_ptr.
    QCOMPARE(roles->currentRow(), 0);
    QCOMPARE(control<QPushButton>(dialog, "close")->text(), QStringLiteral("Отмена"));
}

// The longest role names a diagonal arrow; the list is as wide as it, so no name is cut off
// and none needs scrolling to be read.
void TestThemeDialog::everyRoleCanBeReadWhole() {
    ThemeDialog* dialog = openDialog();
    // Row and viewport widths are read below, so the dialog has to be laid out and on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* roles = control<QListWidget>(dialog, "roles");
    QVERIFY(!roles->horizontalScrollBar()->isVisible());
    const int visible = roles->viewport()->width();
    for (int row = 0; row < roles->count(); ++row) {
        QListWidgetItem* item = roles->item(row);
        const int needed = roles->visualItemRect(item).width();
        // Two bounds: the row is at least as wide as its text, and no wider than the viewport. A
        // text of 180 in a row of 190 passes with a viewport of 200 and fails with one of 185.
        QVERIFY2(
            needed >= roles->fontMetrics().horizontalAdvance(item->text()) && needed <= visible,
            qPrintable(
                QStringLiteral("%1: %2 of %3 points").arg(item->text()).arg(needed).arg(visible)));
    }
}

void TestThemeDialog::refusedNameIsExplainedAndInstallsNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("..") << QStringLiteral("..");
    QTest::newRow("a/b") << QStringLiteral("a/b");
    QTest::newRow(".x") << QStringLiteral(".x");
    QTest::newRow("65 characters") << QString(65, u'a');
    QTest::newRow("leading -") << QStringLiteral("-тема");
}

void TestThemeDialog::refusedNameIsExplainedAndInstallsNothing() {
    QFETCH(QString, name);
    ThemeDialog* dialog = openDialog();
    auto* box = control<QLineEdit>(dialog, "themeName");
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, name);
    // The box accepts the refused characters as typed; the refusal comes from the label and the
    // disabled button. In the "empty" row a null QString meets an empty one, which Qt counts as
    // equal.
    QCOMPARE(box->text(), name);

    auto* problem = control<QLabel>(dialog, "nameProblem");
    QVERIFY(problem->isVisible());
    QCOMPARE(problem->text(), QString::fromStdString(themeNameProblem(name.toStdString()).shown()));
    auto* install = control<QPushButton>(dialog, "install");
    QVERIFY(!install->isEnabled());
    // Both ways to install are tried, Return in the name box and a click on the disabled button.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::mouseClick(install, Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(icons_));
    QCOMPARE(visibleErrorBoxes(), 0);

    // A good name again clears the explanation.
    box->setText(QStringLiteral("mine"));
    QVERIFY(!problem->isVisible());
    QVERIFY(install->isEnabled());
}

void TestThemeDialog::installsTheChosenRoleAndTellsHowToUseIt_data() {
    QTest::addColumn<bool>("inverse");
    QTest::newRow("no inverse cells") << false;
    QTest::newRow("inverse cells") << true;
}

void TestThemeDialog::installsTheChosenRoleAndTellsHowToUseIt() {
    QFETCH(bool, inverse);
    Document document;
    document.setCell(3, 4, inverse ? CellKind::Inverse : CellKind::Black);
    ThemeDialog* dialog = openDialog(document);
    control<QLineEdit>(dialog, "themeName")->setText(QStringLiteral("my-theme"));
    choose(dialog, "xterm");
    QVERIFY(clickButton(dialog, "install"));

    QCOMPARE(visibleErrorBoxes(), 0);
    const QString cursors = icons_ + QStringLiteral("/my-theme/cursors/");
    QVERIFY(QFileInfo(cursors + QStringLiteral("xterm")).isFile());
    // symLinkTarget() gives an absolute path even for a relative link, so this holds for either
    // kind.
    QCOMPARE(QFileInfo(cursors + QStringLiteral("ibeam")).symLinkTarget(),
             cursors + QStringLiteral("xterm"));
    QCOMPARE(fileBytes(icons_ + QStringLiteral("/my-theme/index.theme")),
             QByteArray("[Icon Theme]\nName=my-theme\nInherits=Breeze_Snow\nX-Curedit=true\n"));

    auto* report = control<QLabel>(dialog, "report");
    QVERIFY(report->isVisible());
    QVERIFY2(
        report->text().contains(QString::fromStdString(themeSelectionHowTo("my-theme").shown())),
        qPrintable(report->text()));
    // Checked in both directions: the text on inverse cells must be there for the inverse row and
    // absent for the black one.
    QCOMPARE(report->text().contains(QString::fromStdString(Text(kInverseCellsText).shown())),
             inverse);
    QCOMPARE(control<QPushButton>(dialog, "close")->text(), QStringLiteral("Закрыть"));

    // Another role into the same theme keeps the first.
    choose(dialog, "left_ptr");
    QVERIFY(clickButton(dialog, "install"));
    QVERIFY(QFileInfo(cursors + QStringLiteral("left_ptr")).isFile());
    QVERIFY(QFileInfo(cursors + QStringLiteral("xterm")).isFile());

    QPointer<ThemeDialog> guard(dialog);
    QVERIFY(clickButton(dialog, "close"));
    // The pointer turns null when the dialog is destroyed, which may take another turn of the
    // event loop, hence the waiting check.
    QTRY_VERIFY(guard.isNull());
}

void TestThemeDialog::asksBeforeWritingIntoAThemeNotOurs() {
    const QString theme = icons_ + QStringLiteral("/curedit");
    QVERIFY(QDir().mkpath(theme));
    // Unlike the file the dialog writes itself, this index.theme has no X-Curedit line.
    QVERIFY(writeBytes(theme + QStringLiteral("/index.theme"), "[Icon Theme]\nName=curedit\n"));
    // Taken from the scratch root, so an entry created beside the icons folder would show too. The
    // list holds paths, not contents; the bytes of index.theme are compared at the end.
    const QStringList before = entriesUnder(scratch_->path());

    ThemeDialog* dialog = openDialog();
    QVERIFY(clickButton(dialog, "install"));
    // The click returns while the question is still open, so the test can read it and answer it.
    QMessageBox* box = visibleBox("notOursBox");
    QVERIFY(box);
    QVERIFY2(box->text().contains(theme), qPrintable(box->text()));
    QCOMPARE(entriesUnder(scratch_->path()), before);

    box->button(QMessageBox::No)->click();
    QTRY_VERIFY(!visibleBox("notOursBox"));
    QCOMPARE(entriesUnder(scratch_->path()), before);
    QVERIFY(!control<QLabel>(dialog, "report")->isVisible());

    QVERIFY(clickButton(dialog, "install"));
    // Looked up again, since the earlier box was closed. A No is not remembered: the second
    // install asks once more.
    box = visibleBox("notOursBox");
    QVERIFY(box);
    box->button(QMessageBox::Yes)->click();
    QTRY_VERIFY(QFileInfo(theme + QStringLiteral("/cursors/left_ptr")).isFile());
    QVERIFY(control<QLabel>(dialog, "report")->isVisible());
    // After Yes the cursor is added, but the existing index.theme stays byte for byte as it was.
    QCOMPARE(fileBytes(theme + QStringLiteral("/index.theme")),
             QByteArray("[Icon Theme]\nName=curedit\n"));
}

void TestThemeDialog::failureShowsOneMessageAndKeepsTheDialog() {
    // The icons folder's place is taken by a file, which fails as root too.
    QVERIFY(writeBytes(icons_, "a file"));
    ThemeDialog* dialog = openDialog();
    QVERIFY(clickButton(dialog, "install"));
    QCOMPARE(visibleErrorBoxes(), 1);
    QMessageBox* box = visibleBox("errorBox");
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Не удалось создать папку «%1»: часть пути не является "
                                         "каталогом")
                              .arg(icons_));
    QVERIFY(dialog->isVisible());
    QVERIFY(!control<QLabel>(dialog, "report")->isVisible());
    QCOMPARE(fileBytes(icons_), QByteArray("a file"));
}

void TestThemeDialog::ownerTakesNoInputUntilTheDialogGoes() {
    int clicks = 0;
    connect(owner_.get(), &QPushButton::clicked, this, [&clicks] { ++clicks; });
    const QPoint middle = owner_->rect().center();
    clickWindow(owner_.get(), middle);
    // This first click proves that the position hits the button, so the unchanged count below
    // means the owner is blocked and not that the click missed.
    QCOMPARE(clicks, 1);

    QPointer<ThemeDialog> dialog = openDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    clickWindow(owner_.get(), middle);
    QCOMPARE(clicks, 1);

    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    QTRY_VERIFY(dialog.isNull());
    clickWindow(owner_.get(), middle);
    // The count goes 1, 1, 2: the click made while the dialog was open is dropped, not delivered
    // late.
    QCOMPARE(clicks, 2);
}

QTEST_MAIN(TestThemeDialog)
#include "tst_themedialog.moc"
