// The «Справка» texts: what they show as plain text, and that the man page lists every key.

#include <QFile>
#include <QTest>
#include <QTextDocument>

#include "ui/helptexts.h"
#include "ui/qttranslations.h"

namespace {

QString plainText(const QString& richText) {
    QTextDocument document;
    document.setHtml(richText);
    return document.toPlainText().simplified();
}

QString sourceFile(const char* relative) {
    QFile file(QStringLiteral(CUREDIT_SOURCE_DIR "/") + QString::fromLatin1(relative));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class TestHelpTexts : public QObject {
    Q_OBJECT

  private slots:
    void aboutNamesTheProgramItsVersionAndTheWholeLicence() {
        const QString about = plainText(curedit::aboutText());
        QVERIFY2(about.contains(QStringLiteral("Редактор курсоров(ч/б)")), qPrintable(about));
        QVERIFY2(about.contains(QStringLiteral("Версия " CUREDIT_VERSION)), qPrintable(about));
        const QString licence = sourceFile("LICENSE").simplified();
        QVERIFY(licence.startsWith(QLatin1String("MIT License")));
        QVERIFY2(about.contains(licence), qPrintable(about));
    }

    // The man page is written by hand, in English; a key added to the table must be added
    // there too.
    void manPageListsEveryShortcut() {
        curedit::useLanguage(curedit::Language::English);
        const QString manPage = sourceFile("packaging/curedit.1");
        QVERIFY(!manPage.isEmpty());
        for (const curedit::Shortcut& shortcut : curedit::shortcuts()) {
            QVERIFY2(manPage.contains(QStringLiteral(".B ") + shortcut.keys + QLatin1Char('\n') +
                                      shortcut.action + QLatin1Char('\n')),
                     qPrintable(shortcut.keys));
        }
        curedit::useLanguage(curedit::Language::Russian);
    }
};

QTEST_MAIN(TestHelpTexts)
#include "tst_helptexts.moc"
