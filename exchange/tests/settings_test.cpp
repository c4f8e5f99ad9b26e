// What the editor remembers between runs, against settings files in a scratch folder: the
// recent files and folders across runs, a file written by hand, and hostile files (wrong
// kinds of file, garbage, huge or strange values) that must give nothing harmful and never
// stop or hang.

#include "exchange/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <functional>
#include <random>

#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

// A file that cannot be opened reads as empty; the callers look for known text, so that fails
// their checks too.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content, which the language test needs as it writes one file again and again.
// It makes no folder, so a path in the settings folder needs makeFolder() first.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The folder and all in it go when the object does, so it is declared before the Settings that use
// it. Nothing below the scratch folder exists at first: file() only names a path, and a test that
// doesn't call makeFolder() also checks that Settings creates the folder itself.
class Scratch {
  public:
    bool isValid() const { return dir_.isValid(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // The settings file of the tests, in a folder of its own as the user's is.
    QString file() const { return dir_.filePath(QStringLiteral("curedit/curedit.conf")); }
    bool makeFolder() const { return QDir(dir_.path()).mkpath(QStringLiteral("curedit")); }

  private:
    QTemporaryDir dir_;
};

// Counts down with both ends included: numbered(11, 2) is 11.cur to 2.cur, ten paths in the order
// of a list with the newest first.
QStringList numbered(int from, int to) {
    QStringList paths;
    for (int i = from; i >= to; --i) paths << QStringLiteral("/drawings/%1.cur").arg(i);
    return paths;
}

TEST(Settings, KeepsTheLastTenFilesNewestFirstAcrossRuns) {
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    {
        Settings settings(scratch.file());
        // Twelve files, 0 to 11, for ten places: 0.cur and 1.cur, the oldest, drop out.
        for (int i = 0; i < 12; ++i) settings.noteFile(QStringLiteral("/drawings/%1.cur").arg(i));
        EXPECT_EQ(settings.recentFiles(), numbered(11, 2));
        EXPECT_EQ(settings.problem(), QString());
    }
    // A new object on the same file stands for the next run of the editor; the first one is gone
    // by now.
    Settings again(scratch.file());
    EXPECT_EQ(again.recentFiles(), numbered(11, 2));

    // A file opened again moves to the front, once.
    again.noteFile(QStringLiteral("/drawings/5.cur"));
    QStringList expected = numbered(11, 2);
    // Taken out of its old place and put in front, so the list stays at ten: 5, 11, 10, 9, 8, 7,
    // 6, 4, 3, 2.
    expected.removeAll(QStringLiteral("/drawings/5.cur"));
    expected.prepend(QStringLiteral("/drawings/5.cur"));
    EXPECT_EQ(again.recentFiles(), expected);
    // Read while the object that noted the file is still alive, so the change must be written at
    // once and not when the editor ends.
    EXPECT_EQ(Settings(scratch.file()).recentFiles(), expected);
}

TEST(Settings, RelativeAndUncleanPathsAreNotedAsAbsoluteOnes) {
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    Settings settings(scratch.file());
    // The first and third notes are the same path once cleaned, so three notes make two entries,
    // and the third moves that path in front of the relative one.
    settings.noteFile(QStringLiteral("/drawings/./sub/../a.cur"));
    settings.noteFile(QStringLiteral("relative.cur"));
    settings.noteFile(QStringLiteral("/drawings/a.cur"));
    EXPECT_EQ(settings.recentFiles(),
              (QStringList{QStringLiteral("/drawings/a.cur"),
                           QDir::cleanPath(QDir::current().filePath("relative.cur"))}));
}

TEST(Settings, AForgottenFileStaysForgotten) {
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    Settings settings(scratch.file());
    int changes = 0;
    QObject::connect(&settings, &Settings::recentFilesChanged, [&changes] { ++changes; });
    settings.noteFile(QStringLiteral("/drawings/a.cur"));
    settings.noteFile(QStringLiteral("/drawings/b.cur"));
    settings.forgetFile(QStringLiteral("/drawings/a.cur"));
    settings.forgetFile(QStringLiteral("/drawings/never.cur"));
    // Two notes and one forgotten file. Forgetting a path that isn't in the list changes nothing
    // and must not signal.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(Settings(scratch.file()).recentFiles(), QStringList{"/drawings/b.cur"});
}

TEST(Settings, EachDialogRemembersItsOwnFolderWhileItIsOne) {
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    const FileDialogKind kinds[] = {FileDialogKind::Open, FileDialogKind::Save,
                                    FileDialogKind::Import, FileDialogKind::ExportPng,
                                    FileDialogKind::ExportXcursor};
    {
        Settings settings(scratch.file());
        for (const FileDialogKind kind : kinds) {
            // Each kind's folder is named by its number, so a mix-up between two dialogs shows as
            // a wrong path. The checks at the end rely on Open, Save and Import being 0, 1 and 2;
            // a change in that order breaks them.
            const QString folder = scratch.path(QString::number(static_cast<int>(kind)));
            // The folder has to exist, as folder() gives the fallback for one that does not.
            ASSERT_TRUE(QDir().mkpath(folder));
            settings.rememberFolder(kind, folder);
        }
    }
    Settings again(scratch.file());
    for (const FileDialogKind kind : kinds)
        EXPECT_EQ(again.folder(kind, QStringLiteral("/fallback")),
                  scratch.path(QString::number(static_cast<int>(kind))));

    // Gone, or a file now: the dialog starts where it would without a memory.
    ASSERT_TRUE(QDir(scratch.path(QStringLiteral("1"))).removeRecursively());
    ASSERT_TRUE(QDir(scratch.path(QStringLiteral("2"))).removeRecursively());
    // The path exists again but as a file, so a check for mere existence would not be enough.
    ASSERT_TRUE(writeAll(scratch.path(QStringLiteral("2")), "not a folder"));
    EXPECT_EQ(again.folder(FileDialogKind::Save, QStringLiteral("/fallback")), "/fallback");
    EXPECT_EQ(again.folder(FileDialogKind::Import, QStringLiteral("/fallback")), "/fallback");
    // The loss of two folders leaves the memory of the other dialogs alone.
    EXPECT_EQ(again.folder(FileDialogKind::Open, QStringLiteral("/fallback")), scratch.path("0"));
}

// The format is the plain INI one, so a file written by hand (or by another version) reads.
TEST(Settings, ReadsAFileWrittenByHand) {
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid() && scratch.makeFolder());
    const QString folder = scratch.path(QString());
    // Commas separate the entries of a list, and the doubled backslash puts \x430 into the file,
    // the INI escape for the Cyrillic letter that the second expected path holds. The folder goes
    // in cleaned, as it is expected back.
    ASSERT_TRUE(writeAll(scratch.file(),
                         "[General]\n"
                         "recentFiles=/home/u/b.cur, /home/u/\\x430.cur\n"
                         "\n"
                         "[folders]\n"
                         "exportPng=" +
                             QDir::cleanPath(folder).toUtf8() + "\n"));
    Settings settings(scratch.file());
    EXPECT_EQ(settings.recentFiles(),
              (QStringList{QStringLiteral("/home/u/b.cur"), QStringLiteral("/home/u/а.cur")}));
    EXPECT_EQ(settings.folder(FileDialogKind::ExportPng, {}), QDir::cleanPath(folder));
    // A dialog with no entry of its own gets the fallback, though another dialog has one in the
    // same section.
    EXPECT_EQ(settings.folder(FileDialogKind::Open, QStringLiteral("/x")), "/x");
    EXPECT_EQ(settings.problem(), QString());
}

TEST(Settings, RemembersTheChosenLanguageAndRefusesAStrangeOne) {
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid() && scratch.makeFolder());
    // No file has been written yet: no choice is not the same as a default language, which is left
    // to the caller.
    EXPECT_EQ(Settings(scratch.file()).language(), std::nullopt);
    {
        Settings settings(scratch.file());
        // A second entry in the same file, there to show that writing the language does not drop
        // it.
        settings.noteFile(QStringLiteral("/drawings/a.cur"));
        settings.rememberLanguage(Language::English);
    }
    Settings again(scratch.file());
    EXPECT_EQ(again.language(), Language::English);
    // The other entries stay what they were.
    EXPECT_EQ(again.recentFiles(), QStringList{"/drawings/a.cur"});
    again.rememberLanguage(Language::Russian);
    EXPECT_EQ(Settings(scratch.file()).language(), Language::Russian);

