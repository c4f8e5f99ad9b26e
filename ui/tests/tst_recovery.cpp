// Drawings kept over an exit, in a scratch state folder.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "cursorfile/cursorfile.h"
#include "ui/recovery.h"

using namespace curedit;

namespace {

// All four kinds of cell and a hotspot, each different for another seed.
Document sampleDrawing(int seed) {
    // The kind index is (column * 7 + row * row + seed) % 4. With seed 1, cell (0, 0) gets index 1
    // and cell (1, 2) gets (7 + 4 + 1) % 4 = 0. One step to the right moves the index by 3 modulo
    // 4, so four neighbours in a row cover all four kinds.
    Document document;
    for (int column = 0; column < kCursorSize; ++column)
        for (int row = 0; row < kCursorSize; ++row)
            document.setCell(
                column, row,
                kCellKinds[static_cast<std::size_t>(column * 7 + row * row + seed) % 4].kind);
    // Seeds 1 and 5 give the same cells, since both are 1 modulo 4, but the hotspots (30, 1) and
    // (26, 5) still tell them apart. Seed 0 lands in the top right corner (31, 0), seed 31 in the
    // bottom left (0, 31).
    document.setHotspot({31 - seed % 32, seed % 32});
    return document;
}

// A file that can't be opened and an empty file both come back as an empty array, so a comparison
// with QByteArray() doesn't prove that the file exists; filesInFolder() has to show that.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly creates the file or empties an existing one, but doesn't create folders
// above it. A failed check marks the test as failed and returns from this helper alone; the
// calling test runs on.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray cursorBytes(const Document& document) {
    const CursorBytes bytes = encodeCursor(document);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// What a damaged pair's file is instead of what it should be.
enum class Entry { Bytes, Missing, Folder, Fifo };

}  // namespace

// QTest::addColumn<Entry> and QFETCH go through Qt's meta-type system, which has to know the enum.
// The macro specializes a Qt template, so it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Entry)

