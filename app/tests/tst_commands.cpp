// The program as a user runs it from a shell: exit status, stdout and stderr of each kind of
// command line, with no display at all, so that anything that needed one would fail here.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <memory>
#include <vector>

#include "cursorfile/cursorfile.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/pngimage.h"
#include "cursorfile/tests/loadcursor.h"
#include "exchange/imageimport.h"

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
    QByteArray rawOut;
};

// The program with no display; extra holds NAME=value settings for its environment.
// stdoutFile, when given, is where its standard output goes.
Run runCuredit(const QStringList& arguments, const QString& home = {},
               const QStringList& extra = {}, const QString& stdoutFile = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XCURSOR_THEME"})
        environment.remove(QString::fromLatin1(name));
    // The program's own Russian, whatever the locale or the choice kept where the tests run.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/nonexistent"));
    if (!home.isEmpty()) environment.insert(QStringLiteral("HOME"), home);
    for (const QString& setting : extra)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(environment);
    if (!stdoutFile.isEmpty()) process.setStandardOutputFile(stdoutFile);
    process.start(QStringLiteral(CUREDIT_EXECUTABLE), arguments);
    // A command that blocked (on a FIFO, say) fails here instead of hanging the suite.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit) return {};
    const QByteArray out = process.readAllStandardOutput();
    return {process.exitCode(), QString::fromUtf8(out),
            QString::fromUtf8(process.readAllStandardError()), out};
}

QString fixture(const char* relative) {
    return QStringLiteral(CURSORFILE_TEST_DATA "/") + QString::fromLatin1(relative);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PNG written by a small script of the image import's tests, not by this program.
QString pngFixture() { return QStringLiteral(EXCHANGE_TEST_DATA "/parity/rgba8.png"); }

// The libraries the dynamic loader opened, by name without ".so", from its LD_DEBUG=files
// report on stderr.
QStringList librariesLoaded(const QString& report) {
    static const QRegularExpression opened(QStringLiteral("file=(lib[\\w+-]+)\\.so"));
    QStringList names;
    for (auto match = opened.globalMatch(report); match.hasNext();) {
        const QString name = match.next().captured(1);
        if (!names.contains(name)) names << name;
    }
    return names;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Whether a process other than this one holds the lock on path (an editor's claim).
bool lockedElsewhere(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

// Whether the process has its SIGTERM handler in place (Linux's view of it): a signal sent
// from then on is acted on, not the end of a program still starting.
bool catchesTerm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// Starts the editor's window on the offscreen platform, its state, home and settings all
// under scratch.
void startEditor(QProcess& editor, const QTemporaryDir& scratch, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), scratch.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("HOME"), scratch.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       scratch.filePath(QStringLiteral("config")));
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(CUREDIT_EXECUTABLE), arguments);
    QVERIFY(editor.waitForStarted());
}

}  // namespace

class TestCommands : public QObject {
    Q_OBJECT

  private slots:
    void withoutAWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");  // a fragment of stdout; empty: stdout is empty
        QTest::addColumn<QString>("err");  // the same for stderr