    // An unknown code, a known one in capitals, a list where one word belongs, and nothing at all.
    // Each is read as no choice, without a guess at what was meant and without setting problem().
    for (const QByteArray& entry : {QByteArray("language=de\n"), QByteArray("language=EN\n"),
                                    QByteArray("language=en, ru\n"), QByteArray("language=\n")}) {
        ASSERT_TRUE(writeAll(scratch.file(), "[General]\n" + entry));
        const Settings hostile(scratch.file());
        EXPECT_EQ(hostile.language(), std::nullopt) << entry.constData();
        EXPECT_EQ(hostile.problem(), QString());
    }
}

// A settings file as something else left it, what it gives, and whether a change made then
// reaches the file.
struct Hostile {
    const char* name;
    std::function<bool(const Scratch&)> make;  // false: the fixture could not be made
    QStringList recent;                        // what the list starts with
    bool problem;                              // problem() is set once it is read
    bool written;                              // a change is found by the next run
};
// Found by GoogleTest through the type's namespace; a failing row is then printed by its name and
// not as a dump of its bytes.
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

// The seed is fixed and the output of std::mt19937 is laid down by the C++ standard, so a failure
// on these bytes can be repeated on another machine.
QByteArray garbage(int size) {
    std::mt19937 random(7);
    QByteArray bytes;
    for (int i = 0; i < size; ++i) bytes.append(static_cast<char>(random() & 0xff));
    return bytes;
}

