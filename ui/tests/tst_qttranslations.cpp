// Qt's own texts in the editor's dialogs: Russian once the translations are installed.

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "ui/filetypes.h"
#include "ui/qttranslations.h"

using namespace curedit;

namespace {

// Reads the texts that Qt's message boxes, file dialogs, key sequences and file system model show,
// in English before any translation is installed and in Russian after useLanguage(). Installed
// translations hold for the whole application, and Qt Test runs the slots in the order they are
// declared, so the English test has to stay first. The dialogs are never shown: their child
// widgets are searched for buttons and labels. The type column is read from a file system model
// over a temporary folder, with and without the program's own icon provider.
QString acceptText(QFileDialog& dialog) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    return box ? box->buttons().value(0)->text() : QString();
}

// Searches at every depth and leaves mnemonic ampersands in, hence "File &name:" in the tests.
QStringList labels(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

}  // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT

  private slots:
    void englishUntilInstalled() {
        // What the user met before: shows that the checks below can fail.
        QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
        // Ampersands are removed because whether and where a button has a mnemonic depends on the
        // platform and the translation.
        QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("No"));
        QFileDialog open;
        // A native dialog would have no Qt labels or buttons to look at.
        open.setOption(QFileDialog::DontUseNativeDialog);
        const QStringList shown = labels(open);
        QVERIFY2(shown.contains(QStringLiteral("Look in:")), qPrintable(shown.join(", ")));
        QVERIFY2(shown.contains(QStringLiteral("File &name:")), qPrintable(shown.join(", ")));
        // NativeText is the form that gets translated; PortableText stays English in any language.
        QCOMPARE(QKeySequence(QStringLiteral("Ctrl+Shift+Left")).toString(QKeySequence::NativeText),
                 QStringLiteral("Ctrl+Shift+Left"));
    }

    void russianOnceInstalled() {
        QVERIFY2(useLanguage(Language::Russian),
                 "qtbase_ru is not installed (Debian package qt6-translations-l10n)");

        QMessageBox box(QMessageBox::Question, "t", "q",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Да"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Нет"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Отмена"));

        // Qt's own dialog, as the import and export dialogs are.
        QFileDialog save;
        save.setOption(QFileDialog::DontUseNativeDialog);
        // The accept mode decides the text of the accept button; the other dialog keeps the
        // default, which is opening.
        save.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(acceptText(save).remove(u'&'), QStringLiteral("Сохранить"));
        QFileDialog open;
        open.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(acceptText(open).remove(u'&'), QStringLiteral("Открыть"));
        const QStringList shown = labels(open);
        // Looks for the same strings the first test found, so their absence means they were
        // translated, without tying the test to the exact Russian wording.
        QVERIFY2(!shown.contains(QStringLiteral("Look in:")), qPrintable(shown.join(", ")));
        QVERIFY2(!shown.contains(QStringLiteral("File &name:")), qPrintable(shown.join(", ")));

        // Key names in menus.
        const QString keys =
            QKeySequence(QStringLiteral("Ctrl+Shift+Left")).toString(QKeySequence::NativeText);
        QVERIFY2(!keys.contains(QStringLiteral("Left")), qPrintable(keys));
    }

    // The type column of the file dialogs, which Qt's Russian translation leaves English.
    void fileTypesInTheProgramsLanguage() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        // With the folder, these give the three cases of a type text: a folder, a file with a
        // suffix and one without.
        for (const char* name : {"a.cur", "README"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Takes a new model for each call, so no type text is left over from an earlier language.
        // A null provider keeps the model's own.
        const auto types = [&dir](QAbstractFileIconProvider* provider) {
            QFileSystemModel model;
            if (provider) model.setIconProvider(provider);
            // Connected before setRootPath(), because the folder is read in another thread and the
            // signal could otherwise be missed.
            QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
            const QModelIndex root = model.setRootPath(dir.path());
            // After five seconds without the signal a marker is returned, which makes the
            // comparison fail with a readable reason.
            if (!loaded.wait(5000)) return QStringList{QStringLiteral("not loaded")};
            QStringList found;
            // Looked up by path in a fixed order, so the model's sorting does not matter. Column 2
            // is the type.
            for (const char* name : {"sub", "a.cur", "README"})
                found << model.index(dir.filePath(QString::fromLatin1(name)), 2).data().toString();
            Q_UNUSED(root);
            return found;
        };
        QVERIFY(useLanguage(Language::Russian));
        // Qt's own words: what the dialogs showed before.
        QCOMPARE(types(nullptr).value(0), QStringLiteral("Folder"));
        QCOMPARE(types(translatedFileTypes()),
                 (QStringList{QStringLiteral("Папка"), QStringLiteral("Файл cur"),
                              QStringLiteral("Файл")}));
        QVERIFY(useLanguage(Language::English));
        // The provider is asked for again after the switch, and its texts have to follow the new
        // language.
        QCOMPARE(types(translatedFileTypes()),
                 (QStringList{QStringLiteral("Folder"), QStringLiteral("cur File"),
                              QStringLiteral("File")}));
        // Leaves the application in Russian, as it was before the switch to English.
        useLanguage(Language::Russian);
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
