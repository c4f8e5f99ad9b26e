// The editor in English and in Russian: every text of every window, menu, tooltip and message
// the tests can open is in the language spoken, and «Вид → Язык» changes the open windows at
// once and is remembered.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "exchange/settings.h"
#include "ui/actions.h"
#include "ui/mainwindow.h"
#include "ui/qttranslations.h"
#include "ui/savedialog.h"
#include "ui/setwindow.h"
#include "uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

// Every text widget shows or says of itself (its tooltip, its accessible name) and of its
// children, each with where it was found, so a failure names the control. Typed-in contents
// (a line edit's text, a file list) are the user's, not the program's, and are left out.
void collect(QWidget* widget, QStringList& texts) {
    const QString where = QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                          widget->objectName() + QStringLiteral(": ");
    const auto add = [&](const QString& text) {
        if (!text.isEmpty()) texts << where + text;
    };
    if (widget->isWindow()) add(widget->windowTitle());
    add(widget->toolTip());
    add(widget->accessibleName());
    add(widget->accessibleDescription());
    if (auto* label = qobject_cast<QLabel*>(widget)) add(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(button->text());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) add(edit->placeholderText());
    if (auto* box = qobject_cast<QComboBox*>(widget); box && !box->isEditable())
        for (int i = 0; i < box->count(); ++i) add(box->itemText(i));
    if (auto* list = qobject_cast<QListWidget*>(widget);
        list && list->objectName() == QLatin1String("roles"))
        for (int i = 0; i < list->count(); ++i) add(list->item(i)->text());
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model())
        for (int c = 0; c < view->model()->columnCount(); ++c)
            add(view->model()->headerData(c, Qt::Horizontal).toString());
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        add(box->text());
        add(box->informativeText());
    }
    if (auto* menu = qobject_cast<QMenu*>(widget)) add(menu->title());
    for (QAction* action : widget->actions()) {
        add(action->text());
        add(action->toolTip());
        for (const QKeySequence& key : action->shortcuts())
            add(key.toString(QKeySequence::NativeText));
    }
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        collect(child, texts);
}

// The texts of every window on screen, the main window always among them.
QStringList shownTexts(MainWindow& window) {
    QStringList texts;
    collect(&window, texts);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &window && top->isVisible()) collect(top, texts);
    return texts;
}

// The windows an item of the menus opens, each walked on its own.
const char* const kOpeners[] = {
    "openAction",          "saveAction",         "importPngAction", "exportPngAction",
    "exportXcursorAction", "installThemeAction", "previewAction",   "keysAction",
    "aboutAction",         "frameTimeAction",    "cursorSetAction", "framesFromPicturesAction",
};

// The set window over a scratch set of one role, and each dialog its buttons open.
QStringList setWindowTexts(MainWindow& window) {
    QTemporaryDir set;
    QFile::copy(QStringLiteral(CURSORFILE_TEST_DATA "/valid/all_kinds.cur"),
                set.filePath(QStringLiteral("left_ptr.cur")));
    window.showSetWindow(set.path());
    SetWindow* shown = window.setWindow();
    if (!shown) return {QStringLiteral("no set window")};
    QStringList texts = shownTexts(window);
    // Something said in the window's status line.
    shown->emptyRole(RoleId::LeftPtr);
    texts << shownTexts(window);
    for (const char* button : {"setImport", "setBuildXcursor", "setInstall"}) {
        if (!clickButton(shown, button)) return {QStringLiteral("no button ") + button};
        QCoreApplication::processEvents();
        texts << shownTexts(window);
        for (QWidget* dialog : shown->findChildren<QDialog*>()) delete dialog;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &window && top != shown && top->isVisible()) top->close();
        QCoreApplication::processEvents();
    }
    deleteWindowsBut(&window);
    delete shown;
    return texts;
}

// Every text of the main window, then of each window its menus open and of the messages the
// save dialog gives, each opened and then closed again.
QStringList everyText(MainWindow& window) {
    QStringList texts = shownTexts(window);
    for (const char* opener : kOpeners) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(opener));
        if (!action) return {QStringLiteral("no action ") + QString::fromLatin1(opener)};
        action->trigger();
        QCoreApplication::processEvents();
        texts << shownTexts(window);
        deleteWindowsBut(&window);
    }
    // The save dialog's refusal of a name, and its folder chooser.
    window.findChild<QAction*>(QStringLiteral("saveAction"))->trigger();
    if (auto* dialog = openWindow<SaveDialog>()) {
        control<QLineEdit>(dialog, "Text1")->setText(QStringLiteral("a:b"));
        clickButton(dialog, "Command1");
        QCoreApplication::processEvents();
        texts << shownTexts(window);
        clickButton(dialog, "Command3");
        QCoreApplication::processEvents();
        texts << shownTexts(window);
    } else {
        texts << QStringLiteral("no save dialog");
    }
    deleteWindowsBut(&window);
    texts << setWindowTexts(window);
    return texts;
}

bool hasCyrillic(const QString& text) {
    // The one Russian word English keeps: the language's own name in «Вид → Язык».
    if (text == QStringLiteral("QMenu languageMenu: Русский")) return false;
    for (const QChar c : text)
        if (c.script() == QChar::Script_Cyrillic) return true;
    return false;
}

QStringList matching(const QStringList& texts, bool (*bad)(const QString&)) {
    QStringList found;
    for (const QString& text : texts)
        if (bad(text)) found << text;
    return found;
}