// The bytes are captured by value because the returned function is kept in the test table and runs
// long after this call has ended.
std::function<bool(const Scratch&)> contents(const QByteArray& bytes) {
    return [bytes](const Scratch& s) { return s.makeFolder() && writeAll(s.file(), bytes); };
}

// Makes 50001 entries in about 689000 bytes. That stays below a mebibyte, so this fixture tests
// the number of entries and not the limit on the file's size, which has a row of its own.
QByteArray hugeList() {
    QByteArray line = "[General]\nrecentFiles=";
    for (int i = 0; i < 50000; ++i) line += "/f/" + QByteArray::number(i) + ".cur, ";
    return line + "/f/last.cur\n";
}

// The file holds the newest first, so the entries kept are those at its start and "last.cur" is
// never reached.
QStringList firstOfTheHugeList() {
    QStringList paths;
    for (int i = 0; i < Settings::kRecentFileCount; ++i)
        paths << QStringLiteral("/f/%1.cur").arg(i);
    return paths;
}

// The lock file another running editor would hold while it writes: its process id, name and
// host, in the lock's own format.
bool lockHeldByThisProcess(const Scratch& s) {
    // The process is alive and the name is that of its own executable, so this lock cannot be
    // taken for one left behind by a crash.
    const QByteArray name = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName().toUtf8();
    return s.makeFolder() &&
           writeAll(s.file() + ".lock", QByteArray::number(QCoreApplication::applicationPid()) +
                                            '\n' + name + '\n' +
                                            QSysInfo::machineHostName().toUtf8() + '\n');
}

class HostileFile : public ::testing::TestWithParam<Hostile> {};

// One course for each row: make the fixture, read it, change something, then read again as the
// next run would. The reads must give the expected entries and the fallback folder even where the
// file holds a bad folder entry. Pipes and devices would show a careless read by hanging here.
TEST_P(HostileFile, GivesOnlyGoodEntriesAndNeverStops) {
    const Hostile& row = GetParam();
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    ASSERT_TRUE(row.make(scratch));

    Settings settings(scratch.file());
    EXPECT_EQ(settings.recentFiles(), row.recent);
    EXPECT_EQ(!settings.problem().isEmpty(), row.problem) << settings.problem().toStdString();
    EXPECT_EQ(settings.folder(FileDialogKind::Open, QStringLiteral("/fallback")), "/fallback");

    // The change stays for this run whatever happens to the file.
    settings.noteFile(QStringLiteral("/drawings/new.cur"));
    // A fatal check, as first() must not be called on an empty list.
    ASSERT_FALSE(settings.recentFiles().isEmpty());
    EXPECT_EQ(settings.recentFiles().first(), "/drawings/new.cur");
    const QStringList next = Settings(scratch.file()).recentFiles();
    // Compared with the row's value in both directions: a row marked as not written also fails if
    // the change did reach the file.
    EXPECT_EQ(!next.isEmpty() && next.first() == "/drawings/new.cur", row.written)
        << next.join(u' ').toStdString();
    // A change lost is told.
    if (!row.written) {
        EXPECT_FALSE(settings.problem().isEmpty());
    }
}

