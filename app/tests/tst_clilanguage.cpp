// The command line's English against Qt's: the table built into `curedit` gives, for every
// entry of curedit_en.ts, what Qt's translator gives the window; and the language chosen in
// the window, kept by the editor's own settings, is the one the command line speaks.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include "app/englishtexts.h"
#include "exchange/settings.h"

namespace {

struct Entry {
    QByteArray context;
    QByteArray source;
    bool numerus = false;
};

// The entries of a .ts, read with Qt's XML reader.
QList<Entry> entriesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    QList<Entry> entries;
    QByteArray context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText().toUtf8();
        } else if (xml.name() == u"message") {
            entries.append(
                {context, {}, xml.attributes().value(QStringLiteral("numerus")) == u"yes"});
        } else if (xml.name() == u"source" && !entries.isEmpty()) {
            entries.last().source = xml.readElementText().toUtf8();
        }
    }
    return xml.hasError() ? QList<Entry>() : entries;
}

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
    bool operator==(const Run&) const = default;
};

// `curedit` with only these settings in its environment (and PATH, and the sanitizers').
Run runCuredit(const QStringList& arguments, const QStringList& settings) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    for (const QString& setting : settings)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CUREDIT_EXECUTABLE), arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace

class TestCommandLineLanguage : public QObject {
    Q_OBJECT

  private slots:
    void everyEntryAsQtTranslatesIt() {
        QTranslator qt;
        QVERIFY(qt.load(QStringLiteral("curedit_en"), QStringLiteral(":/i18n")));
        const QList<Entry> entries = entriesOf(QStringLiteral(CUREDIT_TS));
        QVERIFY2(entries.size() > 100, "the .ts was not read");
        for (const Entry& entry : entries) {
            // Counts that take each English form, and the Russian ones.
            for (const int count : {-1, 0, 1, 2, 5, 11, 21}) {
                if (count < 0 && entry.numerus) continue;
                const QString expected =
                    qt.translate(entry.context.constData(), entry.source.constData(), nullptr,
                                 entry.numerus ? count : -1);
                const std::string got =
                    curedit::englishTranslation(entry.context.constData(), entry.source.constData(),
                                                entry.numerus ? count : -1);
                QVERIFY2(QString::fromStdString(got) == expected,
                         qPrintable(QString::fromUtf8(entry.context + " / " + entry.source)));
                if (!entry.numerus) break;
            }
        }
    }

    void theChoiceTheWindowKeepsIsTheCommandLines() {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString config = scratch.filePath(QStringLiteral("config"));
        const QString home = QStringLiteral("HOME=") + scratch.filePath(QStringLiteral("home"));
        const QString configHome = QStringLiteral("XDG_CONFIG_HOME=") + config;
        const QStringList help{"--help"};
        const Run inEnglish = runCuredit(help, {home, configHome, "LANG=en_US.UTF-8"});
        const Run inRussian = runCuredit(help, {home, configHome, "LANG=ru_RU.UTF-8"});
        QCOMPARE(inEnglish.status, 0);
        QVERIFY(inEnglish.out != inRussian.out);

        // Where the window keeps it: the same folder rule, seen from this process.
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        {
            curedit::Settings settings;
            QVERIFY2(settings.file().startsWith(config), qPrintable(settings.file()));
            settings.noteFile(scratch.filePath(QStringLiteral("a.cur")));
            settings.rememberLanguage(curedit::Language::English);
        }
        QCOMPARE(runCuredit(help, {home, configHome, "LANG=ru_RU.UTF-8"}), inEnglish);
        {
            curedit::Settings settings;
            settings.rememberLanguage(curedit::Language::Russian);
        }
        QCOMPARE(runCuredit(help, {home, configHome, "LANG=en_US.UTF-8"}), inRussian);
        qunsetenv("XDG_CONFIG_HOME");
    }

    void theEditorsFirstWordsAreInItsLanguage_data() {
        QTest::addColumn<QString>("locale");
        // The settings file; empty: a folder in its place.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("said");
        const QString notAFile = QStringLiteral("curedit: Settings: “%1” is not a regular file\n");
        const QString notAFileRu = QStringLiteral("curedit: Настройки: «%1» не обычный файл\n");
        QTest::newRow("English") << "en_US.UTF-8" << QByteArray() << notAFile;
        QTest::newRow("Russian") << "ru_RU.UTF-8" << QByteArray() << notAFileRu;
        QTest::newRow("C") << "C" << QByteArray() << notAFileRu;
        // A section left open is an error Qt's reader reports; the choice before it stands.
        QTest::newRow("English chosen, C locale")
            << "C" << QByteArray("[General]\nlanguage=en\n[broken\n")
            << "curedit: Settings: file “%1” was not read whole: an error in the file’s "
               "contents\n";
        QTest::newRow("Russian chosen, English locale")
            << "en_US.UTF-8" << QByteArray("[General]\nlanguage=ru\n[broken\n")
            << "curedit: Настройки: файл «%1» прочитан не весь: ошибка в записи файла\n";
    }

    // What the editor says of its settings as it reads them, before its window exists, is
    // already in the language it speaks: the one chosen in the window, else the system's.
    void theEditorsFirstWordsAreInItsLanguage() {
        QFETCH(QString, locale);
        QFETCH(QByteArray, settings);
        QFETCH(QString, said);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // The editor says what is wrong with the file and goes on.
        const QString file = scratch.filePath(QStringLiteral("config/curedit/curedit.conf"));
        if (settings.isEmpty()) {
            QVERIFY(QDir().mkpath(file));
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            QFile written(file);
            QVERIFY(written.open(QIODevice::WriteOnly) &&
                    written.write(settings) == settings.size());
        }
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(name))
                environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), scratch.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           scratch.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"),
                           scratch.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("LANG"), locale);
        QProcess editor;
        editor.setProcessEnvironment(environment);
        editor.start(QStringLiteral(CUREDIT_EXECUTABLE), QStringList());
        QVERIFY(editor.waitForStarted());
        QByteArray err;
        const QByteArray expected = said.arg(file).toUtf8();
        QTRY_VERIFY2_WITH_TIMEOUT((err += editor.readAllStandardError()).contains(expected),
                                  err.constData(), 10000);
        editor.terminate();
        QVERIFY(editor.waitForFinished(10000));
        err += editor.readAllStandardError();
        // Said once, and nothing else of the editor's own in another language.
        QCOMPARE(err.count("curedit: "), 1);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineLanguage)
#include "tst_clilanguage.moc"