class TestRecovery : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    QString folder_;  // the state folder the functions should use

    // Hidden brings in dot files and System brings in FIFOs, so leftovers of either sort show up
    // in the exact comparisons. A folder that doesn't exist gives an empty list. Expected lists
    // have to be written in sorted order.
    QStringList filesInFolder() const {
        QStringList names = QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    QString inFolder(const QString& name) const { return folder_ + QLatin1Char('/') + name; }

    // Puts one half of a pair in place as a data row asks. The bytes matter for Entry::Bytes
    // alone, and the folder above path must exist already, since neither write() nor mkdir() nor
    // mkfifo() creates it.
    void make(const QString& path, Entry entry, const QByteArray& bytes) {
        switch (entry) {
            case Entry::Bytes:
                write(path, bytes);
                break;
            case Entry::Missing:
                break;
            case Entry::Folder:
                QVERIFY(QDir().mkdir(path));
                break;
            case Entry::Fifo:
                // Opening a FIFO for reading blocks until some process opens it for writing, and
                // no writer ever comes here. Code that opened such an entry in the ordinary
                // blocking way would hang the test rather than fail it.
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                break;
        }
    }

  private slots:
    // Qt Test calls this before each test function and again before each data row, so every case
    // starts with an empty scratch folder and both variables set, whatever the case before did to
    // them. folder_ is computed but not created: newestWithNothingKept() relies on its absence.
    void init() {
        QVERIFY(scratch_.isValid());
        QDir(scratch_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(scratch_.path()));
        // Both places a state folder can come from lie inside the scratch folder, so keeping,
        // renaming and discarding here don't reach the real drawings of whoever runs the tests.
        qputenv("HOME", QFile::encodeName(scratch_.filePath(QStringLiteral("home"))));
        qputenv("XDG_STATE_HOME", QFile::encodeName(scratch_.filePath(QStringLiteral("state"))));
        folder_ = scratch_.filePath(QStringLiteral("state/curedit"));
    }

    // An expected folder that begins with a slash is compared as it is, and any other is taken
    // under the scratch folder, whose path differs from run to run. An empty or relative variable
    // counts the same as none at all: the folder under HOME is used.
    void stateFolderFollowsTheVariable_data() {
        QTest::addColumn<QByteArray>("variable");  // "unset" leaves it out
        QTest::addColumn<QString>("folder");       // under the scratch folder
        QTest::newRow("absolute") << QByteArray("/abs/state") << "/abs/state/curedit";
        QTest::newRow("unset") << QByteArray("unset") << "home/.local/state/curedit";
        QTest::newRow("empty") << QByteArray("") << "home/.local/state/curedit";
        QTest::newRow("relative, ignored")
            << QByteArray("rel/state") << "home/.local/state/curedit";
    }

    void stateFolderFollowsTheVariable() {
        QFETCH(QByteArray, variable);
        QFETCH(QString, folder);
        if (variable == "unset")
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", variable);
        QCOMPARE(recovery::stateFolder(),
                 folder.startsWith(QLatin1Char('/')) ? folder : scratch_.filePath(folder));
    }

    void keepTwiceMakesTwoPairs() {
        const auto first = recovery::keep(sampleDrawing(1), QStringLiteral("/x/first.cur"));
        const auto second = recovery::keep(sampleDrawing(2), QString());
        QVERIFY2(first.ok(), first.message().c_str());
        QVERIFY2(second.ok(), second.message().c_str());
        QCOMPARE(first.value(), inFolder(QStringLiteral("unsaved-1.cur")));
        QCOMPARE(second.value(), inFolder(QStringLiteral("unsaved-2.cur")));
        // Nothing half-written or temporary is left beside them.
        QCOMPARE(filesInFolder(), (QStringList{"unsaved-1.cur", "unsaved-1.path", "unsaved-2.cur",
                                               "unsaved-2.path"}));
        QCOMPARE(contents(first.value()), cursorBytes(sampleDrawing(1)));
        QCOMPARE(contents(inFolder(QStringLiteral("unsaved-1.path"))), QByteArray("/x/first.cur"));
        // A drawing without a file still gets a .path file, an empty one. contents() would give
        // the same for a missing file, so it is the list above that proves the file is there.
        QCOMPARE(contents(inFolder(QStringLiteral("unsaved-2.path"))), QByteArray());
        // The folder is the user's alone.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(folder_).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0700u);

        // Both pairs are free for newest() although first and second are still in scope, so keep()
        // doesn't hold on to a claim the way keepIn() does. The higher number wins.
        const recovery::Found found = recovery::newest();
        QVERIFY(found.drawing);
        QCOMPARE(found.drawing->keptPath, second.value());
        QVERIFY(found.drawing->document == sampleDrawing(2));
        QVERIFY(found.notice.isEmpty());
    }

    void restoreGivesBackWhatWasKept_data() {
        QTest::addColumn<int>("seed");
        QTest::addColumn<QString>("filePath");
        // The seeds put the hotspot at (31, 0), (26, 5), (0, 31) and (14, 17), so a swap of column
        // and row can't go unnoticed. The last name shows that the whole .path file is the name,
        // not just its first line.
        QTest::newRow("no file, hotspot top right") << 0 << "";
        QTest::newRow("Cyrillic and spaces") << 5 << "/home/пользователь/мои курсоры/стрелка.cur";
        QTest::newRow("hotspot bottom left") << 31 << "/a.cur";
        QTest::newRow("line break in the name") << 17 << "/tmp/two\nlines.cur";
    }

    void restoreGivesBackWhatWasKept() {
        QFETCH(int, seed);
        QFETCH(QString, filePath);
        const Document drawing = sampleDrawing(seed);
        const auto kept = recovery::keep(drawing, filePath);
        QVERIFY2(kept.ok(), kept.message().c_str());
        QCOMPARE(contents(kept.value()).size(), 326);

        const recovery::Found found = recovery::newest();
        QVERIFY(found.drawing);
        QVERIFY(found.drawing->document == drawing);
        QCOMPARE(found.drawing->filePath, filePath);
        QCOMPARE(found.drawing->keptPath, kept.value());
    }

    void newestWithNothingKept() {
        const recovery::Found found = recovery::newest();  // the folder does not even exist
        QVERIFY(!found.drawing);
        QVERIFY(found.notice.isEmpty());
        QVERIFY(!QFileInfo::exists(folder_));
    }

    // Pair 1 is good, pair 2 damaged: 2 is set aside with a notice, 1 comes back.
    void damagedPairIsSetAside_data() {
        // Each half of pair 2 is described by an Entry and the bytes for it, left empty where the
        // Entry makes no use of them. In each row just one half is wrong, so the other can't be
        // what makes the pair damaged.
        QTest::addColumn<Entry>("cursor");
        QTest::addColumn<QByteArray>("cursorBytes");
        QTest::addColumn<Entry>("path");
        QTest::addColumn<QByteArray>("pathBytes");

        const QByteArray good = cursorBytes(sampleDrawing(3));
        QTest::newRow("cursor is text")
            << Entry::Bytes << QByteArray("not a cursor\n") << Entry::Bytes << QByteArray("/a.cur");
        QTest::newRow("cursor one byte short")
            << Entry::Bytes << good.left(325) << Entry::Bytes << QByteArray("/a.cur");
        QTest::newRow("cursor one byte long")
            << Entry::Bytes << good + 'x' << Entry::Bytes << QByteArray("/a.cur");
        QTest::newRow("cursor empty")
            << Entry::Bytes << QByteArray() << Entry::Bytes << QByteArray("/a.cur");
        QTest::newRow("cursor is a FIFO")
            << Entry::Fifo << QByteArray() << Entry::Bytes << QByteArray("/a.cur");
        QTest::newRow("cursor is a folder")
            << Entry::Folder << QByteArray() << Entry::Bytes << QByteArray("/a.cur");
        QTest::newRow("path missing") << Entry::Bytes << good << Entry::Missing << QByteArray();
        QTest::newRow("path is a folder") << Entry::Bytes << good << Entry::Folder << QByteArray();
        QTest::newRow("path is a FIFO") << Entry::Bytes << good << Entry::Fifo << QByteArray();
        // The length has to be given: without it the array would end at the NUL byte and hold
        // "/a", an ordinary path, instead of all 8 bytes.
        QTest::newRow("path holds a NUL byte")
            << Entry::Bytes << good << Entry::Bytes << QByteArray("/a\0b.cur", 8);
        QTest::newRow("path too long")
            << Entry::Bytes << good << Entry::Bytes << QByteArray(5000, 'a');
    }

    void damagedPairIsSetAside() {
        QFETCH(Entry, cursor);
        QFETCH(QByteArray, cursorBytes);
        QFETCH(Entry, path);
        QFETCH(QByteArray, pathBytes);
        // This keep creates the folder, which make() needs, and takes number 1. Pair 2 is then
        // laid out by hand with the higher number, so newest() comes to the damaged pair before
        // the good one.
        const auto good = recovery::keep(sampleDrawing(1), QStringLiteral("/good.cur"));
        QVERIFY2(good.ok(), good.message().c_str());
        make(inFolder(QStringLiteral("unsaved-2.cur")), cursor, cursorBytes);
        make(inFolder(QStringLiteral("unsaved-2.path")), path, pathBytes);

        const recovery::Found found = recovery::newest();
        QVERIFY(found.drawing);
        QCOMPARE(found.drawing->keptPath, good.value());
        QVERIFY(found.drawing->document == sampleDrawing(1));
        QVERIFY2(
            found.notice.startsWith(QStringLiteral("Сохранённый при выходе рисунок повреждён")),
            qPrintable(found.notice));
        QVERIFY2(found.notice.contains(inFolder(QStringLiteral("unsaved-2.cur.damaged"))),
                 qPrintable(found.notice));
        QStringList expected{"unsaved-1.cur", "unsaved-1.path", "unsaved-2.cur.damaged"};
        if (path != Entry::Missing) expected << QStringLiteral("unsaved-2.path.damaged");
        QCOMPARE(filesInFolder(), expected);

        // Reported once: the next look finds only the good pair.
        QVERIFY(recovery::newest().notice.isEmpty());
        // The damaged number stays taken.
        const auto next = recovery::keep(sampleDrawing(4), QString());
        QVERIFY2(next.ok(), next.message().c_str());
        // The largest number present is 2, in the .damaged names, so the next is 3. If 2 were used
        // again, setting that pair aside later would run into the names already there.
        QCOMPARE(next.value(), inFolder(QStringLiteral("unsaved-3.cur")));
    }

    void onlyDamagedPairs() {
        // Nothing has been kept here, so the test makes the folder itself. Pair 1 fails by its
        // cursor, since an empty .path is valid; pair 2 lacks its .path as well as a real cursor.
        QVERIFY(QDir().mkpath(folder_));
        write(inFolder(QStringLiteral("unsaved-1.cur")), QByteArray("x"));
        write(inFolder(QStringLiteral("unsaved-1.path")), QByteArray());
        write(inFolder(QStringLiteral("unsaved-2.cur")), QByteArray("y"));
        const recovery::Found found = recovery::newest();
        QVERIFY(!found.drawing);
        QVERIFY2(found.notice.startsWith(
                     QStringLiteral("Повреждено сохранённых при выходе рисунков: 2. ")),
                 qPrintable(found.notice));
        // The first met is the newest.
        QVERIFY2(found.notice.contains(QStringLiteral("unsaved-2.cur»")), qPrintable(found.notice));
        QCOMPARE(filesInFolder(), (QStringList{"unsaved-1.cur.damaged", "unsaved-1.path.damaged",
                                               "unsaved-2.cur.damaged"}));
    }

    // However many are damaged, one notice counts them, and the good one still comes back.
    void manyDamagedPairsGiveOneNotice() {
        // The good pair has number 1 and the damaged ones have 2 to 501, 500 in all, so newest()
        // has to get through every one of them before it reaches the good drawing in the same
        // call. Each is a lone .cur file, hence 500 .damaged files in the end.
        const auto good = recovery::keep(sampleDrawing(1), QStringLiteral("/good.cur"));
        QVERIFY2(good.ok(), good.message().c_str());
        for (int number = 2; number <= 501; ++number)
            write(inFolder(QStringLiteral("unsaved-%1.cur").arg(number)), QByteArray("damaged"));
        const recovery::Found found = recovery::newest();
        QVERIFY(found.drawing);
        QCOMPARE(found.drawing->keptPath, good.value());
        QVERIFY2(found.notice.startsWith(
                     QStringLiteral("Повреждено сохранённых при выходе рисунков: 500. ")),
                 qPrintable(found.notice));
        QVERIFY2(found.notice.contains(folder_), qPrintable(found.notice));
        QCOMPARE(filesInFolder().filter(QStringLiteral(".damaged")).size(), 500);
    }

    // N is one more than the largest N of any unsaved-N.* present; the files there stay.
    void numberFollowsTheLargestPresent_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("kept");
        QTest::newRow("empty folder") << QStringList() << "unsaved-1.cur";
        QTest::newRow("a pair") << QStringList{"unsaved-1.cur", "unsaved-1.path"}
                                << "unsaved-2.cur";
        QTest::newRow("a gap below")
            << QStringList{"unsaved-4.cur", "unsaved-4.path"} << "unsaved-5.cur";
        QTest::newRow("a lone .path") << QStringList{"unsaved-7.path"} << "unsaved-8.cur";
        QTest::newRow("a damaged pair") << QStringList{"unsaved-9.cur.damaged"} << "unsaved-10.cur";
        QTest::newRow("other names") << QStringList{"unsaved-01.cur", "unsaved-x.cur", "unsaved-5",
                                                    "notes-8.cur", ".unsaved-12.cur"}
                                     << "unsaved-1.cur";
        // Numbers compare as numbers. As text "9" sorts after "10", and one more than 9 would be
        // 10, which is present.
        QTest::newRow("numbers grow past nine")
            << QStringList{"unsaved-9.cur", "unsaved-10.cur"} << "unsaved-11.cur";
        // Stray names a user or another program left: the count never runs out.
        QTest::newRow("a stray name at the largest number")
            << QStringList{"unsaved-1000000000000000000.cur.damaged"} << "unsaved-1.cur";
        // One more than the largest isn't used here; the lowest number with no file of its own is.
        // 1 has a pair and 3 a lone .path, so the result is 2, not 4.
        QTest::newRow("the largest number beside small ones")
            << QStringList{"unsaved-1.cur", "unsaved-1.path", "unsaved-3.path",
                           "unsaved-1000000000000000000.cur"}
            << "unsaved-2.cur";
        QTest::newRow("a number past 64 bits is no kept name")
            << QStringList{"unsaved-99999999999999999999.cur", "unsaved-4.cur"} << "unsaved-5.cur";
    }

    void numberFollowsTheLargestPresent() {
        QFETCH(QStringList, present);
        QFETCH(QString, kept);
        QVERIFY(QDir().mkpath(folder_));
        // Each file holds its own name as content, so the loop at the end notices a file that was
        // overwritten, swapped or renamed as well as one that was deleted.
        for (const QString& name : present) write(inFolder(name), name.toUtf8());
        const auto result = recovery::keep(sampleDrawing(6), QString());
        QVERIFY2(result.ok(), result.message().c_str());
        QCOMPARE(result.value(), inFolder(kept));
        for (const QString& name : present) QCOMPARE(contents(inFolder(name)), name.toUtf8());
    }

    void discardRemovesThePair() {
        const auto first = recovery::keep(sampleDrawing(1), QStringLiteral("/a.cur"));
        const auto second = recovery::keep(sampleDrawing(2), QStringLiteral("/b.cur"));
        QVERIFY(first.ok() && second.ok());
        QVERIFY(recovery::discard(second.value()).ok());
        QCOMPARE(filesInFolder(), (QStringList{"unsaved-1.cur", "unsaved-1.path"}));
        QCOMPARE(recovery::newest().drawing->keptPath, first.value());
        // Already gone is no failure.
        QVERIFY(recovery::discard(second.value()).ok());
        // Nothing but a kept drawing is deleted.
        const QString other = inFolder(QStringLiteral("notes.cur"));
        write(other, "mine");
        QVERIFY(!recovery::discard(other).ok());
        QVERIFY(QFileInfo::exists(other));
    }

    // A claim keeps a drawing from every other editor: the next newest is the next unclaimed
    // one, claimed is not damaged, and a claim let go makes the drawing free again.
    void claimedDrawingsAreSkipped() {
        QVERIFY(recovery::keep(sampleDrawing(1), QString()).ok());
        QVERIFY(recovery::keep(sampleDrawing(2), QString()).ok());
        // A claim lives inside Found::drawing, so the results must stay in named variables. As a
        // temporary the first would be destroyed at the end of its statement, and the second call
        // would find drawing 2 again.
        recovery::Found first = recovery::newest();
        const recovery::Found second = recovery::newest();
        const recovery::Found third = recovery::newest();
        QVERIFY(first.drawing && second.drawing);
        QVERIFY(first.drawing->claim.held());
        QVERIFY(first.drawing->document == sampleDrawing(2));
        QVERIFY(second.drawing->document == sampleDrawing(1));
        QVERIFY(!third.drawing);
        QVERIFY(third.notice.isEmpty());
        QCOMPARE(filesInFolder().size(), 4);
        first.drawing.reset();
        const recovery::Found again = recovery::newest();
        QVERIFY(again.drawing && again.drawing->document == sampleDrawing(2));
    }

    // A drawing kept is claimed from the moment it has its name.
    void keptDrawingIsClaimed() {
        // keepIn() hands the claim to the caller, so newest() passes over the drawing until the
        // claim is replaced by an empty one.
        recovery::Keeping kept = recovery::keepIn(folder_, sampleDrawing(3), QString());
        QVERIFY(kept.ok());
        QVERIFY(kept.claim.held());
        QVERIFY(!recovery::newest().drawing);
        kept.claim = recovery::Claim();
        const recovery::Found found = recovery::newest();
        QVERIFY(found.drawing);
        QCOMPARE(found.drawing->keptPath, kept.keptPath);
    }

    // What went to the default folder while the state folder failed comes back too, after
    // what the state folder holds.
    void defaultFolderIsLookedInToo() {
        const QString fallback = recovery::defaultStateFolder();
        QCOMPARE(fallback, scratch_.filePath(QStringLiteral("home/.local/state/curedit")));
        // The Keeping is a temporary here, so its claim ends with the statement and newest() can
        // find the drawing. Each folder numbers its own pairs, so both drawings are called
        // unsaved-1.cur.
        QVERIFY(recovery::keepIn(fallback, sampleDrawing(4), QStringLiteral("/d.cur")).ok());
        QVERIFY(recovery::keep(sampleDrawing(5), QString()).ok());
        const recovery::Found fromState = recovery::newest();
        QVERIFY(fromState.drawing && fromState.drawing->document == sampleDrawing(5));
        const recovery::Found fromDefault = recovery::newest();
        QVERIFY(fromDefault.drawing && fromDefault.drawing->document == sampleDrawing(4));
        QCOMPARE(fromDefault.drawing->keptPath, fallback + QStringLiteral("/unsaved-1.cur"));
        QCOMPARE(fromDefault.drawing->filePath, QStringLiteral("/d.cur"));
    }

    // A keep that failed says where and why, and claims nothing.
    void failedKeepNamesTheFolderAndTheReason() {
        write(scratch_.filePath(QStringLiteral("state")), "a file");
        const recovery::Keeping kept = recovery::keepIn(folder_, sampleDrawing(1), QString());
        QVERIFY(!kept.ok());
        QVERIFY(!kept.claim.held());
        QCOMPARE(kept.folder, folder_);
        QVERIFY(!kept.reason.isEmpty());
        QCOMPARE(
            kept.failure(),
            QStringLiteral("Не удалось сохранить рисунок в «%1»: %2").arg(folder_, kept.reason));
    }

    void unwritableFolderGivesTheReason_data() {
        QTest::addColumn<QString>("fileAt");  // a regular file where a folder should be
        QTest::newRow("state folder is a file") << "state/curedit";
        QTest::newRow("a folder above it is a file") << "state";
    }

    void unwritableFolderGivesTheReason() {
        QFETCH(QString, fileAt);
        if (fileAt.contains(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(scratch_.filePath(QStringLiteral("state"))));
        write(scratch_.filePath(fileAt), "a file");
        const auto kept = recovery::keep(sampleDrawing(1), QString());
        QVERIFY(!kept.ok());
        QVERIFY2(QString::fromStdString(kept.message()).contains(folder_), kept.message().c_str());
        QCOMPARE(contents(scratch_.filePath(fileAt)), QByteArray("a file"));
    }

    void readOnlyFolderGivesTheReason() {
        if (::geteuid() == 0) QSKIP("permission bits do not stop root");
        QVERIFY(QDir().mkpath(folder_));
        QVERIFY(QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner));
        const auto kept = recovery::keep(sampleDrawing(1), QString());
        // Write permission comes back before the first check, because a failed check returns at
        // once and would leave a read-only folder for later cleaning up.
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!kept.ok());
        QVERIFY2(QString::fromStdString(kept.message()).contains(QStringLiteral("доступ запрещён")),
                 kept.message().c_str());
        QVERIFY(filesInFolder().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