// The two flags of a row are problem and written. Bad values inside a readable file are dropped
// one by one without a problem, and the file is written again. The oversized file has over 1100000
// bytes where a mebibyte is 1048576, so it is not read at all, nor replaced. A path of 5001
// characters is beyond Linux's limit of 4096. "~/x.cur" is not expanded and so counts as relative,
// and "/./e/../d.cur" cleans to "/d.cur", which is already in the list.
INSTANTIATE_TEST_SUITE_P(
    Settings, HostileFile,
    ::testing::Values(
        Hostile{"no_file_yet", [](const Scratch&) { return true; }, {}, false, true},
        Hostile{"no_folder_for_it_a_file_in_its_place",
                [](const Scratch& s) { return writeAll(s.path("curedit"), "x"); },
                {},
                false,
                false},
        Hostile{"a_folder_in_its_place",
                [](const Scratch& s) { return QDir().mkpath(s.file()); },
                {},
                true,
                false},
        Hostile{"a_pipe_in_its_place",
                [](const Scratch& s) {
                    // Opening a pipe to read waits until somebody opens it to write, which nobody
                    // does here, so the kind of file has to be found out before it is opened.
                    return s.makeFolder() && ::mkfifo(QFile::encodeName(s.file()), 0600) == 0;
                },
                {},
                true,
                false},
        Hostile{
            "a_link_to_a_device",
            [](const Scratch& s) { return s.makeFolder() && QFile::link("/dev/zero", s.file()); },
            {},
            true,
            false},
        Hostile{"a_pipe_where_its_lock_goes",
                [](const Scratch& s) {
                    // The settings can be read as usual, as there is no file yet; it is the write
                    // that must give up on the lock without waiting for ever.
                    return s.makeFolder() &&
                           ::mkfifo(QFile::encodeName(s.file() + ".lock"), 0600) == 0;
                },
                {},
                false,
                false},
        Hostile{"a_lock_held_by_a_running_editor", lockHeldByThisProcess, {}, false, false},
        // The process is gone (a pid above the kernel's largest), so the lock is taken over.
        Hostile{"a_lock_left_by_an_editor_that_crashed",
                [](const Scratch& s) {
                    // Linux gives out no pid above 4194304. The host is this machine's own, since
                    // a pid says nothing about a process on another one.
                    return s.makeFolder() &&
                           writeAll(s.file() + ".lock", "4194399\nsettings_tests\n" +
                                                            QSysInfo::machineHostName().toUtf8() +
                                                            '\n');
                },
                {},
                false,
                true},
        Hostile{"random_bytes", contents(garbage(4096)), {}, false, true},
        Hostile{"larger_than_a_mebibyte",
                contents("[General]\nrecentFiles=/a.cur\n" + QByteArray(1100000, '#')),
                {},
                true,
                false},
        Hostile{"fifty_thousand_entries", contents(hugeList()), firstOfTheHugeList(), false, true},
        Hostile{"values_that_are_no_strings",
                contents("[General]\nrecentFiles=@ByteArray(/b.cur), /ok.cur, @Rect(1 2 3 4), "
                         "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
                         "[folders]\nopen=@Point(1 2)\n"),
                {"/ok.cur"},
                false,
                true},
        Hostile{"a_list_that_is_a_number",
                contents("[General]\nrecentFiles=@Variant(\\0\\0\\0\\x2"
                         "\\0\\0\\0\\x5)\n"),
                {},
                false,
                true},
        Hostile{"paths_with_newlines_and_control_characters",
                contents("[General]\nrecentFiles=/a\\nb.cur, /c\\td.cur, /e\\x7f.cur, /ok.cur\n"),
                {"/ok.cur"},
                false,
                true},
        Hostile{"relative_empty_unclean_and_repeated_paths",
                contents("[General]\nrecentFiles=a.cur, \"\", /d.cur, /./e/../d.cur, ~/x.cur, "
                         "/e.cur\n[folders]\nopen=relative\n"),
                {"/d.cur", "/e.cur"},
                false,
                true},
        Hostile{"a_path_too_long",
                contents("[General]\nrecentFiles=/" + QByteArray(5000, 'a') + ", /ok.cur\n"),
                {"/ok.cur"},
                false,
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// Permission bits do not stop root, so this runs as nobody then.
TEST(Settings, AReadOnlyFileIsReadAndLeftAlone) {
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid() && scratch.makeFolder());
    const QByteArray before = "[General]\nrecentFiles=/drawings/old.cur\n";
    ASSERT_TRUE(writeAll(scratch.file(), before));
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.file()), 0444), 0);
    // Nobody must reach the file, and must not be able to replace it through its folder.
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path(QString())), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path("curedit")), 0555), 0);
    // The function's text is the name of the first step that failed, or empty when all went well;
    // an outcome without a value means that it could not be run at all.
    const std::optional<std::string> outcome = testing::runUnprivileged([&]() -> std::string {
        Settings settings(scratch.file());
        if (settings.recentFiles() != QStringList{"/drawings/old.cur"}) return "not read";
        settings.noteFile(QStringLiteral("/drawings/new.cur"));
        if (settings.recentFiles().first() != "/drawings/new.cur") return "not kept for the run";
        if (settings.problem().isEmpty()) return "no problem told";
        return {};
    });
    ::chmod(QFile::encodeName(scratch.path("curedit")), 0755);
    // Checked only once the folder can be written again: a failing ASSERT returns at once, and a
    // file inside a read-only folder could not be deleted with the scratch folder.
    ASSERT_TRUE(outcome.has_value()) << "could not run as nobody";
    EXPECT_EQ(*outcome, "");
    EXPECT_EQ(readAll(scratch.file()), before);
}

