/*
 * Saves drawings with writeCursorFile into fresh temporary folders and checks the bytes, the
 * permissions, the links and the error text that result. The failure tests share one order of
 * steps: build the folder, take a snapshot, save, then compare the message and a second snapshot,
 * so a damaged target and a leftover temporary file both show up. Tables of cases drive most of
 * them. Faults that a real folder can't easily produce come in through the FileOps argument, whose
 * functions stand in for the system calls.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "cursorfile/cursorfile.h"
#include "cursorfile/tests/faults.h"
#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

using testing::readBytes;
using testing::snapshot;
using testing::TempDir;
using testing::toVector;
using testing::writeBytes;
namespace fs = std::filesystem;

// 1000 bytes, not the 326 of a cursor file, so an overwritten or truncated file can't pass for the
// old one.
const std::vector<std::uint8_t> kOldContent(1000, 'o');

TEST(WriteCursorFile, WritesExactlyTheEncodedBytes) {
    TempDir dir;
    const Document s = testing::randomDrawing(7);
    ASSERT_TRUE(writeCursorFile(dir / "a.cur", s).ok());
    EXPECT_EQ(readBytes(dir / "a.cur"), toVector(encodeCursor(s)));
    // Nothing but the target is left in the folder.
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
}

TEST(WriteCursorFile, ReplacesALongerFileWithExactly326Bytes) {
    TempDir dir;
    // Longer than the 326 bytes to come: writing in place without truncating would leave 5000
    // bytes here.
    writeBytes(dir / "a.cur", std::vector<std::uint8_t>(5000, 'x'));
    ASSERT_TRUE(writeCursorFile(dir / "a.cur", Document()).ok());
    const auto bytes = readBytes(dir / "a.cur");
    ASSERT_EQ(bytes.size(), kCursorFileSize);
    EXPECT_EQ(bytes, toVector(encodeCursor(Document())));
    // The last two bytes are checked as literals because the comparison above relies on
    // encodeCursor and would miss a mistake made there.
    EXPECT_EQ(bytes[324], 255);
    EXPECT_EQ(bytes[325], 255);
}

TEST(WriteCursorFile, GivesTheFileTheUsualPermissions) {
    TempDir dir;
    // The mask belongs to the whole process, so it is fixed for the save and then put back. Under
    // 022, a mode of 0666 comes out as the 0644 expected below, whatever mask the tests were
    // started with.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(writeCursorFile(dir / "a.cur", Document()).ok());
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "a.cur").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// A failing save: how to set it up, and what the message must say.
struct Failure {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Prepares the folder and returns the path to save to.
    std::function<fs::path(const fs::path& dir)> target;
    // The end of the message after the path and colon; the test compares the whole text, so it
    // must match exactly.
    std::string reason;
    std::function<void(Document&)> draw = [](Document&) {};
    // A function rather than a FileOps value: each test calls it to get its own set.
    std::function<FileOps()> ops = systemFileOps;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

// Has the signature of Failure::target, so the table uses it directly as well as from inside other
// set-ups.
fs::path existing(const fs::path& dir) {
    writeBytes(dir / "x.cur", kOldContent);
    return dir / "x.cur";
}

class WriteFailures : public ::testing::TestWithParam<Failure> {};

TEST_P(WriteFailures, LeaveTheFilesAsTheyWere) {
    const Failure& f = GetParam();
    TempDir dir;
    const fs::path target = f.target(dir.path());
    Document s = testing::randomDrawing(11);
    f.draw(s);
    // Taken after target() has built the folder, so the set-up itself doesn't count as a change.
    const auto files = snapshot(dir.path());

    const Status status = writeCursorFile(target, s, f.ops());

    ASSERT_FALSE(status.ok());
    // The message names the path as it was given: for a link to a FIFO that is x.cur, the link,
    // not the FIFO it leads to.
    EXPECT_EQ(status.message(), "Не удалось сохранить файл «" + target.string() + "»: " + f.reason);
    EXPECT_EQ(snapshot(dir.path()), files);
}

INSTANTIATE_TEST_SUITE_P(
    Writer, WriteFailures,
    ::testing::Values(
        Failure{"missing_folder", [](const fs::path& d) { return d / "no-such" / "x.cur"; },
                "нет такого каталога"},
        Failure{"target_is_a_directory",
                [](const fs::path& d) {
                    fs::create_directory(d / "x.cur");
                    // The file inside makes the snapshot show whether the directory's contents
                    // were touched as well.
                    writeBytes(d / "x.cur" / "inside", kOldContent);
                    return d / "x.cur";
                },
                "это каталог"},
        Failure{"name_too_long",
                [](const fs::path& d) {
                    existing(d);
                    // 304 characters, over the 255 bytes that common Linux file systems allow for
                    // one name.
                    return d / (std::string(300, 'n') + ".cur");
                },
                "слишком длинное имя"},
        Failure{"folder_is_a_file", [](const fs::path& d) { return existing(d) / "y.cur"; },
                "часть пути не является каталогом"},
        // A special file, or a link to one, is never replaced by a file.
        Failure{"a_fifo",
                [](const fs::path& d) {
                    ::mkfifo((d / "x.cur").c_str(), 0600);
                    // A plain open of a FIFO for writing waits for a reader, so a writer that
                    // tried it would hang here instead of failing.
                    return d / "x.cur";
                },
                "это не обычный файл"},
        Failure{"a_link_to_a_fifo",
                [](const fs::path& d) {
                    ::mkfifo((d / "fifo").c_str(), 0600);
                    fs::create_symlink("fifo", d / "x.cur");
                    return d / "x.cur";
                },
                "это не обычный файл"},
        Failure{"a_device", testing::deviceLikeDevFull, "это не обычный файл"},
        Failure{"a_link_loop",
                [](const fs::path& d) {
                    // Each link leads to the other, so following them never reaches a file.
                    // Creating a link doesn't require its target to exist.
                    fs::create_symlink("b.cur", d / "a.cur");
                    fs::create_symlink("a.cur", d / "b.cur");
                    return d / "a.cur";
                },
                "слишком много символических ссылок"},
        Failure{"rename_fails", existing, "ошибка ввода-вывода", [](Document&) {},
                [] { return testing::failingRename(1, EIO); }},
        Failure{"trailing_slash", [](const fs::path& d) { return d / "x.cur" / ""; },
                "недопустимое имя файла"},
        Failure{"dot_dot", [](const fs::path& d) { return d / ".."; }, "недопустимое имя файла"},
        Failure{"hotspot_past_a_byte_kept_out_of_an_existing_file", existing,
                "активная точка (257, 1) не помещается в файл курсора",
                [](Document& s) {
                    // The message counts coordinates from 1: 256 becomes 257, past the 255 a byte
                    // can hold, and 0 becomes 1.
                    s.setHotspot({256, 0});
                }},
        Failure{"negative_hotspot", existing, "активная точка (4, 0) не помещается в файл курсора",
                [](Document& s) {
                    // Here -1 becomes 0, which would fit in a byte but is still refused, so the
                    // check has a lower bound too.
                    s.setHotspot({3, -1});
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Every fault of the shared table, on a save over an existing file.
class FileFaults : public ::testing::TestWithParam<testing::FileFault> {};

TEST_P(FileFaults, LeaveTheFileAsItWas) {
    TempDir dir;
    const fs::path target = existing(dir.path());
    const auto files = snapshot(dir.path());
    const Status status = writeCursorFile(target, testing::randomDrawing(11), GetParam().ops());
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(),
              "Не удалось сохранить файл «" + target.string() + "»: " + GetParam().reason);
    EXPECT_EQ(snapshot(dir.path()), files);
}

// The cases come from fileFaults(), so a fault added to that table is also tested here.
INSTANTIATE_TEST_SUITE_P(Writer, FileFaults, ::testing::ValuesIn(testing::fileFaults()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriteCursorFile, SurvivesShortAndInterruptedWrites) {
    TempDir dir;
    FileOps ops = systemFileOps();
    int calls = 0;
    // Keeps the contract of write(2): a count that may be less than asked for, or -1 with errno
    // set. Calls 3, 6, 9 and so on are interrupted before writing anything; the others take at
    // most 7 bytes.
    ops.write = [&calls](int fd, const void* data, std::size_t size) -> long {
        if (++calls % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, std::min<std::size_t>(size, 7));
    };
    const Document s = testing::randomDrawing(5);
    ASSERT_TRUE(writeCursorFile(dir / "a.cur", s, ops).ok());
    EXPECT_EQ(readBytes(dir / "a.cur"), toVector(encodeCursor(s)));
    // 326 bytes in pieces of 7 need 47 successful writes (46 * 7 = 322, then 4). With every third
    // call interrupted, that makes 70 calls if the writer offers all that remains each time; more
    // than 47 shows that it retried.
    EXPECT_GT(calls, 47);
}

TEST(WriteCursorFile, RefusedWithoutWritePermission) {
    TempDir dir;
    // mkdtemp makes the folder private to its owner. The execute bits let an unprivileged child
    // pass through it, so that the refusal comes from the locked folder and not from this one.
    fs::permissions(dir.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    writeBytes(locked / "x.cur", kOldContent);
    // Without write permission on the folder no entry can be created or renamed in it. This has to
    // follow writeBytes, which needs that permission.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_exec |
                                fs::perms::others_exec);
    const auto files = snapshot(dir.path());

    // The result travels as text because the body may run in a child process, which can hand back
    // only a string.
    const auto message = testing::runUnprivileged([&] {
        const Status status = writeCursorFile(locked / "x.cur", Document());
        return status.ok() ? std::string("saved") : status.message();
    });

    // Comes before the assertions, which may leave the test early: TempDir restores permissions on
    // the top folder only and, unless run by root, couldn't empty this one.
    fs::permissions(locked, fs::perms::owner_all);
    ASSERT_TRUE(message.has_value()) << "could not give up root";
    EXPECT_EQ(*message,
              "Не удалось сохранить файл «" + (locked / "x.cur").string() + "»: доступ запрещён");
    EXPECT_EQ(snapshot(dir.path()), files);
}

TEST(WriteCursorFile, AReplacedFileKeepsItsPermissions) {
    TempDir dir;
    writeBytes(dir / "a.cur", kOldContent);
    // 0600 differs from the usual 0644, so a replacement created with default permissions would be
    // noticed.
    fs::permissions(dir / "a.cur", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(writeCursorFile(dir / "a.cur", Document()).ok());
    EXPECT_EQ(fs::status(dir / "a.cur").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // Shows that the file really was replaced, not merely left alone with its old mode.
    EXPECT_EQ(readBytes(dir / "a.cur").size(), kCursorFileSize);
}

TEST(WriteCursorFile, AReadOnlyFileIsNotReplaced) {
    TempDir dir;
    // Anyone may create and rename files in this folder, and a rename over x.cur needs no
    // permission on x.cur itself. The refusal must therefore come from the writer looking at the
    // file's own mode.
    fs::permissions(dir.path(), fs::perms::all);
    writeBytes(dir / "x.cur", kOldContent);
    fs::permissions(dir / "x.cur",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto files = snapshot(dir.path());

    const auto message = testing::runUnprivileged([&] {
        const Status status = writeCursorFile(dir / "x.cur", Document());
        return status.ok() ? std::string("saved") : status.message();
    });

    ASSERT_TRUE(message.has_value()) << "could not give up root";
    EXPECT_EQ(*message,
              "Не удалось сохранить файл «" + (dir / "x.cur").string() + "»: доступ запрещён");
    EXPECT_EQ(snapshot(dir.path()), files);
}

// Saving over a symbolic link writes the file it leads to and keeps the link, as editors do.
TEST(WriteCursorFile, SavesThroughASymbolicLink) {
    TempDir dir;
    fs::create_directory(dir / "real");
    writeBytes(dir / "real" / "target.cur", kOldContent);
    fs::create_symlink("real/target.cur", dir / "link.cur");  // relative, as links often are
    // Holds an absolute path, while link.cur holds one relative to its own folder; the save must
    // resolve both kinds to reach real/target.cur.
    fs::create_symlink(dir / "link.cur", dir / "chain.cur");  // a link to the link
    const Document s = testing::randomDrawing(21);

    ASSERT_TRUE(writeCursorFile(dir / "chain.cur", s).ok());

    // A rename onto either link, rather than onto the final target, would have turned it into a
    // regular file.
    EXPECT_TRUE(fs::is_symlink(dir / "chain.cur"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.cur"));
    EXPECT_EQ(fs::read_symlink(dir / "link.cur"), fs::path("real/target.cur"));
    EXPECT_EQ(readBytes(dir / "real" / "target.cur"), toVector(encodeCursor(s)));
    // The temporary file went beside the target and is gone.
    EXPECT_EQ(snapshot(dir / "real").size(), 1u);
}

TEST(WriteCursorFile, ADanglingLinkGetsItsTargetCreated) {
    TempDir dir;
    // new.cur doesn't exist yet, so a check that follows the link finds nothing, although link.cur
    // itself is there and must stay a link.
    fs::create_symlink("new.cur", dir / "link.cur");
    ASSERT_TRUE(writeCursorFile(dir / "link.cur", Document()).ok());
    EXPECT_TRUE(fs::is_symlink(dir / "link.cur"));
    EXPECT_EQ(readBytes(dir / "new.cur"), toVector(encodeCursor(Document())));
}

struct BadName {
    const char* name;
    std::string relative;  // the name to save to, relative to the test folder
    std::string reason;
};
void PrintTo(const BadName& b, std::ostream* os) { *os << b.name; }

class BadNames : public ::testing::TestWithParam<BadName> {};

TEST_P(BadNames, FailAndChangeNothing) {
    const BadName& b = GetParam();
    TempDir dir;
    fs::create_directory(dir / "x.cur");
    // Bait for the embedded_nul case: a name cut at its NUL byte would be old.cur, and this file
    // would be overwritten.
    writeBytes(dir / "old.cur", kOldContent);
    const auto files = snapshot(dir.path());

    // An empty name has to stay an empty path; joined to dir it would name the folder itself.
    const fs::path target = b.relative.empty() ? fs::path() : dir / b.relative;
    const Status status =
        writeCursorFile(b.relative == "/" ? fs::path("/") : target, testing::randomDrawing(9));

    EXPECT_FALSE(status.ok());
    // Only the opening and the reason are checked, which leaves open how an odd name is shown
    // between the quotes.
    EXPECT_NE(status.message().find("Не удалось сохранить файл «"), std::string::npos);
    EXPECT_NE(status.message().find(b.reason), std::string::npos) << status.message();
    EXPECT_EQ(snapshot(dir.path()), files);
}

// The explicit length 9 keeps the NUL and the x after old.cur; without it the string would end at
// 7 characters. The too_long name has 10004 characters, beyond Linux's 4096-byte limit for a whole
// path as well as the limit for one name.
INSTANTIATE_TEST_SUITE_P(
    Writer, BadNames,
    ::testing::Values(BadName{"empty", "", "недопустимое имя файла"},
                      BadName{"dot", ".", "недопустимое имя файла"},
                      BadName{"root", "/", "недопустимое имя файла"},
                      BadName{"embedded_nul", std::string("old.cur\0x", 9),
                              "недопустимое имя файла"},
                      BadName{"directory_named_x_cur", "x.cur", "это каталог"},
                      BadName{"too_long", std::string(10000, 'a') + ".cur", "слишком длинное имя"},
                      BadName{"into_a_missing_folder", "nowhere/a.cur", "нет такого каталога"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curedit
