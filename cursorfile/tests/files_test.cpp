/*
 * Runs the file operations declared in files.h against real entries in temporary folders and
 * checks both what they report and what they leave on disk. A test builds files, links or FIFOs,
 * makes its call, then compares a result, a kind or a snapshot taken before and after. Two result
 * conventions meet here: a Status such as that of writeFileAtomically is true on success, while a
 * FileError such as that of makeFolders is true on failure, so EXPECT_FALSE around the latter
 * means the call worked. Checks that depend on denied permissions go through runUnprivileged and
 * bring their verdict back as a string. The table tests built on Entries share one folder per
 * suite, so a test that adds to that folder has to remove its additions again.
 */
#include "cursorfile/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cursorfile/tests/testsupport.h"

namespace curedit {

// A failure shown by its reason rather than its bytes.
void PrintTo(const FileError& error, std::ostream* out) {
    *out << (error ? error.reason(FileAction::Open).shown() : std::string("no failure"));
}

namespace {

using testing::readBytes;
using testing::runUnprivileged;
using testing::snapshot;
using testing::TempDir;
using testing::writeBytes;
namespace fs = std::filesystem;

// Turns a file's bytes into a string, so that a failed comparison prints readable text instead of
// a list of numbers.
std::string text(const fs::path& path) {
    const auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// The end of a batch, flushing its files several at a time: whatever order the flushes end
// in, the failure named is the first file of the list that could not be flushed; a folder
// that cannot be flushed is named once every file was, and one named through a link is
// flushed.
TEST(SyncBatch, NamesTheFirstFileThatFailedInTheListsOrder) {
    TempDir dir;
    std::vector<fs::path> files;
    for (int i = 0; i < 64; ++i) {
        files.push_back(dir / std::string("f").append(std::to_string(i)));
        writeBytes(files.back(), {'x'});
    }
    // The folder is then given to the batch twice, under its own name and through this link, and
    // both must be flushed without an error.
    fs::create_directory_symlink(dir.path(), dir / "folder link");
    EXPECT_TRUE(syncBatch(files, {dir.path(), dir / "folder link"}));
    // A link, which a batch's list never holds (it names what links lead to), and a missing
    // file, both late in the list, after an earlier missing one.
    fs::create_symlink("f0", dir / "link");
    files[50] = dir / "link";
    // Entries 23, 50 and 60 are now all bad. If the flush that happened to end first decided the
    // name, 50 or 60 could be reported, but the expected message holds the path of 23.
    files[60] = dir / "gone";
    files[23] = dir / "missing";
    // The order in which concurrent flushes end can change from run to run, so one pass could name
    // the right file by luck. The folder in the call is missing too, and must not be named while a
    // file has failed.
    for (int round = 0; round < 20; ++round)
        EXPECT_EQ(
            syncBatch(files, {dir / "no folder"}).message(),
            "Не удалось сохранить файл «" + (dir / "missing").string() + "»: нет такого каталога");
    // With the three good names back in the list, no file fails any more and the missing folder
    // becomes the failure to report, even though the folder before it in the list is fine.
    files[23] = dir / "f23";
    files[50] = dir / "f50";
    files[60] = dir / "f60";
    EXPECT_EQ(
        syncBatch(files, {dir.path(), dir / "no folder"}).message(),
        "Не удалось сохранить файл «" + (dir / "no folder").string() + "»: нет такого каталога");
}

// Inside a theme a link is an entry of its own: it is replaced, and what it pointed at stays.
TEST(WriteNeverFollowing, ReplacesTheLinkAndLeavesItsTargetAlone) {
    TempDir dir;
    fs::create_directory(dir / "outside");
    writeBytes(dir / "outside" / "file", {'o', 'l', 'd'});
    fs::create_directory(dir / "theme");
    // A relative link is resolved from the folder that holds it, so this one leads from theme to
    // the file in outside. The next one leads to a name that does not exist there.
    fs::create_symlink("../outside/file", dir / "theme" / "xterm");
    fs::create_symlink("../outside/missing", dir / "theme" / "dangling");

    ASSERT_TRUE(writeFileAtomically(dir / "theme" / "xterm", "new", systemFileOps(), Links::Never));
    ASSERT_TRUE(
        writeFileAtomically(dir / "theme" / "dangling", "new", systemFileOps(), Links::Never));

    // Had the write gone through the links, this text would be "new" and the missing target would
    // have been created.
    EXPECT_EQ(text(dir / "outside" / "file"), "old");
    EXPECT_FALSE(fs::exists(dir / "outside" / "missing"));
    for (const char* name : {"xterm", "dangling"}) {
        // symlink_status looks at the entry itself. A plain is_regular_file on the path would
        // follow a link, and so could not tell a surviving link to a file from the new file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "theme" / name))) << name;
        EXPECT_EQ(text(dir / "theme" / name), "new") << name;
    }
}

// A folder and a FIFO are refused with a reason of their own. The snapshots on either side of the
// calls show that a refusal neither changes the entry nor leaves a temporary behind.
TEST(WriteNeverFollowing, RefusesAFolderAndASpecialFile) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    ::mkfifo((dir / "fifo").c_str(), 0600);
    const auto before = snapshot(dir.path());
    for (const auto& [name, reason] :
         {std::pair{"folder", "это каталог"}, std::pair{"fifo", "это не обычный файл"}}) {
        const Status status = writeFileAtomically(dir / name, "x", systemFileOps(), Links::Never);
        EXPECT_EQ(status.message(),
                  "Не удалось сохранить файл «" + (dir / name).string() + "»: " + reason);
    }
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST(ReadFileBytes, NeverFollowingRefusesALinkFollowingReadsThrough) {
    TempDir dir;
    writeBytes(dir / "file", {'a', 'b'});
    fs::create_symlink("file", dir / "link");
    const auto followed = readFileBytes(dir / "link", 10);
    ASSERT_TRUE(followed.ok()) << followed.message();
    EXPECT_EQ(followed.value(), (std::vector<std::uint8_t>{'a', 'b'}));
    // The same link that was just read through is refused under Links::Never, and the reason
    // describes the link itself, not the regular file behind it.
    EXPECT_EQ(readFileBytes(dir / "link", 10, Links::Never).message(),
              "Не удалось открыть файл «" + (dir / "link").string() + "»: это не обычный файл");
    // The second argument is the largest size accepted: the file holds 2 bytes and the limit is 1,
    // so nothing is returned and the message gives the real size. The limit of 10 above lets the
    // same 2 bytes through.
    EXPECT_EQ(
        readFileBytes(dir / "file", 1).message(),
        "Не удалось открыть файл «" + (dir / "file").string() + "»: файл слишком велик (2 байт)");
}

// A temporary of the editor held by a live writer, as Temporary holds its own.
struct Held {
    explicit Held(const fs::path& path) {
        writeBytes(path, {'h'});
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // A flock belongs to the open file description, not to the process. Code under test that
        // opens this path again gets a description of its own and is refused the lock, although it
        // runs in the same process. LOCK_NB makes a failure show up in locked instead of as a
        // wait.
        locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    // Closes the one descriptor of the locked description, which releases the lock. The file
    // itself is left in place.
    ~Held() { ::close(fd); }
    int fd = -1;
    bool locked = false;
};

TEST(Leftovers, TheNextWriteRemovesTheEditorsUnlockedTemporariesOnly) {
    TempDir dir;
    // A killed writer's file and a killed install's folder, with what it held.
    writeBytes(dir / ".curedit-4242-77-0.tmp", std::vector<std::uint8_t>(57000, 'x'));
    // A folder with content, so removing it takes more than a single rmdir: what is inside has to
    // go first.
    fs::create_directories(dir / ".curedit-4242-78-1.tmp" / "cursors");
    writeBytes(dir / ".curedit-4242-78-1.tmp" / "cursors" / "xterm", {'x'});
    fs::create_directory(dir / "outside");
    writeBytes(dir / "outside" / "keep", {'k'});
    fs::create_symlink("outside/keep", dir / ".curedit-4242-78-1.tmp" / "cursors" / "link");
    // Names that are not the editor's temporaries, and one a writer holds.
    for (const char* other : {".curedit-notes", "a.tmp", ".curedit-.tmp", "curedit-1.tmp"})
        writeBytes(dir / other, {'o'});
    // The name has the form of a temporary, but the entry is a link, neither a file nor a folder.
    // It is expected to survive, as the set of names below shows.
    fs::create_symlink("outside", dir / ".curedit-4242-79-2.tmp");
    // The staging link of an older build goes; a file of that name is not a link of ours.
    fs::create_symlink("xterm", dir / ".curedit-link-text");
    writeBytes(dir / ".curedit-link-notes", {'o'});
    // Same form of name as the abandoned files, but locked. The lock is what marks it as still in
    // use, so it must be in the folder after the write.
    const Held held(dir / ".curedit-4242-80-3.tmp");
    ASSERT_TRUE(held.locked);

    // No separate cleanup call is made: an ordinary write into the folder is what sweeps it.
    ASSERT_TRUE(writeFileAtomically(dir / "saved", "bytes").ok());

    std::set<std::string> names;
    for (const auto& [name, kind] : snapshot(dir.path())) names.insert(name);
    // Of the names set up above, the 57000-byte file, the folder with all it held and the staging
    // link are gone. The snapshot lists nested entries by their relative path, hence
    // "outside/keep", and does not descend through the surviving link to outside.
    EXPECT_EQ(names, (std::set<std::string>{".curedit-.tmp", ".curedit-4242-79-2.tmp",
                                            ".curedit-4242-80-3.tmp", ".curedit-link-notes",
                                            ".curedit-notes", "a.tmp", "curedit-1.tmp", "outside",
                                            "outside/keep", "saved"}));
    EXPECT_EQ(text(dir / "outside" / "keep"), "k");
}

TEST(Temporary, AFileIsGoneUnlessPlacedAndLinkNewNeverReplaces) {
    TempDir dir;
    writeBytes(dir / "taken", {'t'});
    {
        // The inner block ends the object's life before the checks below, because its own name in
        // the folder goes away with it.
        Temporary file(dir.path(), Temporary::Kind::File);
        ASSERT_FALSE(file.error());
        EXPECT_TRUE(isTemporaryName(file.path().filename().string()));
        // Fills the temporary with the 3 bytes of "new". This comes before the links are made, so
        // the names first and second stand for complete content.
        ASSERT_FALSE(file.finish(reinterpret_cast<const std::uint8_t*>("new"), 3, systemFileOps()));
        // A name already in use gives an error whose taken() is true, and the object stays usable:
        // the same temporary is then linked under two free names.
        EXPECT_TRUE(file.linkNew(dir / "taken").taken());
        EXPECT_FALSE(file.linkNew(dir / "first"));
        EXPECT_FALSE(file.linkNew(dir / "second"));
        // The rename variant also refuses a name in use, so the temporary still has its own name
        // when the block ends.
        EXPECT_TRUE(file.renameNew(dir / "taken").taken());
    }
    EXPECT_EQ(text(dir / "taken"), "t");
    EXPECT_EQ(text(dir / "first"), "new");
    EXPECT_EQ(text(dir / "second"), "new");
    // The three entries are taken, first and second. A fourth would be the temporary's own name.
    EXPECT_EQ(snapshot(dir.path()).size(), 3u) << "the temporary name stayed";
}

TEST(MakeFolders, MakesTheMissingOnesAndNamesWhereItStopped) {
    TempDir dir;
    fs::path failed;
    std::vector<fs::path> made;
    ASSERT_FALSE(makeFolders(dir / "a" / "b" / "c", 0700, failed, &made));
    // The list holds the folders this call created, outermost first. A caller that wants to undo
    // them can therefore walk it backwards.
    EXPECT_EQ(made, (std::vector<fs::path>{dir / "a", dir / "a" / "b", dir / "a" / "b" / "c"}));
    EXPECT_EQ(fs::status(dir / "a" / "b").permissions() & fs::perms::all, fs::perms::owner_all);
    // Emptied first, so that an empty list after the next call means that nothing was created when
    // every folder already existed.
    made.clear();
    ASSERT_FALSE(makeFolders(dir / "a" / "b", 0700, failed, &made));
    EXPECT_TRUE(made.empty());

    writeBytes(dir / "file", {'f'});
    // The walk stops at the regular file in the middle of the path, and failed gets that file and
    // not the full path that was asked for. The list of made folders is optional and left out
    // here.
    EXPECT_EQ(makeFolders(dir / "file" / "x", 0700, failed), FileError::fromErrno(ENOTDIR));
    EXPECT_EQ(failed, dir / "file");
}

// ---- Entries ------------------------------------------------------------------------------

// One folder of every kind of entry, shared by the tables below: made once, never changed.
class Entries : public ::testing::Test {
  protected:
    // GoogleTest calls this once for each suite that inherits it, so Entries, EntryKinds,
    // SameFiles and LockStates each get a fresh folder. They can share the one static pointer
    // because suites run one after another and the teardown clears it.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const TempDir& d = *dir_;
        writeBytes(d / "file", {'f'});
        writeBytes(d / "other", {'f'});  // the same bytes, another file
        fs::create_hard_link(d / "file", d / "hard link");
        fs::create_directory(d / "folder");
        fs::create_symlink("file", d / "link");
        fs::create_symlink("link", d / "link to link");
        fs::create_symlink("folder", d / "folder link");
        fs::create_symlink("missing", d / "dangling");
        // The two links point at each other, so following either never reaches a file and the
        // system ends with ELOOP. Looked at without following, each is an ordinary link.
        fs::create_symlink("loop b", d / "loop a");
        fs::create_symlink("loop a", d / "loop b");
        ::mkfifo((d / "fifo").c_str(), 0600);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static fs::path at(const std::string& name) { return dir_->path() / name; }
    static TempDir* dir_;
};
TempDir* Entries::dir_ = nullptr;

struct KindCase {
    const char* name;
    const char* path;  // inside the shared folder
    Links links;
    EntryKind kind;
    int why;  // the reason given with it; 0 for none
};

// Entries already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class EntryKinds : public Entries, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EntryKinds, NamesWhatIsThere) {
    const KindCase& row = GetParam();
    FileError why = FileError::fromErrno(EBADF);  // a stale reason is not kept
    EXPECT_EQ(entryKind(at(row.path), row.links, &why), row.kind);
    // For rows with why 0 the expected value is fromErrno(0), so a successful look must reset the
    // stale EBADF and not merely leave the reason alone.
    EXPECT_EQ(why, FileError::fromErrno(row.why));
}

// A missing parent folder counts as Missing, with ENOENT, while a regular file in the middle of
// the path counts as Unreachable, with ENOTDIR. A caller may treat the first as a free name but
// not the second. With Follow, "link/x" ends the same way as "file/x", because link leads to file.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryKinds,
    ::testing::Values(
        KindCase{"file", "file", Links::Never, EntryKind::File, 0},
        KindCase{"folder", "folder", Links::Never, EntryKind::Folder, 0},
        KindCase{"fifo", "fifo", Links::Never, EntryKind::Special, 0},
        KindCase{"link_itself", "link", Links::Never, EntryKind::Link, 0},
        KindCase{"link_followed", "link to link", Links::Follow, EntryKind::File, 0},
        KindCase{"folder_link_followed", "folder link", Links::Follow, EntryKind::Folder, 0},
        KindCase{"dangling_link_itself", "dangling", Links::Never, EntryKind::Link, 0},
        KindCase{"dangling_link_followed", "dangling", Links::Follow, EntryKind::Missing, ENOENT},
        KindCase{"loop_itself", "loop a", Links::Never, EntryKind::Link, 0},
        KindCase{"loop_followed", "loop a", Links::Follow, EntryKind::Loop, ELOOP},
        KindCase{"missing", "nothing", Links::Never, EntryKind::Missing, ENOENT},
        KindCase{"under_a_missing_folder", "nothing/x", Links::Never, EntryKind::Missing, ENOENT},
        KindCase{"under_a_file", "file/x", Links::Never, EntryKind::Unreachable, ENOTDIR},
        KindCase{"under_a_file_followed", "link/x", Links::Follow, EntryKind::Unreachable,
                 ENOTDIR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClosedFolders, HideTheKindOfWhatIsInside) {
    // Root passes permission checks, so under root the closed folder would hide nothing. The kind
    // and the reason come back as one string, with "other" for a reason that is not EACCES.
    const auto kind = runUnprivileged([] {
        TempDir closed;
        writeBytes(closed / "inside", {'i'});
        // Without search permission on the folder even looking up a name inside it fails. The
        // entry exists, so the answer must be Unreachable and not Missing.
        fs::permissions(closed.path(), fs::perms::none);
        FileError why;
        const EntryKind seen = entryKind(closed / "inside", Links::Never, &why);
        return std::to_string(static_cast<int>(seen)) +
               (why == FileError::fromErrno(EACCES) ? " EACCES" : " other");
    });
    ASSERT_TRUE(kind);
    EXPECT_EQ(*kind, std::to_string(static_cast<int>(EntryKind::Unreachable)) + " EACCES");
}

struct SameCase {
    const char* name;
    const char* a;
    const char* b;
    bool same;
};

class SameFiles : public Entries, public ::testing::WithParamInterface<SameCase> {};

TEST_P(SameFiles, ComparesWhatTheLinksLeadTo) {
    const SameCase& row = GetParam();
    EXPECT_EQ(sameFile(at(row.a), at(row.b)), row.same);
    // Asked in both orders, since the answer must not depend on which path comes first.
    EXPECT_EQ(sameFile(at(row.b), at(row.a)), row.same);
    const std::optional<FileId> a = fileId(at(row.a));
    const std::optional<FileId> b = fileId(at(row.b));
    // An absent id must not count as a match. For "nothing" compared with itself both optionals
    // are empty, and comparing them directly would give true where the row expects false.
    EXPECT_EQ(a && b && *a == *b, row.same);
}

// Identity is decided by the file reached, not by spelling or content: "folder/../file" is file
// itself, while "other" holds the same byte and is still a different file. A path that reaches
// nothing is not the same even as itself, as the missing and loop rows show.
INSTANTIATE_TEST_SUITE_P(
    Table, SameFiles,
    ::testing::Values(SameCase{"itself", "file", "file", true},
                      SameCase{"through_a_link", "file", "link", true},
                      SameCase{"through_a_chain_of_links", "link to link", "file", true},
                      SameCase{"hard_link", "hard link", "link", true},
                      SameCase{"spelled_otherwise", "folder/../file", "file", true},
                      SameCase{"folder_and_its_link", "folder link", "folder", true},
                      SameCase{"equal_bytes_other_file", "file", "other", false},
                      SameCase{"missing_and_missing", "nothing", "nothing", false},
                      SameCase{"dangling_and_its_target", "dangling", "missing", false},
                      SameCase{"loop", "loop a", "loop a", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a regular file with a permission to run it, through links; never a folder or a FIFO.
TEST_F(Entries, ExecutableFilesAreRegularFilesThatMayRun) {
    const fs::path program = at("program");
    writeBytes(program, {'#', '!'});
    fs::permissions(program, fs::perms::owner_all);
    fs::create_symlink("program", at("program link"));
    EXPECT_TRUE(isExecutableFile(program));
    EXPECT_TRUE(isExecutableFile(at("program link")));
    // The same file loses its execute bit and nothing else, so the change of answer comes from the
    // permission alone.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(isExecutableFile(program));
    for (const char* name : {"folder", "folder link", "fifo", "dangling", "loop a", "missing"})
        EXPECT_FALSE(isExecutableFile(at(name))) << name;
    EXPECT_FALSE(isExecutableFile(""));
    // The folder is shared with FolderNamesListsEveryEntryButTheDots, which expects an exact list,
    // so both additions must go. The checks above are EXPECTs, which do not leave the test early
    // and so cannot skip this.
    fs::remove(at("program link"));
    fs::remove(program);
}

TEST_F(Entries, LinkTargetIsWhatTheLinkSays) {
    // One step, as stored: the answer is "link", not the "file" at the end of the chain. An entry
    // that is not a link and an entry that does not exist both give an empty string, so the two
    // cannot be told apart by this call.
    EXPECT_EQ(linkTarget(at("link to link")), "link");
    EXPECT_EQ(linkTarget(at("dangling")), "missing");
    EXPECT_EQ(linkTarget(at("file")), "");
    EXPECT_EQ(linkTarget(at("nothing")), "");
}

TEST_F(Entries, FolderNamesListsEveryEntryButTheDots) {
    const auto names = folderNames(dir_->path());
    ASSERT_TRUE(names.ok()) << names.message();
    const std::set<std::string> listed(names->begin(), names->end());
    EXPECT_EQ(listed, (std::set<std::string>{"dangling", "fifo", "file", "folder", "folder link",
                                             "hard link", "link", "link to link", "loop a",
                                             "loop b", "other"}));
    // A set drops repeated names, so equal sizes show that no entry was listed twice. The order of
    // the listing is left open.
    EXPECT_EQ(listed.size(), names->size());
    EXPECT_TRUE(folderNames(at("folder"))->empty());
    EXPECT_EQ(folderNames(at("nothing")).message(),
              "Не удалось открыть файл «" + at("nothing").string() + "»: нет такого файла");
    EXPECT_EQ(folderNames(at("file")).message(), "Не удалось открыть файл «" + at("file").string() +
                                                     "»: часть пути не является каталогом");
}

struct WritableCase {
    const char* name;
    // Made in a fresh folder, as the unprivileged user; returns the folder to ask about.
    std::function<fs::path(const TempDir&)> make;
    // The errno expected from folderWriteError. 0 stands for a folder that can be written, and is
    // also what isWritableFolder is checked against.
    int error;
};

class WritableFolders : public ::testing::TestWithParam<WritableCase> {};

TEST_P(WritableFolders, TellsWhyNamesCannotBeMadeThere) {
    const WritableCase& row = GetParam();
    const auto seen = runUnprivileged([&row] {
        TempDir dir;
        const fs::path folder = row.make(dir);
        const FileError error = folderWriteError(folder);
        const bool writable = isWritableFolder(folder);
        // Some rows take write or search permission from the temporary folder itself. The owner's
        // bits are added back before dir is destroyed, so that its contents can be removed, and
        // after both answers were taken, so that they are not affected.
        fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
        return std::string(error == FileError::fromErrno(row.error) ? "as expected" : "other") +
               (writable == (row.error == 0) ? "" : ", isWritableFolder disagrees");
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, "as expected");
}

// Creating a name needs both write and search permission on the folder. read_only lacks the first
// and not_searchable the second, and both must give EACCES.
INSTANTIATE_TEST_SUITE_P(
    Table, WritableFolders,
    ::testing::Values(
        WritableCase{"writable", [](const TempDir& d) { return d.path(); }, 0},
        WritableCase{"through_a_link",
                     [](const TempDir& d) {
                         fs::create_directory_symlink(d.path(), d / "link");
                         return d / "link";
                     },
                     0},
        WritableCase{"missing", [](const TempDir& d) { return d / "nothing"; }, ENOENT},
        WritableCase{"a_file",
                     [](const TempDir& d) {
                         writeBytes(d / "file", {'f'});
                         return d / "file";
                     },
                     ENOTDIR},
        WritableCase{"read_only",
                     [](const TempDir& d) {
                         fs::permissions(d.path(), fs::perms::owner_read | fs::perms::owner_exec);
                         return d.path();
                     },
                     EACCES},
        WritableCase{"not_searchable",
                     [](const TempDir& d) {
                         fs::permissions(d.path(), fs::perms::owner_read | fs::perms::owner_write);
                         return d.path();
                     },
                     EACCES}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WritableFolders, AnEmptyNameIsNoFolder) { EXPECT_FALSE(isWritableFolder("")); }

// ---- Changing entries -----------------------------------------------------------------------

// A folder with a file, a link to it and a link that leads outside: what a change may touch.
struct Scene {
    Scene() {
        fs::create_directory(dir / "outside");
        writeBytes(dir / "outside" / "target", {'t'});
        writeBytes(dir / "file", {'f'});
        fs::create_directory(dir / "folder");
        writeBytes(dir / "folder" / "inside", {'i'});
        fs::create_symlink("outside/target", dir / "link");
    }
    // Nothing but this entry may differ from before, and no temporary name is left.
    void expectOnlyChanged(const std::map<std::string, std::string>& before,
                           const std::string& changed) const {
        auto now = snapshot(dir.path());
        for (const auto& [name, kind] : now)
            EXPECT_FALSE(isTemporaryName(fs::path(name).filename().string())) << name;
        // The changed entry is taken out of both maps, so the check holds whether it was added,
        // replaced, removed or left alone. Erasing a name that a map does not have does nothing,
        // which is what rows such as "nothing/x" rely on. The name is relative to the scene's
        // folder, like the keys of a snapshot.
        auto expected = before;
        expected.erase(changed);
        now.erase(changed);
        EXPECT_EQ(now, expected);
    }
    TempDir dir;
};

struct RemoveCase {
    const char* name;
    const char* path;
    const char* message;  // "" for success; %s stands for the path
    EntryKind after;
};

class RemoveEntries : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveEntries, RemovesAFileOrALinkOnly) {
    const RemoveCase& row = GetParam();
    const Scene scene;
    const fs::path path = scene.dir / row.path;
    const auto before = snapshot(scene.dir.path());
    std::string message = row.message;
    // The table is built before the temporary folder exists, so the path can be put into the
    // expected message only here.
    if (const auto at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, path.string());
    EXPECT_EQ(removeEntry(path).message(), message);
    EXPECT_EQ(entryKind(path), row.after);
    scene.expectOnlyChanged(before, row.path);
}

// An entry that is already gone counts as removed, also when its parent folder is missing. A path
// that runs through a regular file is an error instead, with the kind Unreachable. The link row
// also relies on the snapshot check, where outside/target must still be there.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoveEntries,
    ::testing::Values(RemoveCase{"file", "file", "", EntryKind::Missing},
                      RemoveCase{"link_not_its_target", "link", "", EntryKind::Missing},
                      RemoveCase{"missing", "nothing", "", EntryKind::Missing},
                      RemoveCase{"under_a_missing_folder", "nothing/x", "", EntryKind::Missing},
                      RemoveCase{"folder_refused", "folder", "Не удалось удалить «%s»: это каталог",
                                 EntryKind::Folder},
                      RemoveCase{"under_a_file", "file/x",
                                 "Не удалось удалить «%s»: часть пути не является каталогом",
                                 EntryKind::Unreachable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoveEntries, InAReadOnlyFolderSaysSoAndKeepsTheFile) {
    const auto seen = runUnprivileged([] {
        TempDir dir;
        writeBytes(dir / "file", {'f'});
        // Removing a name changes the folder and not the file, so it is the folder that loses its
        // write permission. Being the owner of the file does not help.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        const std::string message = removeEntry(dir / "file").message();
        const bool kept = entryKind(dir / "file") == EntryKind::File;
        fs::permissions(dir.path(), fs::perms::owner_all);
        // Returns the fixed word when both the message and the kept file are as expected, and
        // otherwise the message itself, so that a failure outside the callback shows what was
        // actually said.
        return message == "Не удалось удалить «" + (dir / "file").string() + "»: доступ запрещён" &&
                       kept
                   ? std::string("refused")
                   : message;
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, "refused");
}

TEST(RemoveEmptyFolder, RemovesOnlyAnEmptyOne) {
    const Scene scene;
    fs::create_directory(scene.dir / "empty");
    // Only the first of the four calls may have an effect. The others meet a folder with content,
    // a missing name and a link, and each must leave things as they are.
    removeEmptyFolder(scene.dir / "empty");
    removeEmptyFolder(scene.dir / "folder");
    removeEmptyFolder(scene.dir / "nothing");
    removeEmptyFolder(scene.dir / "link");
    EXPECT_EQ(entryKind(scene.dir / "empty"), EntryKind::Missing);
    EXPECT_EQ(text(scene.dir / "folder" / "inside"), "i");
    EXPECT_EQ(entryKind(scene.dir / "link"), EntryKind::Link);
}

TEST(RenameEntry, ReplacesWithoutFollowingAndSaysWhenTheSourceIsGone) {
    const Scene scene;
    // The link's own name is taken over by the file. Following it would have put the "f" into
    // outside/target, which is checked to hold "t" still.
    EXPECT_FALSE(renameEntry(scene.dir / "file", scene.dir / "link"));
    EXPECT_EQ(entryKind(scene.dir / "link"), EntryKind::File);
    EXPECT_EQ(text(scene.dir / "link"), "f");
    EXPECT_EQ(text(scene.dir / "outside" / "target"), "t");
    // The first rename moved file away, so its old name is now a missing source, and the error
    // says so through missing().
    EXPECT_TRUE(renameEntry(scene.dir / "file", scene.dir / "again").missing());
}

TEST(LinkEntry, AddsANameAndNeverReplaces) {
    const Scene scene;
    EXPECT_FALSE(linkEntry(scene.dir / "file", scene.dir / "second"));
    // A second name for the same file, not a copy: sameFile compares identity, and equal bytes
    // would not be enough.
    EXPECT_TRUE(sameFile(scene.dir / "file", scene.dir / "second"));
    EXPECT_TRUE(linkEntry(scene.dir / "file", scene.dir / "link").taken());
    EXPECT_EQ(entryKind(scene.dir / "link"), EntryKind::Link);
    EXPECT_TRUE(linkEntry(scene.dir / "nothing", scene.dir / "third").missing());
}

TEST(MakeLink, MakesANewLinkAndNeverReplaces) {
    const Scene scene;
    // The target is just text stored in the link, so it does not have to exist.
    EXPECT_FALSE(makeLink("outside/nothing", scene.dir / "new"));
    EXPECT_EQ(linkTarget(scene.dir / "new"), "outside/nothing");
    EXPECT_TRUE(makeLink("x", scene.dir / "file").taken());
    EXPECT_TRUE(makeLink("x", scene.dir / "link").taken());
    EXPECT_EQ(text(scene.dir / "file"), "f");
    EXPECT_EQ(linkTarget(scene.dir / "link"), "outside/target");
}

struct PlaceCase {
    const char* name;
    const char* link;
    const char* target;
    const char* message;  // "" for success; %s stands for the link's path
};

class PlaceLinks : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceLinks, LeavesTheLinkAndNothingElse) {
    const PlaceCase& row = GetParam();
    const Scene scene;
    const fs::path link = scene.dir / row.link;
    const auto before = snapshot(scene.dir.path());
    std::string message = row.message;
    if (const auto at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, link.string());
    EXPECT_EQ(placeLink(link, row.target).message(), message);
    // Refused rows have no new link to look at. For them the unchanged entry is covered by the
    // message and the comparison of snapshots.
    if (message.empty()) {
        EXPECT_EQ(entryKind(link), EntryKind::Link);
        EXPECT_EQ(linkTarget(link), row.target);
    }
    scene.expectOnlyChanged(before, row.link);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlaceLinks,
    ::testing::Values(PlaceCase{"new", "new", "outside/target", ""},
                      PlaceCase{"a_dangling_one", "new", "outside/nothing", ""},
                      PlaceCase{"over_a_file", "file", "outside/target", ""},
                      PlaceCase{"over_a_link_not_its_target", "link", "file", ""},
                      PlaceCase{"equal_link_stays", "link", "outside/target", ""},
                      PlaceCase{"over_a_folder_refused", "folder", "file",
                                "Не удалось создать ссылку «%s»: это каталог"},
                      PlaceCase{"in_a_missing_folder", "nothing/new", "file",
                                "Не удалось создать ссылку «%s»: нет такого каталога"}),
    [](const auto& info) { return std::string(info.param.name); });

// The table row for an equal link would pass just as well if the link were replaced by an
// identical one. The inode number tells the two apart, and lstat reads it from the link and not
// from its target.
TEST(PlaceLinks, AnEqualLinkIsLeftAsItIs) {
    const Scene scene;
    struct stat before {};
    ASSERT_EQ(::lstat((scene.dir / "link").c_str(), &before), 0);
    ASSERT_TRUE(placeLink(scene.dir / "link", "outside/target"));
    struct stat after {};
    ASSERT_EQ(::lstat((scene.dir / "link").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // A control: a link that says something else is a new entry.
    ASSERT_TRUE(placeLink(scene.dir / "link", "file"));
    ASSERT_EQ(::lstat((scene.dir / "link").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
}

// ---- Locks ----------------------------------------------------------------------------------

// A child process that holds a lock on path until told to let go, by ending as told.
class OtherProcess {
  public:
    enum class End { Exit, Kill };
    // Two pipes keep the processes in step: the child reports y or n through ready_ and then
    // blocks on go_. The parent reads that byte before the constructor returns, so holding() is
    // settled by then. If a pipe or the fork fails, holding() stays false.
    explicit OtherProcess(const fs::path& path) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            // Taken after the fork, so the parent has no descriptor of it. The child leaves
            // through _exit or a signal, and neither runs the destructor of lock: the release
            // comes from the system closing the process's files.
            const FileLock lock = FileLock::take(path);
            const char held = lock.held() ? 'y' : 'n';
            if (::write(ready_[1], &held, 1) != 1) ::_exit(2);
            char ignored;
            if (::read(go_[0], &ignored, 1) < 0) ::_exit(3);
            ::_exit(0);
        }
        char held = 'n';
        if (child_ > 0 && ::read(ready_[0], &held, 1) == 1) holding_ = held == 'y';
    }
    ~OtherProcess() { end(End::Kill); }
    bool holding() const { return holding_; }
    void end(End how) {
        // Makes a second call do nothing, because child_ is set to -1 below. The destructor can
        // therefore run after a test has already ended the child itself.
        if (child_ <= 0) return;
        if (how == End::Kill) ::kill(child_, SIGKILL);
        const char go = 'g';
        // If the byte that lets the child go cannot be sent, the child would stay blocked in its
        // read, so it is killed instead.
        if (how == End::Exit && ::write(go_[1], &go, 1) != 1) ::kill(child_, SIGKILL);
        // The child is waited for before the function returns, because the test takes the lock
        // right afterwards and expects to get it.
        testing::waitOrKill(child_, std::chrono::seconds(30));
        child_ = -1;
        for (int fd : {ready_[0], ready_[1], go_[0], go_[1]}) ::close(fd);
    }

  private:
    pid_t child_ = -1;
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    bool holding_ = false;
};

class LockHeldByOther : public ::testing::TestWithParam<OtherProcess::End> {};

TEST_P(LockHeldByOther, IsRefusedUntilThatProcessEnds) {
    TempDir dir;
    writeBytes(dir / "kept", {'k'});
    OtherProcess other(dir / "kept");
    ASSERT_TRUE(other.holding());
    EXPECT_EQ(FileLock::take(dir / "kept").state(), FileLock::State::HeldByOther);
    other.end(GetParam());
    // Must succeed at once after either ending, with nothing left over from the first holder that
    // has to be cleared by hand.
    const FileLock lock = FileLock::take(dir / "kept");
    EXPECT_EQ(lock.state(), FileLock::State::Held);
    EXPECT_TRUE(lock.held());
}

INSTANTIATE_TEST_SUITE_P(Ends, LockHeldByOther,
                         ::testing::Values(OtherProcess::End::Exit, OtherProcess::End::Kill),
                         [](const auto& info) {
                             return info.param == OtherProcess::End::Exit ? "exits" : "is_killed";
                         });

struct LockCase {
    const char* name;
    const char* path;  // in the shared folder of Entries
    FileLock::State state;
};

class LockStates : public Entries, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockStates, NeverWaitsNorFollows) {
    const LockCase& row = GetParam();
    EXPECT_EQ(FileLock::take(at(row.path)).state(), row.state);
}

// A name that is not there gives Gone, while an entry that is there but cannot be locked gives
// Failed. The dangling link is Failed and not Gone, which shows that the link itself was looked
// at. Opening a FIFO for reading normally waits for a writer, so an attempt that waited would hang
// at that row.
INSTANTIATE_TEST_SUITE_P(
    Table, LockStates,
    ::testing::Values(LockCase{"file", "other", FileLock::State::Held},
                      LockCase{"missing", "nothing", FileLock::State::Gone},
                      LockCase{"under_a_missing_folder", "nothing/x", FileLock::State::Gone},
                      LockCase{"fifo_opens_at_once", "fifo", FileLock::State::Failed},
                      LockCase{"folder", "folder", FileLock::State::Failed},
                      LockCase{"link", "link", FileLock::State::Failed},
                      LockCase{"dangling_link", "dangling", FileLock::State::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileLocks, OneHeldHereIsLetGoWhenItGoesAndMovesWithItsObject) {
    TempDir dir;
    writeBytes(dir / "kept", {'k'});
    FileLock first = FileLock::take(dir / "kept");
    ASSERT_TRUE(first.held());
    // Another open of the same file, as another editor would: refused.
    EXPECT_EQ(FileLock::take(dir / "kept").state(), FileLock::State::HeldByOther);
    FileLock moved = std::move(first);
    EXPECT_TRUE(moved.held());
    EXPECT_FALSE(first.held());
    // Moving must hand the lock over without a release. If the emptied object had let go of it,
    // this attempt would succeed.
    EXPECT_EQ(FileLock::take(dir / "kept").state(), FileLock::State::HeldByOther);
    // Assigning an empty lock releases the one held before, without waiting for the end of the
    // scope.
    moved = FileLock();
    EXPECT_TRUE(FileLock::take(dir / "kept").held());
}

// The same errno can be worded differently for different actions: ENOENT is a missing folder when
// saving, where the file need not exist yet, and a missing file when opening. The action is
// therefore passed both to errnoReason and to fileFailure.
TEST(FileFailure, WordsEveryAction) {
    EXPECT_EQ(fileFailure(FileAction::Save, "a", errnoReason(ENOENT, FileAction::Save)).shown(),
              "Не удалось сохранить файл «a»: нет такого каталога");
    EXPECT_EQ(fileFailure(FileAction::Open, "a", errnoReason(ENOENT, FileAction::Open)).shown(),
              "Не удалось открыть файл «a»: нет такого файла");
    EXPECT_EQ(fileFailure(FileAction::MakeFolder, "a", errnoReason(EACCES, FileAction::MakeFolder))
                  .shown(),
              "Не удалось создать папку «a»: доступ запрещён");
    EXPECT_EQ(
        fileFailure(FileAction::MakeLink, "a", errnoReason(EISDIR, FileAction::MakeLink)).shown(),
        "Не удалось создать ссылку «a»: это каталог");
    EXPECT_EQ(fileFailure(FileAction::Remove, "a", errnoReason(EROFS, FileAction::Remove)).shown(),
              "Не удалось удалить «a»: диск доступен только для чтения");
}

}  // namespace
}  // namespace curedit