        QTest::newRow("help") << QStringList{"--help"} << 0
                              << "curedit convert ВХОД ВЫХОД [--to cur|ani|png|xcursor]"
                              << "";
        QTest::newRow("help of a command")
            << QStringList{"install-theme", "--help"} << 0 << "Использование:"
            << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "curedit " CUREDIT_VERSION "\n"
                                 << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "«--bogus»";
        // A usage error is the error and where to read more, not the whole usage.
        QTest::newRow("usage of convert")
            << QStringList{"convert", "a.cur"} << 2 << ""
            << "curedit: convert: нужны ВХОД и ВЫХОД\nПодробнее: curedit --help\n";
        QTest::newRow("usage of install-theme")
            << QStringList{"install-theme", "a.cur", "mine"} << 2 << ""
            << "install-theme: нужны ВХОД, ТЕМА и РОЛЬ\nПодробнее: curedit --help\n";
        QTest::newRow("a command mistyped")
            << QStringList{"conver", "a.cur", "b.cur"} << 2 << ""
            << "неизвестная команда «conver»; может быть, «convert»?";
        QTest::newRow("no command of that name")
            << QStringList{"frobnicate", "a.cur", "b.cur"} << 2 << ""
            << "неизвестная команда «frobnicate»\n";
    }

    void withoutAWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = runCuredit(arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.contains(out), qPrintable(run.out));
        QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.contains(err), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Использование:")), qPrintable(run.err));
    }

    void convertWritesTheSameDrawing_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("own layout") << fixture("valid/all_kinds.cur");
        QTest::newRow("another tool's header fields") << fixture("valid/other_tool.cur");
    }

    void convertWritesTheSameDrawing() {
        QFETCH(QString, input);
        QTemporaryDir scratch;
        const QString output = scratch.filePath(QStringLiteral("out.cur"));
        const Run run = runCuredit({QStringLiteral("convert"), input, output});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QCOMPARE(contents(output).size(), 326);
        const auto before =
            curedit::testing::loadCursorFile(QFile::encodeName(input).toStdString());
        const auto after =
            curedit::testing::loadCursorFile(QFile::encodeName(output).toStdString());
        QVERIFY(before.ok());
        QVERIFY2(after.ok(), after.message().c_str());
        QVERIFY(before.value() == after.value());
    }

    // Every format out, and back in through the readers the editor opens files with.
    void convertToEveryFormat() {
        QTemporaryDir scratch;
        const QString input = fixture("valid/all_kinds.cur");  // holds inverse cells
        const auto original =
            curedit::testing::loadCursorFile(QFile::encodeName(input).toStdString());
        QVERIFY(original.ok());

        const QString png = scratch.filePath(QStringLiteral("out.png"));
        Run run = runCuredit({QStringLiteral("convert"), input, png});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        const auto fromPng = curedit::openDrawing(png);
        QVERIFY2(fromPng.ok(), fromPng.message().c_str());
        QVERIFY(fromPng->notice.empty());
        QVERIFY(fromPng->drawing() == original.value());

        const QString xcursor = scratch.filePath(QStringLiteral("left_ptr"));
        run = runCuredit({QStringLiteral("convert"), input, xcursor, QStringLiteral("--to"),
                          QStringLiteral("xcursor")});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(QStringLiteral("Xcursor не умеет инвертировать")),
                 qPrintable(run.err));
        QCOMPARE(contents(xcursor).left(4), QByteArray("Xcur"));
        QVERIFY(curedit::openCursorFile(QFile::encodeName(xcursor).toStdString()).ok());

        // A converted input says what was taken.
        const QString back = scratch.filePath(QStringLiteral("back.cur"));
        run = runCuredit({QStringLiteral("convert"), xcursor, back});
        QCOMPARE(run.status, 0);
        QVERIFY2(!run.err.isEmpty(), "no notice for a converted file");
        QCOMPARE(contents(back).size(), 326);
    }

    // Into ~/.icons of a scratch home: the theme is made, a second role joins it, a theme not
    // ours is refused unless forced, a bad name or role creates nothing.
    void setCommands() {
        QTemporaryDir home;
        const QString source = home.filePath(QStringLiteral("drawn"));
        const QString set = home.filePath(QStringLiteral("set"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QFile::copy(fixture("valid/all_kinds.cur"), source + QStringLiteral("/Arrow.cur")));
        QVERIFY(QFile::copy(fixture("valid/default.cur"), source + QStringLiteral("/xterm.cur")));
        QVERIFY(writeFile(source + QStringLiteral("/Wait.cur"), QByteArray()));
        const auto set_ = [](std::initializer_list<const char*> words) {
            QStringList list{QStringLiteral("set")};
            for (const char* word : words) list << QString::fromUtf8(word);
            return list;
        };

        // One role fails, the others are still taken, and the summary says which.
        Run run = runCuredit(set_({"import"}) << source << set, home.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.out.contains(QStringLiteral("«Обычная стрелка»: из «Arrow.cur»")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("«Ожидание»: не взят")), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("Нет курсора для ролей:")), qPrintable(run.out));
        QCOMPARE(contents(set + QStringLiteral("/left_ptr.cur")),
                 contents(fixture("valid/all_kinds.cur")));
        QVERIFY(QFile::exists(set + QStringLiteral("/xterm.cur")));
        QVERIFY(!QFile::exists(set + QStringLiteral("/watch.cur")));
        run = runCuredit(set_({"import"}) << source << source, home.path());
        QCOMPARE(run.status, 1);
        run = runCuredit(set_({"import"}) << source << source + QStringLiteral("/sub/set"),
                         home.path());
        QCOMPARE(run.status, 1);
        QVERIFY(!QFile::exists(source + QStringLiteral("/sub")));
        QCOMPARE(contents(source + QStringLiteral("/Wait.cur")), QByteArray());

        const QString scheme = home.filePath(QStringLiteral("scheme"));
        run = runCuredit(
            set_({"build"}) << set << QStringLiteral("--to") << QStringLiteral("windows") << scheme,
            home.path());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("Нет курсора для ролей:")), qPrintable(run.out));
        const QByteArray inf = contents(scheme + QStringLiteral("/install.inf"));
        QVERIFY(inf.startsWith("\xFF\xFE"));
        QVERIFY(QString::fromUtf16(reinterpret_cast<const char16_t*>(inf.constData() + 2),
                                   (inf.size() - 2) / 2)
                    .contains(QStringLiteral("signature=\"$CHICAGO$\"")));
        QCOMPARE(contents(scheme + QStringLiteral("/Arrow.cur")),
                 contents(fixture("valid/all_kinds.cur")));

        const QString theme = home.filePath(QStringLiteral("theme"));
        QVERIFY(QDir().mkpath(theme));
        const QStringList build = set_({"build", "--to", "xcursor"}) << set << theme;
        run = runCuredit(build, home.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("--force")), qPrintable(run.err));
        QVERIFY(QDir(theme).isEmpty());
        run = runCuredit(build + QStringList{QStringLiteral("--force")}, home.path());
        QCOMPARE(run.status, 0);
        QCOMPARE(contents(theme + QStringLiteral("/cursors/left_ptr")).left(4), QByteArray("Xcur"));
        QCOMPARE(QFileInfo(theme + QStringLiteral("/cursors/text")).symLinkTarget(),
                 theme + QStringLiteral("/cursors/xterm"));

        run = runCuredit(set_({"install"}) << set << QStringLiteral("mine"), home.path());
        QCOMPARE(run.status, 0);
        const QString cursors = home.filePath(QStringLiteral(".icons/mine/cursors"));
        QCOMPARE(contents(cursors + QStringLiteral("/left_ptr")).left(4), QByteArray("Xcur"));
        QCOMPARE(QFileInfo(cursors + QStringLiteral("/ibeam")).symLinkTarget(),
                 cursors + QStringLiteral("/xterm"));
        QVERIFY(!QFile::exists(cursors + QStringLiteral("/watch")));
        QVERIFY2(run.out.contains(QStringLiteral("cursor-theme mine")), qPrintable(run.out));
        run = runCuredit(set_({"install"}) << set << QStringLiteral("../x"), home.path());
        QCOMPARE(run.status, 1);
        QVERIFY(QDir(home.filePath(QStringLiteral(".icons/theirs"))).mkpath(QStringLiteral(".")));
        run = runCuredit(set_({"install"}) << set << QStringLiteral("theirs"), home.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("--force")), qPrintable(run.err));
        QVERIFY(QDir(home.filePath(QStringLiteral(".icons/theirs"))).isEmpty());
    }

    // A theme made the desktop's and taken back, in a scratch home where no desktop's program
    // is on PATH: only the X11 default theme is there to set. A theme not installed and an undo
    // with nothing to undo are refused, changing nothing.
    void setApplyAndUndo() {
        QTemporaryDir scratch;
        const QString home = scratch.filePath(QStringLiteral("home"));
        const QString set = scratch.filePath(QStringLiteral("set"));
        QVERIFY(QDir().mkpath(set) && QDir().mkpath(scratch.filePath(QStringLiteral("bin"))));
        QVERIFY(QFile::copy(fixture("valid/all_kinds.cur"), set + QStringLiteral("/left_ptr.cur")));
        const QStringList environment{
            QStringLiteral("PATH=") + scratch.filePath(QStringLiteral("bin")),
            QStringLiteral("XDG_STATE_HOME=") + scratch.filePath(QStringLiteral("state")),
            QStringLiteral("XCURSOR_PATH=") + home + QStringLiteral("/.icons")};
        const QString chosen = home + QStringLiteral("/.icons/default/index.theme");

        Run run =
            runCuredit({QStringLiteral("set"), QStringLiteral("apply"), QStringLiteral("Nope")},
                       home, environment);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("«Nope» не установлена")), qPrintable(run.err));
        run = runCuredit({QStringLiteral("set"), QStringLiteral("apply"), QStringLiteral("--undo")},
                         home, environment);
        QCOMPARE(run.status, 1);
        QVERIFY(!QFile::exists(chosen));
        QVERIFY(!QFile::exists(scratch.filePath(QStringLiteral("state"))));

        run = runCuredit({QStringLiteral("set"), QStringLiteral("install"), set,
                          QStringLiteral("mine"), QStringLiteral("--apply")},
                         home, environment);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("«mine» применена")), qPrintable(run.out));
        QVERIFY(contents(chosen).contains("Inherits=mine"));
        run = runCuredit({QStringLiteral("set"), QStringLiteral("apply"), QStringLiteral("--undo")},
                         home, environment);
        QCOMPARE(run.status, 0);
        QVERIFY(!QFile::exists(chosen));
    }

    // A set installed over the theme of an earlier one: a name of its last role that cannot
    // be replaced stops it before any role changes, and once that name is free every role
    // is the new one.
    void setInstallIsAllOrNothing() {
        QTemporaryDir home;
        const QString earlier = home.filePath(QStringLiteral("earlier"));
        const QString later = home.filePath(QStringLiteral("later"));
        for (const QString& folder : {earlier, later}) QVERIFY(QDir().mkpath(folder));
        for (const char* role : {"left_ptr", "watch", "xterm"}) {
            QVERIFY(QFile::copy(fixture("valid/all_kinds.cur"),
                                earlier + u'/' + QLatin1String(role) + QStringLiteral(".cur")));
            QVERIFY(QFile::copy(fixture("valid/white_bottom_left.cur"),
                                later + u'/' + QLatin1String(role) + QStringLiteral(".cur")));
        }
        QCOMPARE(runCuredit({"set", "install", earlier, "mine"}, home.path()).status, 0);
        const QString cursors = home.filePath(QStringLiteral(".icons/mine/cursors"));
        QVERIFY(QFile::remove(cursors + QStringLiteral("/ibeam")));
        QVERIFY(QDir(cursors).mkdir(QStringLiteral("ibeam")));
        const auto files = [&] {
            QStringList bytes;
            for (const char* name : {"left_ptr", "watch", "xterm"})
                bytes << QString::fromLatin1(
                    contents(cursors + u'/' + QLatin1String(name)).toHex());
            return bytes;
        };
        const QStringList before = files();

        Run run = runCuredit({"set", "install", later, "mine"}, home.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(cursors + QStringLiteral("/ibeam")), qPrintable(run.err));
        QCOMPARE(files(), before);

        QVERIFY(QDir(cursors).rmdir(QStringLiteral("ibeam")));
        run = runCuredit({"set", "install", later, "mine"}, home.path());
        QCOMPARE(run.status, 0);
        const QStringList after = files();
        for (int i = 0; i < after.size(); ++i)
            QVERIFY2(after[i] != before[i], qPrintable(after[i]));
        QCOMPARE(QFileInfo(cursors + QStringLiteral("/ibeam")).symLinkTarget(),
                 cursors + QStringLiteral("/xterm"));
    }

    // A source that cannot be taken as a whole: exit 1, the reason on stderr, nothing on
    // stdout and no set made.
    void setImportRefusesAWholeSource_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("install.inf a folder")
            << QStringLiteral("folder") << QStringLiteral("install.inf");
        QTest::newRow("install.inf a FIFO")
            << QStringLiteral("fifo") << QStringLiteral("install.inf");
        QTest::newRow("install.inf over 64 KB")
            << QStringLiteral("big") << QStringLiteral("install.inf");
        QTest::newRow("cursors a link loop")
            << QStringLiteral("loop") << QStringLiteral("по кругу");
    }

    void setImportRefusesAWholeSource() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        QTemporaryDir home;
        const QString source = home.filePath(QStringLiteral("source"));
        const QString set = home.filePath(QStringLiteral("set"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QFile::copy(fixture("valid/default.cur"), source + QStringLiteral("/Arrow.cur")));
        const QString inf = source + QStringLiteral("/install.inf");
        if (kind == QLatin1String("folder")) QVERIFY(QDir().mkpath(inf));
        if (kind == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(inf), 0600), 0);
        if (kind == QLatin1String("big"))
            QVERIFY(writeFile(
                inf, "[Strings]\r\npointer = \"Arrow.cur\"\r\n" + QByteArray(70 * 1024, ';')));
        if (kind == QLatin1String("loop"))
            QVERIFY(QFile::link(QStringLiteral("cursors"), source + QStringLiteral("/cursors")));
        const Run run = runCuredit({"set", "import", source, set}, home.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
        QVERIFY(!QFileInfo::exists(set));
    }

    // An install.inf whose named files are all missing imports nothing: exit 1 and the
    // reason on stderr, no set made. One with a NUL and an escape sequence in a file name
    // says so whole, with neither reaching the terminal.
    void setImportReadsASchemeAsWindowsDoes() {
        QTemporaryDir home;
        const QString schemes = QStringLiteral(INF_FIXTURES);
        const QString set = home.filePath(QStringLiteral("set"));
        Run run = runCuredit(
            {"set", "import", schemes + QStringLiteral("/no_named_file_exists"), set}, home.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("не называет ни одного файла")),
                 qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(set));

        run = runCuredit({"set", "import", schemes + QStringLiteral("/windows1251"), set},
                         home.path());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("«Размер вертикальный.cur»")),
                 qPrintable(run.out));
        QVERIFY(QFileInfo(set + QStringLiteral("/left_ptr.cur")).isFile());

        run = runCuredit({"set", "import", schemes + QStringLiteral("/nul_in_name_utf16"), set},
                         home.path());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("«He\uFFFDlp\uFFFD[31m.cur»")),
                 qPrintable(run.out));
        QVERIFY(!run.rawOut.contains('\0'));
        QVERIFY(!run.rawOut.contains('\x1B'));
    }

    // A set's own index.theme keeps everything it says; only a missing name is added, the
    // source's, also when the source is given with a trailing slash. Nothing taken from a
    // source reaches the terminal or the set's files as a control character.
    void setImportKeepsTheSetsIndexTheme() {
        QTemporaryDir home;
        const QString source = home.filePath(QStringLiteral("Theirs"));
        const QString set = home.filePath(QStringLiteral("set"));
        QVERIFY(QDir().mkpath(source + QStringLiteral("/cursors")));
        QVERIFY(QDir().mkpath(set));
        QVERIFY(
            QFile::copy(fixture("valid/default.cur"), source + QStringLiteral("/cursors/default")));
        // A FIFO at the first name gives way to the next.
        QCOMPARE(::mkfifo(QFile::encodeName(source + QStringLiteral("/cursors/left_ptr")), 0600),
                 0);
        const QByteArray named = "[Icon Theme]\nName=Mine\nComment=Keep\n[X-Other]\nKey=1\n";
        QVERIFY(writeFile(set + QStringLiteral("/index.theme"), named));
        Run run = runCuredit({"set", "import", source + u'/', set}, home.path());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("«Обычная стрелка»: из «cursors/default»")),
                 qPrintable(run.out));
        QCOMPARE(contents(set + QStringLiteral("/index.theme")), named);
        QCOMPARE(contents(set + QStringLiteral("/left_ptr.cur")),
                 contents(fixture("valid/default.cur")));

        const QByteArray nameless = "[Icon Theme]\nInherits=hicolor\n[X-Other]\nName=x\n";
        QVERIFY(writeFile(set + QStringLiteral("/index.theme"), nameless));
        QVERIFY(writeFile(source + QStringLiteral("/index.theme"),
                          "[Icon Theme]\nComment=\x1b]0;owned\x07\n"));
        run = runCuredit({"set", "import", source + u'/', set}, home.path());
        QCOMPARE(run.status, 0);
        QCOMPARE(contents(set + QStringLiteral("/index.theme")),
                 QByteArray("[Icon Theme]\nName=Theirs\nInherits=hicolor\n[X-Other]\nName=x\n"));

        QVERIFY(QFile::remove(set + QStringLiteral("/index.theme")));
        QVERIFY(writeFile(source + QStringLiteral("/index.theme"),
                          "[Icon Theme]\nName=\x1b[2J\x1b]0;owned\x07Wipe\nComment=a\rb\n"));
        run = runCuredit({"set", "import", source, set}, home.path());
        QCOMPARE(run.status, 0);
        const QByteArray index = contents(set + QStringLiteral("/index.theme"));
        QVERIFY2(!index.contains('\x1b') && !index.contains('\x07') && !index.contains('\r'),
                 index.constData());
        QVERIFY2(index.contains("Wipe"), index.constData());
        QVERIFY(!run.out.contains(u'\x1b') && !run.err.contains(u'\x1b'));
    }

    // An import that cannot be done whole does nothing, and its summary claims nothing.
    void setImportIsAllOrNothing() {
        QTemporaryDir home;
        const QString source = home.filePath(QStringLiteral("source"));
        const QString set = home.filePath(QStringLiteral("set"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(set + QStringLiteral("/watch.ani")));
        for (const char* name : {"left_ptr.cur", "question_arrow.cur", "watch.cur"})
            QVERIFY(QFile::copy(fixture("valid/default.cur"), source + u'/' + QLatin1String(name)));
        QVERIFY(QFile::copy(fixture("valid/all_kinds.cur"), set + QStringLiteral("/left_ptr.cur")));
        Run run = runCuredit({"set", "import", source, set}, home.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("watch.ani")), qPrintable(run.err));
        QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
        QCOMPARE(contents(set + QStringLiteral("/left_ptr.cur")),
                 contents(fixture("valid/all_kinds.cur")));
        QVERIFY(!QFileInfo::exists(set + QStringLiteral("/question_arrow.cur")));
        QVERIFY(!QFileInfo::exists(set + QStringLiteral("/index.theme")));
    }

    // Nothing inside OUT is followed: a cursors folder that became a link is refused, with or
    // without --force, and the hint of --force comes only where it would help.
    void setBuildNeverWritesThroughOut() {
        QTemporaryDir home;
        const QString set = home.filePath(QStringLiteral("set"));
        const QString out = home.filePath(QStringLiteral("out"));
        const QString elsewhere = home.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(set));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::copy(fixture("valid/default.cur"), set + QStringLiteral("/left_ptr.cur")));
        QVERIFY(writeFile(elsewhere + QStringLiteral("/left_ptr"), "theirs"));
        QVERIFY(writeFile(elsewhere + QStringLiteral("/xterm"), "theirs too"));
        const QStringList build{"set", "build", set, "--to", "xcursor", out};
        QCOMPARE(runCuredit(build, home.path()).status, 0);
        QVERIFY(QDir(out + QStringLiteral("/cursors")).removeRecursively());
        QVERIFY(QFile::link(elsewhere, out + QStringLiteral("/cursors")));
        for (const QStringList& command : {build, build + QStringList{QStringLiteral("--force")}}) {
            const Run run = runCuredit(command, home.path());
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(QStringLiteral("символическая ссылка")), qPrintable(run.err));
            QVERIFY2(!run.err.contains(QStringLiteral("--force")), qPrintable(run.err));
            QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::System).size(), 2);
            QCOMPARE(contents(elsewhere + QStringLiteral("/left_ptr")), QByteArray("theirs"));
            QCOMPARE(contents(elsewhere + QStringLiteral("/xterm")), QByteArray("theirs too"));
        }
    }

    // Builds into one new OUT at the same moment, and what a killed build left beside it:
    // each build says done or why not, and OUT ends as one whole theme of ours.
    void setBuildsAtOnceEndInOneWholeTheme() {
        QTemporaryDir home;
        const QString set = home.filePath(QStringLiteral("set"));
        QVERIFY(QDir().mkpath(set));
        QVERIFY(QFile::copy(fixture("valid/default.cur"), set + QStringLiteral("/left_ptr.cur")));
        // A staging folder of a build killed long ago.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".curedit-77777-1-0.tmp/cursors"))));
        for (int round = 0; round < 5; ++round) {
            const QString out = home.filePath(QStringLiteral("out%1").arg(round));
            std::vector<std::unique_ptr<QProcess>> builds;
            for (int i = 0; i < 3; ++i) {
                builds.push_back(std::make_unique<QProcess>());
                builds.back()->start(QStringLiteral(CUREDIT_EXECUTABLE),
                                     {"set", "build", set, "--to", "xcursor", out});
            }
            for (const auto& build : builds) {
                QVERIFY(build->waitForFinished(10000));
                QVERIFY2(build->exitCode() == 0, build->readAllStandardError().constData());
            }
            QVERIFY(contents(out + QStringLiteral("/index.theme")).contains("X-Curedit=true"));
            QCOMPARE(contents(out + QStringLiteral("/cursors/left_ptr")).left(4),
                     QByteArray("Xcur"));
            QCOMPARE(QFileInfo(out + QStringLiteral("/cursors/arrow")).symLinkTarget(),
                     out + QStringLiteral("/cursors/left_ptr"));
        }
        const QStringList left = QDir(home.path())
                                     .entryList({QStringLiteral(".curedit-*")},
                                                QDir::AllEntries | QDir::Hidden | QDir::System);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));

        // The staging link an older build left in its theme goes with the next build.
        const QString cursors = home.filePath(QStringLiteral("out0/cursors"));
        QVERIFY(QFile::link(QStringLiteral("left_ptr"),
                            cursors + QStringLiteral("/.curedit-link-arrow")));
        const Run run = runCuredit(
            {"set", "build", set, "--to", "xcursor", home.filePath(QStringLiteral("out0"))});
        QCOMPARE(run.status, 0);
        QVERIFY(!QFileInfo(cursors + QStringLiteral("/.curedit-link-arrow")).isSymLink());
    }

    void installTheme() {
        QTemporaryDir home;
        const QString input = fixture("valid/other_tool.cur");
        const QString cursors = home.filePath(QStringLiteral(".icons/mine/cursors"));
        Run run = runCuredit({QStringLiteral("install-theme"), input, QStringLiteral("mine"),
                              QStringLiteral("left_ptr")},
                             home.path());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("gsettings set org.gnome.desktop.interface "
                                                 "cursor-theme mine")),
                 qPrintable(run.out));
        QCOMPARE(contents(cursors + QStringLiteral("/left_ptr")).left(4), QByteArray("Xcur"));
        QCOMPARE(QFileInfo(cursors + QStringLiteral("/default")).symLinkTarget(),
                 cursors + QStringLiteral("/left_ptr"));
        run = runCuredit({QStringLiteral("install-theme"), input, QStringLiteral("mine"),
                          QStringLiteral("xterm")},
                         home.path());
        QCOMPARE(run.status, 0);
        QVERIFY(QFile::exists(cursors + QStringLiteral("/left_ptr")));
        QVERIFY(QFile::exists(cursors + QStringLiteral("/xterm")));

        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".icons/other")));
        const QStringList foreign{QStringLiteral("install-theme"), input, QStringLiteral("other"),
                                  QStringLiteral("left_ptr")};
        run = runCuredit(foreign, home.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("--force")), qPrintable(run.err));
        QVERIFY(QDir(home.filePath(QStringLiteral(".icons/other"))).isEmpty());
        run = runCuredit(foreign + QStringList{QStringLiteral("--force")}, home.path());
        QCOMPARE(run.status, 0);

        QTemporaryDir bare;
        for (const QStringList& bad :
             {QStringList{QStringLiteral("../x"), QStringLiteral("left_ptr")},
              QStringList{QStringLiteral(".hidden"), QStringLiteral("left_ptr")},
              QStringList{QStringLiteral("mine"), QStringLiteral("no_such_role")}}) {
            run =
                runCuredit(QStringList{QStringLiteral("install-theme"), input} + bad, bare.path());
            QCOMPARE(run.status, 1);
            QVERIFY(!run.err.isEmpty());
            QVERIFY(!QFileInfo::exists(bare.filePath(QStringLiteral(".icons"))));
        }
    }

    // Converting and installing cursor files and PNG loads none of Qt's GUI libraries, so that
    // a conversion starts fast; only pictures that Qt's image formats read bring them in.
    // libXcursor (and the X libraries it pulls in) is loaded only to read an Xcursor file:
    // they are written here.
    void libraryLoads_data() {
        QTest::addColumn<QStringList>("arguments");  // OUT, ANI, BMP, HOME: in the scratch folder
        QTest::addColumn<bool>("gui");
        QTest::addColumn<bool>("xcursor");

        const QString cursor = fixture("valid/all_kinds.cur");
        QTest::newRow("cursor to cursor")
            << QStringList{"convert", cursor, "OUT"} << false << false;
        QTest::newRow("animated cursor to Xcursor")
            << QStringList{"convert", fixture("import/valid/animated.ani"), "OUT", "--to",
                           "xcursor"}
            << false << false;
        QTest::newRow("Xcursor to cursor")
            << QStringList{"convert", fixture("import/valid/xcursor_nominal_32"), "OUT"} << false
            << true;
        QTest::newRow("PNG to cursor")
            << QStringList{"convert", pngFixture(), "OUT"} << false << false;
        QTest::newRow("cursor to standard output")
            << QStringList{"convert", cursor, "-"} << false << false;
        QTest::newRow("install-theme of a PNG")
            << QStringList{"install-theme", pngFixture(), "mine", "left_ptr"} << false << false;
        QTest::newRow("help") << QStringList{"--help"} << false << false;
        QTest::newRow("cursors and PNG into a folder")
            << QStringList{"convert", cursor, pngFixture(), "-o", "OUT"} << false << false;
        QTest::newRow("cursor to PNG")
            << QStringList{"convert", cursor, "OUT", "--to", "png"} << false << false;
        QTest::newRow("animation of a cursor and a PNG")
            << QStringList{"animate", "ANI", cursor, pngFixture()} << false << false;
        // The check sees a load where there is one.
        QTest::newRow("BMP, read by Qt") << QStringList{"convert", "BMP", "OUT"} << true << false;
        // One image only Qt reads makes the whole command the editor's.
        QTest::newRow("animation with a BMP frame")
            << QStringList{"animate", "ANI", cursor, "BMP"} << true << false;
        QTest::newRow("install-theme of a BMP")
            << QStringList{"install-theme", "BMP", "mine", "left_ptr"} << true << false;
    }

    void libraryLoads() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, gui);
        QFETCH(bool, xcursor);
        QTemporaryDir scratch;
        const QString bmp = scratch.filePath(QStringLiteral("picture.bmp"));
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QVERIFY(picture.save(bmp, "BMP"));
        for (QString& argument : arguments) {
            if (argument == QLatin1String("OUT")) argument = scratch.filePath("out.cur");
            if (argument == QLatin1String("ANI")) argument = scratch.filePath("out.ani");
            if (argument == QLatin1String("BMP")) argument = bmp;
        }
        const Run run = runCuredit(arguments, scratch.path(), {QStringLiteral("LD_DEBUG=files")});
        QCOMPARE(run.status, 0);
        const QStringList loaded = librariesLoaded(run.err);
        const QStringList qt = loaded.filter(QRegularExpression(QStringLiteral("^libQt6")));
        const bool guiLoaded = qt.contains(QStringLiteral("libQt6Gui")) ||
                               qt.contains(QStringLiteral("libQt6Widgets"));
        QVERIFY2(guiLoaded == gui, qPrintable(qt.join(u' ')));
        if (!gui) QVERIFY2(qt.isEmpty(), qPrintable(qt.join(u' ')));
        QVERIFY2(loaded.contains(QStringLiteral("libXcursor")) == xcursor,
                 qPrintable(loaded.join(u' ')));
        // Qt's GUI libraries bring X11 in of their own.
        if (!xcursor && !gui)
            QVERIFY2(!loaded.contains(QStringLiteral("libX11")), qPrintable(loaded.join(u' ')));
    }

    // curedit does on its own what the editor's program does with Qt: the same files.
    void bothProgramsWriteTheSameFiles_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("format");
        for (const char* format : {"cur", "png", "xcursor"}) {
            QTest::addRow("cursor to %s", format) << fixture("valid/all_kinds.cur") << format;
            QTest::addRow("PNG to %s", format) << pngFixture() << format;
        }
        QTest::newRow("animated cursor to png") << fixture("import/valid/animated.ani") << "png";
        for (const char* format : {"ani", "xcursor"})
            QTest::addRow("animated cursor to %s", format)
                << fixture("animated/valid/seq_mixed_rates.ani") << format;
    }

    void bothProgramsWriteTheSameFiles() {
        QFETCH(QString, input);
        QFETCH(QString, format);
        QTemporaryDir scratch;
        const QString ours = scratch.filePath(QStringLiteral("ours"));
        const QString editors = scratch.filePath(QStringLiteral("editors"));
        const Run run = runCuredit({"convert", input, ours, "--to", format});
        QCOMPARE(run.status, 0);
        QProcess editor;
        editor.start(QStringLiteral(CUREDIT_EDITOR_EXECUTABLE),
                     {"convert", input, editors, "--to", format});
        QVERIFY(editor.waitForFinished(10000));
        QCOMPARE(editor.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(editor.readAllStandardError()), run.err);
        QVERIFY(!contents(ours).isEmpty());
        QCOMPARE(contents(ours), contents(editors));
    }

    // OUT "-" writes the file to standard output, the same bytes a file gets.
    void convertToStandardOutput_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("a cursor unless told") << QStringList() << QByteArray("\0\0\2\0", 4);
        QTest::newRow("Xcursor") << QStringList{"--to", "xcursor"} << QByteArray("Xcur");
        QTest::newRow("PNG") << QStringList{"--to", "png"} << QByteArray("\x89PNG");
        QTest::newRow("animated") << QStringList{"--to", "ani"} << QByteArray("RIFF");
    }

    void convertToStandardOutput() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, magic);
        QTemporaryDir scratch;
        const QString input = fixture("import/valid/animated.ani");
        const QString file = scratch.filePath(QStringLiteral("out.cur"));
        const Run toFile = runCuredit(QStringList{"convert", input, file} + options);
        QCOMPARE(toFile.status, 0);
        const Run piped = runCuredit(QStringList{"convert", input, "-"} + options);
        QCOMPARE(piped.status, 0);
        QCOMPARE(piped.rawOut.left(magic.size()), magic);
        QCOMPARE(piped.rawOut, contents(file));
        // The notice of the conversion goes to stderr, never into the file.
        QCOMPARE(piped.err, toFile.err);
        QVERIFY(!piped.err.isEmpty());
    }

    void standardOutputRefusals() {
        // Nothing is written when IN cannot be read.
        Run run = runCuredit({"convert", "/nonexistent/in.cur", "-"});
        QCOMPARE(run.status, 1);
        QVERIFY(run.rawOut.isEmpty());
        QVERIFY2(run.err.contains(QStringLiteral("/nonexistent/in.cur")), qPrintable(run.err));
        // A write that fails is a failure, with its reason.
        run = runCuredit({"convert", fixture("valid/all_kinds.cur"), "-"}, {}, {},
                         QStringLiteral("/dev/full"));
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("стандартный вывод")), qPrintable(run.err));
    }

    // The editor with no display to open a window on: a Russian sentence and status 1, not
    // Qt's abort with its English lines about platform plugins.
    void editorWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("a file") << QStringList{fixture("valid/all_kinds.cur")};
        QTest::newRow("no file") << QStringList();
    }

    void editorWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QTemporaryDir state;
        const Run run = runCuredit(arguments, {}, {"XDG_STATE_HOME=" + state.path()});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("curedit: не найден дисплей")),
                 qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("plugin")), qPrintable(run.err));
        QCOMPARE(run.err.count(u'\n'), 1);
    }

    // SIGTERM ends the editor asking nobody: a drawing with unsaved changes (here, an
    // animation opened by conversion) is kept first, whole, with the file it came from, in the
    // state folder or else in the default one; when neither takes it, the status is 1 and stderr
    // says why.
    void sigtermKeepsTheUnsavedDrawing_data() {
        QTest::addColumn<QString>("broken");  // "", "state" or "state and home"
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("keptIn");  // under the scratch folder; "" for nowhere
        QTest::newRow("kept") << "" << 0 << "state/curedit";
        QTest::newRow("state folder fails") << "state" << 0 << "home/.local/state/curedit";
        QTest::newRow("every folder fails") << "state and home" << 1 << "";
    }

    void sigtermKeepsTheUnsavedDrawing() {
        QFETCH(QString, broken);
        QFETCH(int, status);
        QFETCH(QString, keptIn);
        QTemporaryDir scratch;
        QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("home"))));
        // A file where a folder should be: nothing can be made under it.
        if (broken.startsWith(QLatin1String("state")))
            QVERIFY(writeFile(scratch.filePath(QStringLiteral("state")), "x"));
        if (broken.endsWith(QLatin1String("home")))
            QVERIFY(writeFile(scratch.filePath(QStringLiteral("home/.local")), "x"));
        const QString input = fixture("import/valid/animated.ani");
        QProcess editor;
        startEditor(editor, scratch, {input});
        // Once it is caught, a signal during the start waits for the window.
        QTRY_VERIFY_WITH_TIMEOUT(catchesTerm(editor.processId()), 10000);
        editor.terminate();
        QVERIFY(editor.waitForFinished(10000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), status);
        const QString err = QString::fromUtf8(editor.readAllStandardError());
        for (const QString& folder :
             {QStringLiteral("state/curedit"), QStringLiteral("home/.local/state/curedit")}) {
            const QString kept = scratch.filePath(folder + QStringLiteral("/unsaved-1.cur"));
            // The whole animation, both its frames: RIFF and anih headers, the frame list, two
            // icon chunks of a 326-byte cursor each.
            QCOMPARE(contents(kept).size(), folder == keptIn ? 12 + 44 + 12 + 2 * (8 + 326) : 0);
            QVERIFY(folder != keptIn || contents(kept).startsWith("RIFF"));
            // When nothing could be kept, every folder tried is named with its reason.
            QCOMPARE(err.contains(scratch.filePath(folder) + QStringLiteral("»: ")), status == 1);
        }
        if (keptIn.isEmpty()) return;
        QCOMPARE(QString::fromUtf8(
                     contents(scratch.filePath(keptIn + QStringLiteral("/unsaved-1.path")))),
                 QFileInfo(input).absoluteFilePath());
    }

    // Editors started one after another over the same kept drawings each claim their own,
    // the newest unclaimed one, for as long as they run; one that finds none starts empty.
    // After every exit, each drawing is still there for the next start.
    void editorsClaimTheirKeptDrawings() {
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("state/curedit"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("home"))));
        // Two kept pairs, written here as a script would: the cursor bytes and an empty path.
        for (const char* number : {"1", "2"}) {
            const QString base = folder + QStringLiteral("/unsaved-") + QLatin1String(number);
            QVERIFY(QFile::copy(fixture("valid/all_kinds.cur"), base + QStringLiteral(".cur")));
            QVERIFY(writeFile(base + QStringLiteral(".path"), ""));
        }
        const QString newest = folder + QStringLiteral("/unsaved-2.cur");
        const QString older = folder + QStringLiteral("/unsaved-1.cur");
        QVERIFY(!lockedElsewhere(newest) && !lockedElsewhere(older));

        QProcess first, second, third;
        startEditor(first, scratch, {});
        QTRY_VERIFY_WITH_TIMEOUT(lockedElsewhere(newest), 10000);
        QVERIFY(!lockedElsewhere(older));
        startEditor(second, scratch, {});
        QTRY_VERIFY_WITH_TIMEOUT(lockedElsewhere(older), 10000);
        startEditor(third, scratch, {});
        QTRY_VERIFY_WITH_TIMEOUT(catchesTerm(third.processId()), 10000);
        // The third finds nothing unclaimed: it takes neither, and an unchanged empty drawing
        // leaves nothing at its exit. A signal during its start waits for its window.
        third.terminate();
        QVERIFY(third.waitForFinished(10000));
        QVERIFY(lockedElsewhere(newest) && lockedElsewhere(older));
        second.terminate();
        QVERIFY(second.waitForFinished(10000));
        QVERIFY(!lockedElsewhere(older));
        QVERIFY(lockedElsewhere(newest));
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        for (QProcess* editor : {&first, &second, &third}) {
            QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
            QCOMPARE(editor->exitCode(), 0);
        }
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        QCOMPARE(names, (QStringList{"unsaved-1.cur", "unsaved-1.path", "unsaved-2.cur",
                                     "unsaved-2.path"}));
        const QByteArray drawing = contents(fixture("valid/all_kinds.cur"));
        QCOMPARE(contents(newest), drawing);
        QCOMPARE(contents(older), drawing);
        QVERIFY(!lockedElsewhere(newest) && !lockedElsewhere(older));
    }

    // Still cursors, pictures and animations put together in order, each frame for --ms.
    void animatePutsFramesTogether() {
        QTemporaryDir scratch;
        const QString out = scratch.filePath(QStringLiteral("busy.ani"));
        const Run run = runCuredit({"animate", out, fixture("valid/all_kinds.cur"),
                                    fixture("animated/valid/one_rate.ani"),
                                    fixture("valid/default.cur"), "--ms", "250"});
        QCOMPARE(run.status, 0);
        const QByteArray bytes = contents(out);
        using namespace curedit;
        const Result<OpenedCursor> opened = decodeAnyCursor(
            std::vector<std::uint8_t>(bytes.begin(), bytes.end()), out.toStdString());
        QVERIFY2(opened.ok(), opened.message().c_str());
        QVERIFY(!opened->converted);
        const Cursor cursor = opened->cursor;
        QCOMPARE(cursor.frameCount(), std::size_t{4});
        const Result<Document> first = curedit::testing::loadCursorFile(
            QFile::encodeName(fixture("valid/all_kinds.cur")).toStdString());
        QVERIFY(first.ok());
        for (const Frame& frame : cursor.frames()) {
            QCOMPARE(frame.ms, 250u);
            QCOMPARE(frame.document.hotspot(), first->hotspot());
        }
        Document drawn = cursor.frame(0).document;
        QVERIFY(drawn == first.value());
        // The other frames had other hotspots: stderr says they took the first one's.
        QVERIFY2(run.err.contains(QStringLiteral("у всех взята точка первого кадра")),
                 qPrintable(run.err));

        const Run bad = runCuredit({"animate", out, scratch.filePath(QStringLiteral("none.cur"))});
        QCOMPARE(bad.status, 1);
        QCOMPARE(contents(out), bytes);  // a refusal leaves OUT alone

        // OUT forgotten: the first frame is not taken for it.
        const QString still = scratch.filePath(QStringLiteral("still.cur"));
        QVERIFY(QFile::copy(fixture("valid/default.cur"), still));
        const Run forgotten = runCuredit({"animate", still, fixture("valid/all_kinds.cur")});
        QCOMPARE(forgotten.status, 2);
        QVERIFY2(forgotten.err.contains(QStringLiteral(".ani")), qPrintable(forgotten.err));
        QCOMPARE(contents(still), contents(fixture("valid/default.cur")));
        // OUT one of the frames by another name: refused, and the frame kept.
        const QString other = scratch.filePath(QStringLiteral("other.ani"));
        QCOMPARE(::link(QFile::encodeName(out).constData(), QFile::encodeName(other).constData()),
                 0);
        const Run same = runCuredit({"animate", other, fixture("valid/default.cur"), out});
        QCOMPARE(same.status, 1);
        QVERIFY2(same.err.contains(QStringLiteral("входной файл")), qPrintable(same.err));
        QCOMPARE(contents(out), bytes);
    }

    // Frames from pictures and to them: a GIF's frames and delays kept, a strip of square
    // frames cut apart, an animation into a folder as one numbered PNG a frame.
    void picturesBecomeFramesAndFramesPictures() {
        using namespace curedit;
        QTemporaryDir scratch;
        const auto cursorOf = [](const QString& path) {
            const QByteArray bytes = contents(path);
            return decodeAnyCursor(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                   path.toStdString());
        };
        const QString frames = QStringLiteral(EXCHANGE_TEST_DATA "/frames/");

        const QString fromGif = scratch.filePath(QStringLiteral("gif.ani"));
        const Run gif = runCuredit({"convert", frames + "animated_3_frames.gif", fromGif});
        QCOMPARE(gif.status, 0);
        const Result<OpenedCursor> animation = cursorOf(fromGif);
        QVERIFY2(animation.ok(), animation.message().c_str());
        QCOMPARE(animation->cursor.frameCount(), std::size_t{3});
        const std::uint32_t ms[] = {50, 200, kDefaultFrameMs};  // the last gives none
        for (std::size_t n = 0; n < 3; ++n) {
            const Frame& frame = animation->cursor.frame(n);
            QCOMPARE(frame.ms, ms[n]);
            const int edge = 8 * static_cast<int>(n + 1);
            QCOMPARE(frame.document.cell(edge - 1, 16), CellKind::Black);
            QCOMPARE(frame.document.cell(edge % kCursorSize, 16),
                     edge == kCursorSize ? CellKind::Black : CellKind::White);
        }

        const QString fromPictures = scratch.filePath(QStringLiteral("pictures.ani"));
        const Run animate =
            runCuredit({"animate", fromPictures, frames + "strip_4_frames.png", pngFixture()});
        QCOMPARE(animate.status, 0);
        QVERIFY2(animate.err.contains(QStringLiteral("Рисунок 128 × 32 разрезан на 4 кадра")),
                 qPrintable(animate.err));
        const Result<OpenedCursor> gathered = cursorOf(fromPictures);
        QVERIFY2(gathered.ok(), gathered.message().c_str());
        QCOMPARE(gathered->cursor.frameCount(), std::size_t{5});
        for (const Frame& frame : gathered->cursor.frames())
            QCOMPARE(frame.document.hotspot(), (Hotspot{5, 7}));
        QCOMPARE(gathered->cursor.frame(1).document.cell(0, 15), CellKind::Black);
        QCOMPARE(gathered->cursor.frame(1).document.cell(0, 16), CellKind::White);

        const QString folder = scratch.filePath(QStringLiteral("frames"));
        const Run exported =
            runCuredit({"convert", fromGif, fromPictures, "--to", "png", "-o", folder});
        QCOMPARE(exported.status, 0);
        QVERIFY2(!exported.err.contains(QStringLiteral("первый кадр")), qPrintable(exported.err));
        QCOMPARE(
            QDir(folder).entryList(QDir::Files),
            (QStringList{"gif-1.png", "gif-2.png", "gif-3.png", "pictures-1.png", "pictures-2.png",
                         "pictures-3.png", "pictures-4.png", "pictures-5.png"}));
        for (std::size_t n = 0; n < 5; ++n) {
            const QString path = QStringLiteral("%1/pictures-%2.png").arg(folder).arg(n + 1);
            const QByteArray bytes = contents(path);
            const Result<OpenedCursor> png = importPng(
                std::vector<std::uint8_t>(bytes.begin(), bytes.end()), path.toStdString());
            QVERIFY2(png.ok(), png.message().c_str());
            QVERIFY(png->drawing() == gathered->cursor.frame(n).document);
        }

        // A numbered file of one input would be another input's file: nothing is written.
        const QString clash = scratch.filePath(QStringLiteral("gif-2.cur"));
        QVERIFY(QFile::copy(fixture("valid/default.cur"), clash));
        const QString refusedFolder = scratch.filePath(QStringLiteral("refused"));
        const Run refused =
            runCuredit({"convert", fromGif, clash, "--to", "png", "-o", refusedFolder});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("«gif-2.png»: ничего не записано")),
                 qPrintable(refused.err));
        QVERIFY(!QFileInfo::exists(refusedFolder));
    }

    // Many inputs into a folder: each file the same bytes as its own single conversion, under
    // the input's base name, the format's extension and, without --to, .ani for an animation;
    // an animation into PNG is a numbered file a frame, the first as a single conversion
    // writes it.
    void batchWritesWhatSingleConversionsWrite_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("expected");  // the outputs of the inputs, in order
        QTest::addColumn<bool>("withBmp");          // an image only the editor's program reads
        QTest::addColumn<QStringList>("more");      // the other frames' numbered files

        QTest::newRow("each by its own")
            << QStringList() << QStringList{"all_kinds.cur", "rgba8.cur", "seq_mixed_rates.ani"}
            << false << QStringList();
        QTest::newRow("to cur") << QStringList{"--to", "cur"}
                                << QStringList{"all_kinds.cur", "rgba8.cur", "seq_mixed_rates.cur"}
                                << false << QStringList();
        QTest::newRow("to ani") << QStringList{"--to=ani"}
                                << QStringList{"all_kinds.ani", "rgba8.ani", "seq_mixed_rates.ani"}
                                << false << QStringList();
        QTest::newRow("to png") << QStringList{"--to", "png"}
                                << QStringList{"all_kinds.png", "rgba8.png",
                                               "seq_mixed_rates-1.png"}
                                << false
                                << QStringList{"seq_mixed_rates-2.png", "seq_mixed_rates-3.png",
                                               "seq_mixed_rates-4.png", "seq_mixed_rates-5.png"};
        QTest::newRow("to xcursor")
            << QStringList{"--to", "xcursor"}
            << QStringList{"all_kinds", "rgba8", "seq_mixed_rates"} << false << QStringList();
        QTest::newRow("with a BMP, by the editor's program")
            << QStringList()
            << QStringList{"all_kinds.cur", "rgba8.cur", "seq_mixed_rates.ani", "picture.cur"}
            << true << QStringList();
    }

    void batchWritesWhatSingleConversionsWrite() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, expected);
        QFETCH(bool, withBmp);
        QFETCH(QStringList, more);
        QTemporaryDir scratch;
        QStringList inputs{fixture("valid/all_kinds.cur"), pngFixture(),
                           fixture("animated/valid/seq_mixed_rates.ani")};
        if (withBmp) {
            inputs << scratch.filePath(QStringLiteral("picture.bmp"));
            QImage picture(40, 20, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QVERIFY(picture.save(inputs.back(), "BMP"));
        }
        // A folder two levels down that is not there yet.
        const QString folder = scratch.filePath(QStringLiteral("made/out"));
        const Run batch =
            runCuredit(QStringList{"convert"} + inputs + QStringList{"-o", folder} + options);
        QCOMPARE(batch.status, 0);
        QVERIFY(batch.out.isEmpty());
        QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        QStringList sorted = expected + more;
        sorted.sort();
        QCOMPARE(found, sorted);  // no temporary file left

        QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("single")));
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            const QString single = scratch.filePath(QStringLiteral("single/") + expected[i]);
            const QString suffix = QFileInfo(expected[i]).suffix();
            const QStringList to = options.isEmpty() ? QStringList{"--to", suffix} : options;
            const Run run = runCuredit(QStringList{"convert", inputs[i], single} + to);
            QCOMPARE(run.status, 0);
            QVERIFY(!contents(single).isEmpty());
            QVERIFY2(contents(folder + u'/' + expected[i]) == contents(single),
                     qPrintable(expected[i]));
            // What single told, the batch tells with the input's name in front; but the batch
            // wrote every frame.
            if (expected[i].endsWith(QStringLiteral("-1.png"))) continue;
            for (const QString& line : run.err.split(u'\n', Qt::SkipEmptyParts)) {
                QString named = line;
                named.insert(QStringLiteral("curedit: ").size(), inputs[i] + QStringLiteral(": "));
                QVERIFY2(batch.err.contains(named), qPrintable(named + "\n" + batch.err));
            }
        }
    }

    // More inputs than are written at a time, some failing among them: each of the rest
    // gets its own file, exact, and nothing else is left.
    void batchOfManyFilesWritesEveryOne() {
        QTemporaryDir scratch;
        const QStringList fixtures{"valid/all_kinds.cur", "valid/default.cur",
                                   "valid/white_bottom_left.cur"};
        QStringList inputs;
        QStringList expected;
        for (int i = 0; i < 150; ++i) {
            const QString input = scratch.filePath(QStringLiteral("in%1.cur").arg(i));
            if (i % 37 == 5) {
                QVERIFY(writeFile(input, "not a cursor"));
            } else {
                QVERIFY(QFile::copy(fixture(qPrintable(fixtures[i % fixtures.size()])), input));
                expected << QStringLiteral("in%1.cur").arg(i);
            }
            inputs << input;
        }
        const QString folder = scratch.filePath(QStringLiteral("out"));
        const Run run = runCuredit(QStringList{"convert"} + inputs + QStringList{"-o", folder});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("не преобразовано 4 из 150")),
                 qPrintable(run.err));
        QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot);
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
        for (int i = 0; i < 150; ++i)
            if (i % 37 != 5)
                QVERIFY2(contents(folder + QStringLiteral("/in%1.cur").arg(i)) ==
                             contents(fixture(qPrintable(fixtures[i % fixtures.size()]))),
                         qPrintable(QString::number(i)));
    }

    // One input that fails is named and the rest is done, with status 1; what was not
    // converted keeps its bytes, and nothing blocks on a FIFO.
    void batchDoesTheRestWhenAnInputFails() {
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("out"));
        QVERIFY(QDir(scratch.path()).mkpath(QStringLiteral("out/taken.cur")));  // a folder
        // What a killed write left goes with this one.
        QVERIFY(writeFile(folder + QStringLiteral("/.curedit-77777-1-0.tmp"), "half"));
        const QString fifo = scratch.filePath(QStringLiteral("fifo.cur"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString outFifo = folder + QStringLiteral("/blocking.cur");
        QCOMPARE(::mkfifo(QFile::encodeName(outFifo).constData(), 0600), 0);
        // An input in the folder itself, whose output would be the same file.
        const QString self = folder + QStringLiteral("/self.cur");
        const QByteArray selfBytes = contents(fixture("valid/default.cur"));
        QVERIFY(writeFile(self, selfBytes));
        // Written through a link, as a single conversion does, into the file it leads to.
        const QString linked = scratch.filePath(QStringLiteral("linked.cur"));
        QVERIFY(writeFile(linked, "old"));
        QCOMPARE(::symlink(QFile::encodeName(linked).constData(),
                           QFile::encodeName(folder + QStringLiteral("/link.cur")).constData()),
                 0);
        const QString taken = scratch.filePath(QStringLiteral("taken.png"));
        QVERIFY(QFile::copy(pngFixture(), taken));
        const QString blocking = scratch.filePath(QStringLiteral("blocking.cur"));
        const QString link = scratch.filePath(QStringLiteral("link.cur"));
        QVERIFY(QFile::copy(fixture("valid/all_kinds.cur"), blocking));
        QVERIFY(QFile::copy(fixture("valid/white_bottom_left.cur"), link));

        const QStringList inputs{fixture("valid/all_kinds.cur"),
                                 "/nonexistent/missing.cur",
                                 fixture("invalid/text.cur"),
                                 fifo,
                                 taken,
                                 self,
                                 blocking,
                                 link,
                                 pngFixture()};
        // The folder named through a link, as a user may keep it.
        const QString folderLink = scratch.filePath(QStringLiteral("out link"));
        QCOMPARE(::symlink("out", QFile::encodeName(folderLink).constData()), 0);
        const Run run = runCuredit(QStringList{"convert"} + inputs + QStringList{"-o", folderLink});
        QCOMPARE(run.status, 1);
        for (const QString& failed :
             {inputs[1], inputs[2], inputs[3], inputs[4], inputs[5], inputs[6]})
            QVERIFY2(run.err.contains(QStringLiteral("curedit: ") + failed + QStringLiteral(": ")),
                     qPrintable(failed + "\n" + run.err));
        QVERIFY2(run.err.contains(QStringLiteral("6 из 9")), qPrintable(run.err));
        QCOMPARE(contents(self), selfBytes);
        QVERIFY(QFileInfo(folder + QStringLiteral("/taken.cur")).isDir());
        QCOMPARE(contents(folder + QStringLiteral("/all_kinds.cur")),
                 contents(fixture("valid/all_kinds.cur")));
        QCOMPARE(contents(linked), contents(fixture("valid/white_bottom_left.cur")));
        QVERIFY(QFileInfo(folder + QStringLiteral("/link.cur")).isSymLink());
        QVERIFY(!contents(folder + QStringLiteral("/rgba8.cur")).isEmpty());
        QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot);
        found.sort();
        QCOMPARE(found, (QStringList{"all_kinds.cur", "blocking.cur", "link.cur", "rgba8.cur",
                                     "self.cur", "taken.cur"}));
    }

    // An output that is another input, by its name or through a link, is never written.
    void batchNeverWritesOverAnotherInput() {
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("out"));
        QVERIFY(QDir(scratch.path()).mkpath(QStringLiteral("out")));
        const QString first = scratch.filePath(QStringLiteral("a.b.cur"));
        QVERIFY(QFile::copy(fixture("valid/all_kinds.cur"), first));
        // The other input is what the first one's Xcursor would be named.
        const QString second = folder + QStringLiteral("/a.b");
        QVERIFY(QFile::copy(fixture("valid/default.cur"), second));
        // And one that leads to the first through a link.
        const QString third = scratch.filePath(QStringLiteral("c.ani"));
        QVERIFY(QFile::copy(fixture("animated/valid/one_rate.ani"), third));
        QCOMPARE(::symlink(QFile::encodeName(first).constData(),
                           QFile::encodeName(folder + QStringLiteral("/c")).constData()),
                 0);
        const Run run =
            runCuredit({"convert", first, second, third, "-o", folder, "--to", "xcursor"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("curedit: ") + first + QStringLiteral(": «") +
                                  second + QStringLiteral("» — это сам входной файл")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("2 из 3")), qPrintable(run.err));
        QCOMPARE(contents(second), contents(fixture("valid/default.cur")));
        QCOMPARE(contents(first), contents(fixture("valid/all_kinds.cur")));
        QVERIFY(!contents(folder + QStringLiteral("/a")).isEmpty());  // the second's
    }

    // Refused as a whole, before any file is read or written.
    void batchRefusesBeforeWriting_data() {
        QTest::addColumn<QStringList>("inputs");  // FOLDER: the scratch folder's "out"
        QTest::addColumn<QString>("prepared");    // what "out" is before: "", "file", "link"
        QTest::addColumn<QString>("named");

        const QString cursor = fixture("valid/all_kinds.cur");
        QTest::newRow("two inputs of one base name")
            << QStringList{cursor, pngFixture(), QStringLiteral("/elsewhere/all_kinds.png")} << ""
            << "«all_kinds»";
        QTest::newRow("one input twice") << QStringList{cursor, cursor} << ""
                                         << "«all_kinds»";
        QTest::newRow("the folder is a file") << QStringList{cursor} << "file"
                                              << "/out";
        QTest::newRow("the folder is a link to nothing")
            << QStringList{cursor} << "link"
            << "это символическая ссылка на «nowhere», а его нет";
    }

    void batchRefusesBeforeWriting() {
        QFETCH(QStringList, inputs);
        QFETCH(QString, prepared);
        QFETCH(QString, named);
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("out"));
        if (prepared == QLatin1String("file")) QVERIFY(writeFile(folder, "a file"));
        if (prepared == QLatin1String("link"))
            QCOMPARE(::symlink("nowhere", QFile::encodeName(folder).constData()), 0);
        const Run run = runCuredit(QStringList{"convert"} + inputs + QStringList{"-o", folder});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QStringList found =
            QDir(scratch.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(found, prepared.isEmpty() ? QStringList() : QStringList{"out"});
        if (prepared == QLatin1String("file")) QCOMPARE(contents(folder), QByteArray("a file"));
    }

    // On refusal the reason is on stderr, the status is 1, an existing OUT keeps its bytes
    // and nothing else is left in its folder.
    void convertRefuses_data() {
        QTest::addColumn<QString>("input");   // "fifo": one made in the scratch folder
        QTest::addColumn<QString>("output");  // in the scratch folder
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("named");  // what the reason must name

        const QString cursor = fixture("valid/all_kinds.cur");
        QTest::newRow("missing input") << "/nonexistent/in.cur"
                                       << "out.cur" << QStringList() << "/nonexistent/in.cur";
        QTest::newRow("not a cursor")
            << fixture("invalid/text.cur") << "out.cur" << QStringList() << "text.cur";
        QTest::newRow("truncated") << fixture("invalid/truncated_masks.cur") << "out.cur"
                                   << QStringList() << "truncated_masks.cur";
        QTest::newRow("a FIFO, without blocking") << "fifo"
                                                  << "out.cur" << QStringList() << "fifo";
        QTest::newRow("a device") << "/dev/zero"
                                  << "out.cur" << QStringList() << "/dev/zero";
        QTest::newRow("output folder missing")
            << cursor << "missing/out.cur" << QStringList() << "missing/out.cur";
        QTest::newRow("PNG into a missing folder")
            << cursor << "missing/out.png" << QStringList() << "missing/out.png";
        QTest::newRow("Xcursor into a missing folder")
            << cursor << "missing/x" << QStringList{"--to", "xcursor"} << "missing/x";
    }

    void convertRefuses() {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QStringList, options);
        QFETCH(QString, named);
        QTemporaryDir scratch;
        QStringList left;
        if (input == QLatin1String("fifo")) {
            input = scratch.filePath(input);
            QCOMPARE(::mkfifo(QFile::encodeName(input).constData(), 0600), 0);
            left << QStringLiteral("fifo");
        }
        const QString outputPath = scratch.filePath(output);
        const QByteArray earlier("bytes that were there");
        if (!output.contains(QLatin1Char('/'))) {
            QFile existing(outputPath);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write(earlier);
            left << output;
        }

        const Run run =
            runCuredit(QStringList{QStringLiteral("convert"), input, outputPath} + options);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        if (!output.contains(QLatin1Char('/'))) QCOMPARE(contents(outputPath), earlier);
        QStringList found =
            QDir(scratch.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        found.sort();
        left.sort();
        QCOMPARE(found, left);
    }
};

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