// Sets an environment variable for one test and puts it back after.
class ScopedEnvironment {
  public:
    // The members are filled before the body sets the new value, so saved_ holds the old one. The
    // name is kept as a bare pointer, so it has to outlive the object, as a string literal does.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        // A variable that was unset must be removed and not set to an empty value, which other
        // code may tell apart.
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    bool had_;
    QByteArray saved_;
};

TEST(Settings, TheUsersFileIsCureditConfInTheConfigurationFolder) {
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    const ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(scratch.path(QString())));
    EXPECT_EQ(Settings::defaultFile(), scratch.file());
    // Settings() without an argument uses defaultFile(), so the test's environment decides where
    // this is written; the variable has to be set before.
    Settings().noteFile(QStringLiteral("/drawings/a.cur"));
    EXPECT_TRUE(readAll(scratch.file()).contains("/drawings/a.cur"));
    EXPECT_EQ(Settings().recentFiles(), QStringList{"/drawings/a.cur"});
}

// A relative configuration folder would put the file wherever the editor was started.
TEST(Settings, ARelativeConfigurationFolderIsNeverUsed) {
    Scratch scratch;
    ASSERT_TRUE(scratch.isValid());
    const ScopedEnvironment config("XDG_CONFIG_HOME", "relative/config");
    // HOME is moved as well: if the editor falls back to it, the file lands in the scratch folder
    // and not among the settings of whoever runs the tests.
    const ScopedEnvironment home("HOME", QFile::encodeName(scratch.path("home")));
    const QString file = Settings::defaultFile();
    // Both answers are accepted, no file at all or one below the home folder; what is ruled out is
    // a path that depends on the current folder.
    EXPECT_TRUE(file.isEmpty() || file.startsWith(scratch.path("home") + u'/'))
        << file.toStdString();
    Settings settings;
    settings.noteFile(QStringLiteral("/drawings/a.cur"));
    EXPECT_EQ(settings.recentFiles(), QStringList{"/drawings/a.cur"});
    // Looked up from the current folder, where a relative path would have ended up.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative")));
}

// Without a file the settings last for the run only.
TEST(Settings, NoFileKeepsTheRunsOwnList) {
    // Braces, because with parentheses this line would declare a function and not an object.
    Settings settings{QString()};
    settings.noteFile(QStringLiteral("/drawings/a.cur"));
    EXPECT_EQ(settings.recentFiles(), QStringList{"/drawings/a.cur"});
    // Having no file is a normal state here and not a loss to report, unlike a file that could not
    // be written.
    EXPECT_EQ(settings.problem(), QString());
}

}  // namespace
}  // namespace curedit
