#include "cursorfile/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

using testing::readBytes;
using testing::snapshot;
using testing::TempDir;
using testing::writeBytes;
namespace fs = std::filesystem;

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
    fs::create_directory_symlink(dir.path(), dir / "folder link");
    EXPECT_TRUE(syncBatch(files, {dir.path(), dir / "folder link"}));
    // A link, which a batch's list never holds (it names what links lead to), and a missing
    // file, both late in the list, after an earlier missing one.
    fs::create_symlink("f0", dir / "link");
    files[50] = dir / "link";
    files[60] = dir / "gone";
    files[23] = dir / "missing";
    for (int round = 0; round < 20; ++round)
        EXPECT_EQ(
            syncBatch(files, {dir / "no folder"}).message(),
            "Не удалось сохранить файл «" + (dir / "missing").string() + "»: нет такого каталога");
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
    fs::create_symlink("../outside/file", dir / "theme" / "xterm");
    fs::create_symlink("../outside/missing", dir / "theme" / "dangling");

    ASSERT_TRUE(writeFileAtomically(dir / "theme" / "xterm", "new", systemFileOps(), Links::Never));
    ASSERT_TRUE(
        writeFileAtomically(dir / "theme" / "dangling", "new", systemFileOps(), Links::Never));

    EXPECT_EQ(text(dir / "outside" / "file"), "old");
    EXPECT_FALSE(fs::exists(dir / "outside" / "missing"));
    for (const char* name : {"xterm", "dangling"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "theme" / name))) << name;
        EXPECT_EQ(text(dir / "theme" / name), "new") << name;
    }
}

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
    EXPECT_EQ(readFileBytes(dir / "link", 10, Links::Never).message(),
              "Не удалось открыть файл «" + (dir / "link").string() + "»: это не обычный файл");
    EXPECT_EQ(
        readFileBytes(dir / "file", 1).message(),
        "Не удалось открыть файл «" + (dir / "file").string() + "»: файл слишком велик (2 байт)");
}

// A temporary of the editor held by a live writer, as Temporary holds its own.
struct Held {
    explicit Held(const fs::path& path) {
        writeBytes(path, {'h'});
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~Held() { ::close(fd); }
    int fd = -1;
    bool locked = false;
};

TEST(Leftovers, TheNextWriteRemovesTheEditorsUnlockedTemporariesOnly) {
    TempDir dir;
    // A killed writer's file and a killed install's folder, with what it held.
    writeBytes(dir / ".curedit-4242-77-0.tmp", std::vector<std::uint8_t>(57000, 'x'));
    fs::create_directories(dir / ".curedit-4242-78-1.tmp" / "cursors");
    writeBytes(dir / ".curedit-4242-78-1.tmp" / "cursors" / "xterm", {'x'});
    fs::create_directory(dir / "outside");
    writeBytes(dir / "outside" / "keep", {'k'});
    fs::create_symlink("outside/keep", dir / ".curedit-4242-78-1.tmp" / "cursors" / "link");
    // Names that are not the editor's temporaries, and one a writer holds.
    for (const char* other : {".curedit-notes", "a.tmp", ".curedit-.tmp", "curedit-1.tmp"})
        writeBytes(dir / other, {'o'});
    fs::create_symlink("outside", dir / ".curedit-4242-79-2.tmp");
    const Held held(dir / ".curedit-4242-80-3.tmp");
    ASSERT_TRUE(held.locked);

    ASSERT_TRUE(writeFileAtomically(dir / "saved", "bytes").ok());

    std::set<std::string> names;
    for (const auto& [name, kind] : snapshot(dir.path())) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{".curedit-.tmp", ".curedit-4242-79-2.tmp",
                                            ".curedit-4242-80-3.tmp", ".curedit-notes", "a.tmp",
                                            "curedit-1.tmp", "outside", "outside/keep", "saved"}));
    EXPECT_EQ(text(dir / "outside" / "keep"), "k");
}

TEST(Temporary, AFileIsGoneUnlessPlacedAndLinkNewNeverReplaces) {
    TempDir dir;
    writeBytes(dir / "taken", {'t'});
    {
        Temporary file(dir.path(), Temporary::Kind::File);
        ASSERT_FALSE(file.error());
        EXPECT_TRUE(isTemporaryName(file.path().filename().string()));
        ASSERT_FALSE(file.finish(reinterpret_cast<const std::uint8_t*>("new"), 3, systemFileOps()));
        EXPECT_TRUE(file.linkNew(dir / "taken").taken());
        EXPECT_FALSE(file.linkNew(dir / "first"));
        EXPECT_FALSE(file.linkNew(dir / "second"));
        EXPECT_TRUE(file.renameNew(dir / "taken").taken());
    }
    EXPECT_EQ(text(dir / "taken"), "t");
    EXPECT_EQ(text(dir / "first"), "new");
    EXPECT_EQ(text(dir / "second"), "new");
    EXPECT_EQ(snapshot(dir.path()).size(), 3u) << "the temporary name stayed";
}

TEST(MakeFolders, MakesTheMissingOnesAndNamesWhereItStopped) {
    TempDir dir;
    fs::path failed;
    std::vector<fs::path> made;
    ASSERT_FALSE(makeFolders(dir / "a" / "b" / "c", 0700, failed, &made));
    EXPECT_EQ(made, (std::vector<fs::path>{dir / "a", dir / "a" / "b", dir / "a" / "b" / "c"}));
    EXPECT_EQ(fs::status(dir / "a" / "b").permissions() & fs::perms::all, fs::perms::owner_all);
    made.clear();
    ASSERT_FALSE(makeFolders(dir / "a" / "b", 0700, failed, &made));
    EXPECT_TRUE(made.empty());

    writeBytes(dir / "file", {'f'});
    EXPECT_EQ(makeFolders(dir / "file" / "x", 0700, failed), FileError::fromErrno(ENOTDIR));
    EXPECT_EQ(failed, dir / "file");
}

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
