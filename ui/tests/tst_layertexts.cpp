// The messages and notices of the file and exchange layers in English: every refusal of every
// bad file the tests hold, every notice of a file opened inexactly, the reasons of the system's
// errors, the set, theme and settings reports hold no Cyrillic letter once the editor speaks
// English; and a message, a notice or a report made in one language is shown in the language
// spoken when it is shown.

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QListWidgetItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/cursor.h"
#include "core/cursorset.h"
#include "core/document.h"
#include "cursorfile/ani.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"
#include "cursorfile/formats.h"
#include "cursorfile/pngimage.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/cursorset.h"
#include "exchange/imageimport.h"
#include "exchange/settings.h"
#include "exchange/theme.h"
#include "ui/qttranslations.h"
#include "ui/setwindow.h"

using namespace curedit;
namespace fs = std::filesystem;

namespace {

bool hasCyrillic(const QString& text) {
    return text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")));
}
bool hasCyrillic(const std::string& text) { return hasCyrillic(QString::fromStdString(text)); }

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a file must come to: refused, opened (exactly or with a notice), or either (a bomb
// is decided within the limits, one way or the other); or refused by the reader of the
// standard 326-byte cursor, that other readers may still take.
enum class Outcome { Refused, Opened, Either, NotStandard };

// The files of a folder under the test data, each with what it must come to.
void addFixtures(const fs::path& folder, Outcome outcome) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() != ".py")
            QTest::newRow((folder.filename() / entry.path().filename()).c_str())
                << QString::fromStdString(entry.path().string()) << static_cast<int>(outcome);
}

// A Windows scheme's install.inf naming the files of the first roles in order.
std::string scheme(const std::string& files) {
    return "[Version]\r\nsignature=\"$CHICAGO$\"\r\n[Scheme.Reg]\r\n"
           "HKCU,\"Control Panel\\Cursors\\Schemes\",\"Test\",,\"" +
           files + "\"\r\n";
}

// A scheme in folder whose roles are taken, converted, failed, missing and refused.
void writeScheme(const fs::path& folder) {
    fs::create_directory(folder);
    const fs::path data = CURSORFILE_TEST_DATA;
    writeFile(folder / "good.cur", readFile(data / "valid" / "default.cur"));
    writeFile(folder / "icon.ico", readFile(data / "import" / "valid" / "icon.ico"));
    writeFile(folder / "empty.cur", "");
    writeFile(folder / "install.inf",
              scheme("good.cur,icon.ico,empty.cur,gone.cur,..\\outside.cur"));
}

}  // namespace