// Qt's own English words, as a text that was never translated shows them.
bool hasQtEnglish(const QString& text) {
    static const QRegularExpression words(
        QStringLiteral("\\b(Save|Cancel|Look in|File name|Yes|No|OK|Open|Close)\\b"));
    // Only what follows the widget's class and name is the text.
    QString shown = text.mid(text.indexOf(QStringLiteral(": ")) + 2);
    return words.match(shown.remove(u'&')).hasMatch();
}

}  // namespace

class TestLanguage : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() {
        deleteWindowsBut(nullptr);
        useLanguage(Language::Russian);
    }

    void englishShowsNoRussianLetter() {
        QVERIFY2(useLanguage(Language::English), "the English translation is not built in");
        MainWindow window(builtinBitmaps());
        window.show();
        const QStringList texts = everyText(window);
        // The walk saw the windows it opened.
        QVERIFY2(texts.size() > 300, qPrintable(QString::number(texts.size())));
        QVERIFY2(texts.contains(QStringLiteral("curedit::MainWindow Form1: Cursor Editor (B/W)")),
                 qPrintable(texts.filter(QStringLiteral("MainWindow Form1: ")).join(u'\n')));
        // And the set window, its status line and its dialogs.
        for (const char* seen :
             {"curedit::FolderDialog : Cursor Set Folder",
              "QPushButton setBuildWindows: Windows Scheme…", "QListWidget roles: Help\nnone",
              "QLabel setStatus: “Normal arrow”: cursor removed. Ctrl+Z puts it back.",
              "QFileDialog buildDialog: Folder for the Linux Theme",
              "QInputDialog installNameDialog: Install the Set"})
            QVERIFY2(texts.contains(QString::fromUtf8(seen)), seen);
        const QStringList russian = matching(texts, hasCyrillic);
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join(u'\n')));
    }

    void russianShowsNoQtEnglishWord() {
        QVERIFY2(useLanguage(Language::Russian), "qtbase_ru is not installed");
        MainWindow window(builtinBitmaps());
        window.show();
        const QStringList texts = everyText(window);
        QVERIFY2(texts.size() > 300, qPrintable(QString::number(texts.size())));
        const QStringList english = matching(texts, hasQtEnglish);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u'\n')));
        // And the check sees such a word where there is one.
        QVERIFY(hasQtEnglish(QStringLiteral("QPushButton : &Cancel")));
        QVERIFY(!hasQtEnglish(QStringLiteral("QLabel Note: Notebook")));
    }

    void theMenuSwitchesEveryOpenWindowAndIsRemembered() {
        useLanguage(Language::Russian);
        MainWindow window(builtinBitmaps());
        window.show();
        window.findChild<QAction*>(QStringLiteral("previewAction"))->trigger();
        QTemporaryDir set;
        QVERIFY(QDir(set.path()).mkdir(QStringLiteral("mine")));
        window.showSetWindow(set.filePath(QStringLiteral("mine")));
        QCoreApplication::processEvents();
        const QStringList russian = shownTexts(window);
        QVERIFY(russian.contains(QStringLiteral("curedit::PreviewWindow previewWindow: Просмотр")));
        QVERIFY(russian.contains(
            QStringLiteral("curedit::SetWindow setWindow: Набор курсоров «mine»")));

        auto* english = window.findChild<QAction*>(QStringLiteral("englishAction"));
        auto* russianItem = window.findChild<QAction*>(QStringLiteral("russianAction"));
        QVERIFY(english && russianItem && russianItem->isChecked() && !english->isChecked());
        english->trigger();
        QCoreApplication::processEvents();  // the windows hear of it by a posted event
        QCOMPARE(currentLanguage(), Language::English);
        QVERIFY(english->isChecked() && !russianItem->isChecked());
        const QStringList translated = shownTexts(window);
        QVERIFY(
            translated.contains(QStringLiteral("curedit::PreviewWindow previewWindow: Preview")));
        QVERIFY(translated.contains(QStringLiteral("QLabel Label1: Black")));
        QVERIFY(
            translated.contains(QStringLiteral("curedit::SetWindow setWindow: Cursor Set “mine”")));
        QVERIFY(translated.contains(QStringLiteral("QListWidget roles: Normal arrow\nnone")));
        QCOMPARE(window.menuBar()->actions().value(1)->text(), QStringLiteral("&File"));
        const QStringList left = matching(translated, hasCyrillic);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
        // Remembered for the next start, which reads its own settings.
        QCOMPARE(Settings().language(), Language::English);

        // And back: every text as it was, word for word.
        russianItem->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(currentLanguage(), Language::Russian);
        QCOMPARE(shownTexts(window), russian);
        QCOMPARE(Settings().language(), Language::Russian);
    }

    void everyEnglishMenuItemHasItsOwnLetter() {
        QVERIFY(useLanguage(Language::English));
        MainWindow window(builtinBitmaps());
        QStringList problems;
        const auto check = [&problems](const QList<QAction*>& items) {
            QSet<QChar> seen;
            for (QAction* item : items) {
                if (item->isSeparator()) continue;
                const QChar letter = mnemonic(item->text());
                if (letter.isNull() || seen.contains(letter)) problems << item->text();
                seen.insert(letter);
            }
        };
        check(window.menuBar()->actions());
        for (QAction* bar : window.menuBar()->actions()) check(bar->menu()->actions());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QCOMPARE(window.menuBar()->actions().value(0)->text(), QStringLiteral("&Grid"));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