class TestLayerTexts : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir scratch_;
    fs::path dir() const { return fs::path(scratch_.path().toStdString()); }

    // The checks of a message the user meets: there is one, and it is all English.
    static void checkEnglish(const std::string& message) {
        QVERIFY2(!message.empty(), "no message");
        QVERIFY2(!hasCyrillic(message), message.c_str());
    }

  private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        useLanguage(Language::English);
    }

    void openings_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("outcome");
        const fs::path made = dir();
        writeFile(made / "empty.cur", "");
        // Signature, then an IHDR cut off in its width.
        writeFile(made / "bad.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0", 18));
        fs::create_directory(made / "folder.cur");
        QVERIFY(::mkfifo((made / "fifo.cur").c_str(), 0600) == 0);
        {
            // Larger than anything is opened, without writing its bytes.
            std::ofstream huge(made / "huge.cur", std::ios::binary);
            huge.seekp(static_cast<std::streamoff>(kMaxOpenFileBytes) + 1);
            huge.put('\0');
        }
        for (const char* name :
             {"empty.cur", "bad.png", "folder.cur", "fifo.cur", "huge.cur", "missing.cur"})
            QTest::newRow(name) << QString::fromStdString((made / name).string())
                                << static_cast<int>(Outcome::Refused);
        QTest::newRow("missing folder")
            << QString::fromStdString((made / "none" / "missing.cur").string())
            << static_cast<int>(Outcome::Refused);
        const fs::path data = CURSORFILE_TEST_DATA;
        addFixtures(data / "invalid", Outcome::NotStandard);
        for (const fs::path& folder : {data / "animated" / "invalid", data / "import" / "invalid"})
            addFixtures(folder, Outcome::Refused);
        for (const fs::path& folder :
             {data / "valid", data / "animated" / "valid", data / "import" / "valid"})
            addFixtures(folder, Outcome::Opened);
        addFixtures(CURSORFILE_BOMBS, Outcome::Either);
    }

    // Opened as «Файл → Открыть» opens: a refusal is the English sentence around the reason; a
    // notice begins a sentence without a capital put there afterwards, its template says it.
    void openings() {
        QFETCH(QString, path);
        QFETCH(int, outcome);
        if (outcome == static_cast<int>(Outcome::NotStandard)) {
            const std::string bytes = readFile(path.toStdString());
            const Result<Document> standard =
                decodeCursor({bytes.begin(), bytes.end()}, path.toStdString());
            QVERIFY(!standard);
            checkEnglish(standard.message());
            QVERIFY2(standard.message().starts_with("Could not open file “"),
                     standard.message().c_str());
            return;
        }
        const Result<OpenedCursor> opened = openDrawing(path);
        if (!opened) {
            QVERIFY2(outcome != static_cast<int>(Outcome::Opened), opened.message().c_str());
            checkEnglish(opened.message());
            const std::string start = "Could not open file “" + path.toStdString() + "”: ";
            QVERIFY2(opened.message().starts_with(start), opened.message().c_str());
            QVERIFY2(opened.message().size() > start.size(), "no reason");
            return;
        }
        QVERIFY2(outcome != static_cast<int>(Outcome::Refused), "opened");
        if (opened->notice.empty()) return;
        const std::string notice = opened->notice.shown();
        checkEnglish(notice);
        QVERIFY2(notice[0] >= 'A' && notice[0] <= 'Z', notice.c_str());
    }

    // Enough of the files above are not exact for the notices to have been looked at, and each
    // kind of clause is among them.
    void noticesCoverTheClauses() {
        QStringList notices;
        const fs::path data = CURSORFILE_TEST_DATA;
        for (const fs::path& folder :
             {data / "valid", data / "animated" / "valid", data / "import" / "valid"})
            for (const auto& entry : fs::directory_iterator(folder))
                if (const Result<OpenedCursor> opened =
                        openDrawing(QString::fromStdString(entry.path().string()));
                    opened && !opened->notice.empty())
                    notices << QString::fromStdString(opened->notice.shown());
        const QString all = notices.join(u'\n');
        QVERIFY2(notices.size() >= 20, qPrintable(all));
        for (const char* clause :
             {"Animated cursor: ", "; frame ", "passed over: ", "The file holds ",
              "Xcursor cursor: ", " bits per pixel", "turned black and white",
              "shrunk 64 × 64 → 32 × 32", "enlarged 16 × 16 → 32 × 32", "outline added"})
            QVERIFY2(all.contains(QString::fromUtf8(clause)), clause);
    }

    void reasons_data() {
        QTest::addColumn<int>("error");
        for (const int error :
             {ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, ENAMETOOLONG, ENOSPC, EDQUOT, EROFS, EIO,
              ELOOP, EMFILE, ENFILE, EFBIG, EINVAL, EBUSY, ETXTBSY, EXDEV})
            QTest::newRow(std::to_string(error).c_str()) << error;
    }

    // Every reason, in every sentence it is put in.
    void reasons() {
        QFETCH(int, error);
        for (const FileAction action : {FileAction::Save, FileAction::Open, FileAction::MakeFolder,
                                        FileAction::MakeLink, FileAction::Remove}) {
            checkEnglish(errnoReason(error, action).shown());
            checkEnglish(fileFailure(action, "x", errnoReason(error, action)).shown());
        }
    }

    // A write that the disk refuses, through the writer's system calls.
    void failedWrites() {
        for (const int error : {EACCES, ENOSPC, EIO}) {
            FileOps ops = systemFileOps();
            ops.write = [error](int, const void*, std::size_t) -> long {
                errno = error;
                return -1;
            };
            const Status written = writeCursorFile(dir() / "written.cur", Document(), ops);
            QVERIFY(!written);
            checkEnglish(written.message());
            QVERIFY2(written.message().starts_with("Could not save file “"),
                     written.message().c_str());
        }
    }

    // What the writers refuse before writing.
    void writerRefusals() {
        Document outside;
        outside.setHotspot({300, 2});
        checkEnglish(writeCursorFile(dir() / "far.cur", outside).message());
        checkEnglish(
            writeCursorOrAnimation(dir() / "far.ani", Cursor({Frame{outside}, Frame{outside}}))
                .message());
        checkEnglish(encodeXcursor(outside, "far").message());
        checkEnglish(encodePngForm(Document(), {.scale = kMaxPngScale + 1}, "large.png").message());
        checkEnglish(Text(kInverseCellsText).shown());
    }

    // A scheme whose roles are taken, converted, failed, missing and refused, and the set built
    // again: every line of both reports.
    void setReports() {
        const fs::path source = dir() / "scheme";
        writeScheme(source);
        const Result<LoadedSet> imported = importSet(source);
        QVERIFY2(imported, imported.message().c_str());
        const std::vector<Text> lines = imported->report.summary();
        // Three roles, the missing ones, two refusals.
        QCOMPARE(lines.size(), std::size_t{6});
        for (const Text& line : lines) checkEnglish(line.shown());
        QVERIFY(imported->report.failed());

        const SetOutcome built =
            buildSet(imported->cursors, {}, {dir() / "built", BuildTarget::Xcursor});
        QVERIFY2(built, built.message.shown().c_str());
        QVERIFY(!built.report.summary().empty());
        for (const Text& line : built.report.summary()) checkEnglish(line.shown());

        writeFile(dir() / "plain", "x");
        checkEnglish(buildSet(imported->cursors, {}, {dir() / "plain", BuildTarget::Xcursor})
                         .message.shown());
        checkEnglish(importSet(dir() / "no such set").message());
        checkEnglish(readSetFolder(dir() / "plain").message());
    }

    void themeAndSettings() {
        for (const char* name : {"", "a b", "-тема"}) checkEnglish(themeNameProblem(name).shown());
        checkEnglish(themeNameProblem(std::string(65, 'a')).shown());
        checkEnglish(themeSelectionHowTo("mine").shown());

        const Cursor cursor{Document()};
        const fs::path icons = dir() / "icons";
        checkEnglish(installIntoTheme(cursor, {icons, "mine", "no-such-role", {}}).message.shown());
        checkEnglish(installIntoTheme(cursor, {{}, "mine", "left_ptr", {}}).message.shown());
        fs::create_directories(icons / "theirs");
        const InstallResult theirs = installIntoTheme(cursor, {icons, "theirs", "left_ptr", {}});
        QCOMPARE(theirs.outcome, InstallOutcome::NotOurs);
        checkEnglish(theirs.message.shown());

        fs::create_directory(dir() / "settings.conf");
        const Settings settings(QString::fromStdString((dir() / "settings.conf").string()));
        checkEnglish(settings.problem().toStdString());
    }

    // The formats a command line message lists.
    void formatNames() {
        QCOMPARE(formatNamesText().shown(), std::string("cur, ani, png or xcursor"));
    }

    // A message is a text until shown: made while the editor spoke English, it is Russian when
    // shown after the switch, and the other way round; the Russian is today's, to the byte.
    void shownInTheLanguageOfTheMoment() {
        const std::string missing = (dir() / "nothing.cur").string();
        const Result<OpenedCursor> english = openDrawing(QString::fromStdString(missing));
        QVERIFY(!english);
        useLanguage(Language::Russian);
        const Result<OpenedCursor> russian = openDrawing(QString::fromStdString(missing));
        const std::string expected = "Не удалось открыть файл «" + missing + "»: нет такого файла";
        QCOMPARE(english.message(), expected);
        QCOMPARE(russian.message(), expected);
        useLanguage(Language::English);
        QCOMPARE(russian.message(), "Could not open file “" + missing + "”: no such file");
    }

    // The same of what is kept to be shown later: a notice of a file opened inexactly, every
    // line of a set's report (a role's conversion and its failure among them), what an
    // install says, made while the editor spoke Russian, are English once it speaks English,
    // and today's Russian again, to the byte, after the switch back.
    void reportsAreShownInTheLanguageOfTheMoment() {
        useLanguage(Language::Russian);
        const fs::path data = CURSORFILE_TEST_DATA;
        const fs::path source = dir() / "scheme for a switch";
        writeScheme(source);
        const fs::path icons = dir() / "icons for a switch";
        fs::create_directories(icons / "theirs");

        std::vector<Text> made;
        for (const char* file : {"import/valid/icon.ico", "animated/valid/mixed_sizes.ani"}) {
            const Result<OpenedCursor> opened =
                openDrawing(QString::fromStdString((data / file).string()));
            QVERIFY2(opened && opened->converted, file);
            made.push_back(opened->notice);
        }
        const Result<LoadedSet> imported = importSet(source);
        QVERIFY(imported);
        const std::vector<Text> summary = imported->report.summary();
        made.insert(made.end(), summary.begin(), summary.end());
        const auto failed =
            std::find_if(imported->report.roles.begin(), imported->report.roles.end(),
                         [](const RoleReport& role) { return !role.problem.empty(); });
        const auto converted =
            std::find_if(imported->report.roles.begin(), imported->report.roles.end(),
                         [](const RoleReport& role) { return !role.notice.empty(); });
        QVERIFY(failed != imported->report.roles.end());
        QVERIFY(converted != imported->report.roles.end());
        made.push_back(failed->problem);
        made.push_back(converted->notice);
        const Cursor cursor{Document()};
        made.push_back(installIntoTheme(cursor, {icons, "theirs", "left_ptr", {}}).message);
        made.push_back(installIntoTheme(cursor, {{}, "mine", "left_ptr", {}}).message);
        made.push_back(installSetIntoTheme(CursorSet(), {icons, "mine", {}, {}}).message);
        made.push_back(themeNameProblem("a b"));
        made.push_back(themeSelectionHowTo("mine"));

        std::vector<std::string> russian;
        for (const Text& text : made) {
            russian.push_back(text.shown());
            QVERIFY2(hasCyrillic(russian.back()), russian.back().c_str());
        }
        useLanguage(Language::English);
        for (const Text& text : made) checkEnglish(text.shown());
        useLanguage(Language::Russian);
        for (std::size_t i = 0; i < made.size(); ++i) QCOMPARE(made[i].shown(), russian[i]);
        useLanguage(Language::English);
    }

    // A role whose file does not open says why in its tile's tip, in the language the set
    // window speaks after a switch.
    void aRoleThatDoesNotOpenSaysWhyAfterASwitch() {
        useLanguage(Language::Russian);
        const fs::path set = dir() / "set with a broken role";
        fs::create_directory(set);
        writeFile(set / "left_ptr.cur", "");
        SetWindow window(QString::fromStdString(set.string()), nullptr);
        const QString russian = window.item(RoleId::LeftPtr)->toolTip();
        QVERIFY2(russian.contains(QStringLiteral("Не удалось открыть файл «")),
                 qPrintable(russian));
        useLanguage(Language::English);
        QCoreApplication::processEvents();  // the window hears of it by a posted event
        const QString english = window.item(RoleId::LeftPtr)->toolTip();
        QVERIFY2(english.contains(QStringLiteral("Could not open file “")), qPrintable(english));
        QVERIFY2(!hasCyrillic(english), qPrintable(english));
    }
};

QTEST_MAIN(TestLayerTexts)
#include "tst_layertexts.moc"
