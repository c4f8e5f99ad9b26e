// Drawings kept over an exit, in a scratch state folder.

#include "usecases/recovery.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cursorfile/cursorfile.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::fixture;
using testing::readBytes;
using testing::runUnprivileged;
using testing::TempDir;
using testing::writeBytes;

// All four kinds of cell and a hotspot, each different for another seed.
Cursor sampleDrawing(int seed) {
    // Stepping one column adds 7 to the index, which is 3 modulo 4, so four neighbouring cells of
    // a row hold four different kinds. With seed 1, cell (0, 0) takes kind 1 and cell (1, 0) takes
    // kind 0, from 8 % 4. Seed 0 puts the hotspot at {31, 0} and seed 31 at {0, 31}. The seed must
    // not be negative, or the hotspot would leave the range 0 to 31.
    Document document;
    for (int column = 0; column < kCursorSize; ++column)
        for (int row = 0; row < kCursorSize; ++row)
            document.setCell(
                column, row,
                kCellKinds[static_cast<std::size_t>(column * 7 + row * row + seed) % 4].kind);
    document.setHotspot({31 - seed % 32, seed % 32});
    return Cursor(document);
}

// Frames of the sample drawings from seed on, each shown for its own time, all
// with the first one's hotspot, as the editor's animations have.
Cursor sampleAnimation(int seed, int frames) {
    std::vector<Frame> all;
    for (int i = 0; i < frames; ++i) {
        Document document = sampleDrawing(seed + i).frame(0).document;
        // Without this, frame i would carry the hotspot of seed + i, and the frames would not
        // share one.
        document.setHotspot(sampleDrawing(seed).frame(0).document.hotspot());
        // The times run 40, 41, 42 and so on, so swapped or lost times show when cursors are
        // compared.
        all.push_back(Frame{document, 40u + static_cast<unsigned>(i)});
    }
    return Cursor(all);
}

// Copies the characters without a closing NUL, so the result can be compared with the bytes of a
// file. The braces pick the range constructor, as iterators do not convert to bytes.
Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// An environment variable set for as long as this lives; unset when value is null.
class Variable {
  public:
    Variable(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable changes, because setenv may invalidate the
        // text getenv points to.
        if (const char* old = ::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Brings back the saved value, or unsets a variable that did not exist before. Two objects for
    // one name must end in reverse order of their making, as locals do, so that each restores what
    // it found.
    ~Variable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    // A copy would restore the variable a second time, at the end of its own life.
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

  private:
    // Not a copy: the text must live as long as the object, which the string literals passed here
    // do.
    const char* name_;
    // Empty when the variable was unset, which is not the same as set to an empty string.
    std::optional<std::string> old_;
};

// A scratch home and state folder for every test.
class Recovery : public ::testing::Test {
  protected:
    // Gives the sorted names, since a directory is listed in no set order. The error code makes a
    // missing folder an empty list instead of an exception.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator(folder_, missing))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path in(const std::string& name) const { return folder_ / name; }

    // Must be declared before the members below: their initializers take paths from it, and as
    // members are destroyed in reverse, the environment is restored before the scratch folder
    // object ends.
    TempDir scratch_;
    // The path is a temporary, but it lives until the constructor returns and setenv copies the
    // text, so nothing is left dangling.
    Variable home_{"HOME", (scratch_ / "home").c_str()};
    Variable state_{"XDG_STATE_HOME", (scratch_ / "state").c_str()};
    fs::path folder_ = scratch_ / "state" / "curedit";  // the state folder the calls should use
};

struct StateCase {
    const char* name;
    const char* variable;  // null: unset
    const char* folder;    // an absolute one, or one under the scratch folder
};

class StateFolders : public Recovery, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateFolders, FollowTheVariable) {
    const StateCase& row = GetParam();
    // Replaces the value set by the fixture for this test. It ends before the fixture does, so the
    // fixture's value comes back first and then the one from outside.
    const Variable state("XDG_STATE_HOME", row.variable);
    const fs::path expected(row.folder);
    // A relative row is joined to the scratch folder. HOME is the "home" folder there, which is
    // why the rows falling back to the default begin with home/.
    EXPECT_EQ(recovery::stateFolder(), expected.is_absolute() ? expected : scratch_ / row.folder);
}

// The variable's value gets "curedit" appended after cleaning: "/abs//state/./x/../" shrinks to
// "/abs/state", with no slash left at its end. An empty or a relative value counts as unset, and
// the folder under HOME is used.
INSTANTIATE_TEST_SUITE_P(
    Table, StateFolders,
    ::testing::Values(StateCase{"absolute", "/abs/state", "/abs/state/curedit"},
                      StateCase{"absolute_cleaned", "/abs//state/./x/../", "/abs/state/curedit"},
                      StateCase{"unset", nullptr, "home/.local/state/curedit"},
                      StateCase{"empty", "", "home/.local/state/curedit"},
                      StateCase{"relative_ignored", "rel/state", "home/.local/state/curedit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, WithoutAHomeTheDefaultFolderIsUnderTheRoot) {
    // The fixture has set HOME already, so it is taken away here and restored when the test ends.
    const Variable home("HOME", nullptr);
    EXPECT_EQ(recovery::defaultStateFolder(), fs::path("/.local/state/curedit"));
}

TEST_F(Recovery, KeepTwiceMakesTwoPairs) {
    // The second keep finds the files of number 1 in the folder and so takes number 2. The path
    // given is only stored as text; there need be no such file.
    const auto first = recovery::keep(sampleDrawing(1), "/x/first.cur");
    const auto second = recovery::keep(sampleDrawing(2), "");
    ASSERT_TRUE(first.ok()) << first.message();
    ASSERT_TRUE(second.ok()) << second.message();
    EXPECT_EQ(first.value(), in("unsaved-1.cur"));
    EXPECT_EQ(second.value(), in("unsaved-2.cur"));
    // Nothing half-written or temporary is left beside them.
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"unsaved-1.cur", "unsaved-1.path",
                                                         "unsaved-2.cur", "unsaved-2.path"}));
    // A still drawing is kept exactly as encodeCursor gives it, with nothing added before or
    // after.
    const CursorBytes still = encodeCursor(sampleDrawing(1).frame(0).document);
    EXPECT_EQ(readBytes(first.value()), Bytes(still.begin(), still.end()));
    EXPECT_EQ(readBytes(in("unsaved-1.path")), bytesOf("/x/first.cur"));
    // A drawing that has no file still gets its .path, with no bytes in it. The file has to be
    // there, as a pair without one counts as damaged.
    EXPECT_EQ(readBytes(in("unsaved-2.path")), Bytes());
    // The folder and the files are the user's alone.
    struct stat info {};
    ASSERT_EQ(::stat(folder_.c_str(), &info), 0);
    // The folder's mode is checked exactly; for the file it is enough that group and others have
    // no rights.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(first.value().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);

    // keep leaves no claim behind when it returns, so the drawing can be found at once. keepIn
    // differs: it hands the claim to its caller.
    const recovery::Found found = recovery::newest();
    ASSERT_TRUE(found.drawing);
    EXPECT_EQ(found.drawing->keptPath, second.value());
    EXPECT_EQ(found.drawing->cursor, sampleDrawing(2));
    EXPECT_TRUE(found.notice.empty());
}

struct RestoreCase {
    const char* name;
    int seed;
    int frames;  // 1: a still drawing
    const char* filePath;
};

class Restores : public Recovery, public ::testing::WithParamInterface<RestoreCase> {};

// A round trip through the folder: cells, hotspot, frame times and the path must come back equal
// to what went in.
TEST_P(Restores, GiveBackWhatWasKept) {
    const RestoreCase& row = GetParam();
    const Cursor drawing =
        row.frames == 1 ? sampleDrawing(row.seed) : sampleAnimation(row.seed, row.frames);
    const auto kept = recovery::keep(drawing, row.filePath);
    ASSERT_TRUE(kept.ok()) << kept.message();
    // A still drawing takes the same number of bytes whatever its cells, hotspot and path are; the
    // animation row is left out of this check.
    if (row.frames == 1) {
        EXPECT_EQ(readBytes(kept.value()).size(), 326u);
    }

    const recovery::Found found = recovery::newest();
    ASSERT_TRUE(found.drawing) << found.notice.shown();
    EXPECT_EQ(found.drawing->cursor, drawing);
    EXPECT_EQ(found.drawing->filePath, fs::path(row.filePath));
    EXPECT_EQ(found.drawing->keptPath, kept.value());
}

// The path must come back byte for byte, so it may not be read as a line or converted as text: one
// row has a line break in it and another has bytes that are not UTF-8. The animation row uses
// seeds 9, 10 and 11 for its frames, with times 40, 41 and 42 and the hotspot of seed 9.
INSTANTIATE_TEST_SUITE_P(
    Table, Restores,
    ::testing::Values(RestoreCase{"no_file_hotspot_top_right", 0, 1, ""},
                      RestoreCase{"cyrillic_and_spaces", 5, 1,
                                  "/home/пользователь/мои курсоры/стрелка.cur"},
                      RestoreCase{"hotspot_bottom_left", 31, 1, "/a.cur"},
                      RestoreCase{"line_break_in_the_name", 17, 1, "/tmp/two\nlines.cur"},
                      RestoreCase{"name_not_utf8", 2, 1, "/tmp/\xff\xfe.cur"},
                      RestoreCase{"animation", 9, 3, "/a.ani"}),
    [](const auto& info) { return std::string(info.param.name); });

// Kept files written by another writer than the editor's, in the two forms a keep writes.
TEST_F(Recovery, RestoresBothFormsAsAnotherWriterMadeThem) {
    fs::create_directories(folder_);
    // Both passes write the same number. The animation goes under a .cur name too, so its form
    // must be told from the content and not from the extension.
    for (const char* name : {"valid/all_kinds.cur", "animated/valid/one_rate.ani"}) {
        const Bytes bytes = readBytes(fixture(name));
        const Result<OpenedCursor> expected = decodeAnyCursor(bytes, name);
        // Checks the fixture before the code under test: a file that had to be converted would not
        // stand for a form that a keep writes.
        ASSERT_TRUE(expected.ok() && !expected->converted) << name;
        writeBytes(in("unsaved-1.cur"), bytes);
        writeBytes(in("unsaved-1.path"), {});
        // Lives for one pass of the loop, so its claim ends before the next one. A claim still
        // held would make newest skip the pair.
        const recovery::Found found = recovery::newest();
        ASSERT_TRUE(found.drawing) << name << ": " << found.notice.shown();
        EXPECT_EQ(found.drawing->cursor, expected->cursor) << name;
        EXPECT_EQ(found.drawing->filePath, fs::path()) << name;
    }
}

TEST_F(Recovery, NewestWithNothingKept) {
    const recovery::Found found = recovery::newest();  // the folder does not even exist
    EXPECT_FALSE(found.drawing);
    EXPECT_TRUE(found.notice.empty());
    // Looking for a drawing must not create the folder as a side effect.
    EXPECT_FALSE(fs::exists(folder_));
}

// What a damaged pair's file is instead of what it should be.
enum class Entry { Bytes, Missing, Folder, Fifo };

// Describes the two halves of a pair separately, so a row can spoil one and leave the other sound.
// The bytes of a half matter only when its entry is Entry::Bytes.
struct DamagedCase {
    const char* name;
    Entry cursor;
    Bytes cursorBytes;
    Entry path;
    Bytes pathBytes;
};

// Puts one half of a pair in place. A failed ASSERT leaves only this function, which must return
// void for it; the test is marked as failed but its caller goes on.
void make(const fs::path& path, Entry entry, const Bytes& bytes) {
    switch (entry) {
        case Entry::Bytes:
            writeBytes(path, bytes);
            break;
        case Entry::Missing:
            break;
        case Entry::Folder:
            fs::create_directory(path);
            break;
        case Entry::Fifo:
            // A plain open for reading waits on a FIFO until somebody writes to it, so these rows
            // would hang if newest opened the file that way.
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
    }
}

class DamagedPairs : public Recovery, public ::testing::WithParamInterface<DamagedCase> {};

// Pair 1 is good, pair 2 damaged: 2 is set aside with a notice, 1 comes back.
TEST_P(DamagedPairs, AreSetAside) {
    const DamagedCase& row = GetParam();
    const auto good = recovery::keep(sampleDrawing(1), "/good.cur");
    ASSERT_TRUE(good.ok()) << good.message();
    // Placed by hand under the number after the good pair's, so newest meets the damaged one first
    // and has to go on past it.
    make(in("unsaved-2.cur"), row.cursor, row.cursorBytes);
    make(in("unsaved-2.path"), row.path, row.pathBytes);

    const recovery::Found found = recovery::newest();
    ASSERT_TRUE(found.drawing);
    EXPECT_EQ(found.drawing->keptPath, good.value());
    EXPECT_EQ(found.drawing->cursor, sampleDrawing(1));
    const std::string notice = found.notice.shown();
    // Only the beginning is compared, as what follows depends on the kind of damage in the row.
    EXPECT_TRUE(notice.starts_with("Сохранённый при выходе рисунок повреждён, он переименован в «" +
                                   in("unsaved-2.cur").string() + ".damaged». "))
        << notice;
    // Both halves are renamed even when only one is at fault, so a sound .cur does not stay behind
    // alone. Where the .path was missing, there is one file to rename.
    std::vector<std::string> expected{"unsaved-1.cur", "unsaved-1.path", "unsaved-2.cur.damaged"};
    if (row.path != Entry::Missing) expected.push_back("unsaved-2.path.damaged");
    EXPECT_EQ(filesInFolder(), expected);

    // Reported once: the next look finds only the good pair.
    EXPECT_TRUE(recovery::newest().notice.empty());
    // The damaged number stays taken.
    const auto next = recovery::keep(sampleDrawing(4), "");
    ASSERT_TRUE(next.ok()) << next.message();
    EXPECT_EQ(next.value(), in("unsaved-3.cur"));
}

// Read outside any test. The rows below use it whole, one byte shorter or one byte longer.
const Bytes kGood = readBytes(fixture("valid/all_kinds.cur"));

// The cursor rows come first, then the path rows. The length of a .cur must match exactly: a byte
// missing and a byte too many are both damage. The animation comes from the folder of valid
// fixtures and is still set aside, so being readable is not enough; it must be written the way a
// keep writes it. A path cannot hold a NUL byte, and 5000 bytes are more than the 4096 Linux sets
// as PATH_MAX.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedPairs,
    ::testing::Values(
        DamagedCase{"cursor_is_text", Entry::Bytes, bytesOf("not a cursor\n"), Entry::Bytes,
                    bytesOf("/a.cur")},
        DamagedCase{"cursor_one_byte_short", Entry::Bytes, Bytes(kGood.begin(), kGood.end() - 1),
                    Entry::Bytes, bytesOf("/a.cur")},
        DamagedCase{"cursor_one_byte_long", Entry::Bytes,
                    [] {
                        Bytes longer = kGood;
                        longer.push_back('x');
                        return longer;
                    }(),
                    Entry::Bytes, bytesOf("/a.cur")},
        DamagedCase{"cursor_empty", Entry::Bytes, {}, Entry::Bytes, bytesOf("/a.cur")},
        DamagedCase{"animation_not_written_as_kept", Entry::Bytes,
                    readBytes(fixture("animated/valid/seq_not_flagged.ani")), Entry::Bytes,
                    bytesOf("/a.ani")},
        DamagedCase{"cursor_is_a_fifo", Entry::Fifo, {}, Entry::Bytes, bytesOf("/a.cur")},
        DamagedCase{"cursor_is_a_folder", Entry::Folder, {}, Entry::Bytes, bytesOf("/a.cur")},
        DamagedCase{"path_missing", Entry::Bytes, kGood, Entry::Missing, {}},
        DamagedCase{"path_is_a_folder", Entry::Bytes, kGood, Entry::Folder, {}},
        DamagedCase{"path_is_a_fifo", Entry::Bytes, kGood, Entry::Fifo, {}},
        DamagedCase{"path_holds_a_nul_byte", Entry::Bytes, kGood, Entry::Bytes,
                    Bytes{'/', 'a', 0, 'b'}},
        DamagedCase{"path_too_long", Entry::Bytes, kGood, Entry::Bytes, Bytes(5000, 'a')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, OnlyDamagedPairsAreToldInOneNotice) {
    fs::create_directories(folder_);
    writeBytes(in("unsaved-1.cur"), {'x'});
    writeBytes(in("unsaved-1.path"), {});
    // Number 2 has no .path, so three files are renamed while the notice counts two drawings.
    writeBytes(in("unsaved-2.cur"), {'y'});
    const recovery::Found found = recovery::newest();
    // With no good pair left there is a notice but no drawing. Its last part is the message
    // decodeCursor gives for the same byte under the name the file had before the renaming.
    EXPECT_FALSE(found.drawing);
    // The first met is the newest.
    EXPECT_EQ(found.notice.shown(),
              "Повреждено сохранённых при выходе рисунков: 2. К именам файлов добавлено "
              "«.damaged» (папка «" +
                  folder_.string() + "»). Первый из них: " +
                  decodeCursor({'y'}, in("unsaved-2.cur").string()).message());
    EXPECT_EQ(filesInFolder(),
              (std::vector<std::string>{"unsaved-1.cur.damaged", "unsaved-1.path.damaged",
                                        "unsaved-2.cur.damaged"}));
}

// In a folder where nothing can be renamed, the notice says so and names the reason.
TEST_F(Recovery, DamagedPairsThatCannotBeRenamedAreToldSo) {
    // Permission bits do not stop root, so the body must run without privileges to be refused
    // anything. It returns one string, which is why the two notices are joined by a line break and
    // split again below.
    const auto notices = runUnprivileged([] {
        // Made inside the callback, so the folder belongs to the user the callback runs as.
        TempDir state;
        const Variable variable("XDG_STATE_HOME", state.path().c_str());
        const fs::path folder = state / "curedit";
        fs::create_directories(folder);
        writeBytes(folder / "unsaved-1.cur", {'x'});
        // Without the write right the folder can still be listed and its files opened, but
        // renaming changes the folder itself and is refused.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        const std::string one = recovery::newest().notice.shown();
        // The write right is needed again to add the second file, and after the second look so
        // that the scratch folder can be emptied.
        fs::permissions(folder, fs::perms::owner_all);
        writeBytes(folder / "unsaved-2.cur", {'y'});
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        // The first file kept its name, as it could not be renamed, so this look meets it again
        // along with the new one and counts 2.
        const std::string two = recovery::newest().notice.shown();
        fs::permissions(folder, fs::perms::owner_all);
        return one + "\n" + two;
    });
    ASSERT_TRUE(notices);
    // Splits at the first line break, which holds as long as the first notice has none of its own.
    const std::string one = notices->substr(0, notices->find('\n'));
    const std::string two = notices->substr(notices->find('\n') + 1);
    EXPECT_TRUE(
        one.starts_with("Сохранённый при выходе рисунок повреждён, переименовать его не "
                        "удалось: доступ запрещён. "))
        << one;
    EXPECT_TRUE(
        two.starts_with("Повреждено сохранённых при выходе рисунков: 2. Переименовать не "
                        "удалось: 2 (доступ запрещён). Первый из них: "))
        << two;
}

// However many are damaged, one notice counts them, and the good one still comes back.
TEST_F(Recovery, ManyDamagedPairsGiveOneNotice) {
    // Kept first, so it has the lowest number and newest must pass the 500 damaged ones to reach
    // it.
    const auto good = recovery::keep(sampleDrawing(1), "/good.cur");
    ASSERT_TRUE(good.ok()) << good.message();
    // Numbers 2 to 501 are 500 files, each a .cur without a .path, so the number of renamed files
    // equals the number of drawings in the notice.
    for (int number = 2; number <= 501; ++number)
        writeBytes(in("unsaved-" + std::to_string(number) + ".cur"), bytesOf("damaged"));
    const recovery::Found found = recovery::newest();
    ASSERT_TRUE(found.drawing);
    EXPECT_EQ(found.drawing->keptPath, good.value());
    const std::string notice = found.notice.shown();
    EXPECT_TRUE(notice.starts_with("Повреждено сохранённых при выходе рисунков: 500. ")) << notice;
    EXPECT_NE(notice.find(folder_.string()), std::string::npos) << notice;
    const auto names = filesInFolder();
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.ends_with(".damaged"); }),
              500);
}

// The names in the folder before the keep, and the name the keep must then choose.
struct NumberCase {
    const char* name;
    std::vector<std::string> present;
    const char* kept;
};

class Numbers : public Recovery, public ::testing::WithParamInterface<NumberCase> {};

// N is one more than the largest N of any unsaved-N.* present; the files there stay.
TEST_P(Numbers, FollowTheLargestPresent) {
    const NumberCase& row = GetParam();
    fs::create_directories(folder_);
    // Each file holds its own name as content, so one overwritten or swapped by the keep would
    // show.
    for (const std::string& name : row.present) writeBytes(in(name), bytesOf(name));
    const auto result = recovery::keep(sampleDrawing(6), "");
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(result.value(), in(row.kept));
    for (const std::string& name : row.present) EXPECT_EQ(readBytes(in(name)), bytesOf(name));
}

// A name counts when "unsaved-" is followed by a number without leading zeros and a dot, whatever
// comes after: a lone .path or a .damaged file holds its number too. Numbers are compared as
// numbers, so 10 is above 9. The largest allowed is 1000000000000000000; once that is present, the
// smallest free number is taken instead, so 1 and 3 beside it give 2. A number that does not fit
// in 64 bits is passed over like any foreign name.
INSTANTIATE_TEST_SUITE_P(
    Table, Numbers,
    ::testing::Values(
        NumberCase{"empty_folder", {}, "unsaved-1.cur"},
        NumberCase{"a_pair", {"unsaved-1.cur", "unsaved-1.path"}, "unsaved-2.cur"},
        NumberCase{"a_gap_below", {"unsaved-4.cur", "unsaved-4.path"}, "unsaved-5.cur"},
        NumberCase{"a_lone_path", {"unsaved-7.path"}, "unsaved-8.cur"},
        NumberCase{"a_damaged_pair", {"unsaved-9.cur.damaged"}, "unsaved-10.cur"},
        NumberCase{
            "other_names",
            {"unsaved-01.cur", "unsaved-x.cur", "unsaved-5", "notes-8.cur", ".unsaved-12.cur"},
            "unsaved-1.cur"},
        NumberCase{"numbers_grow_past_nine", {"unsaved-9.cur", "unsaved-10.cur"}, "unsaved-11.cur"},
        // Stray names a user or another program left: the count never runs out.
        NumberCase{"a_stray_name_at_the_largest_number",
                   {"unsaved-1000000000000000000.cur.damaged"},
                   "unsaved-1.cur"},
        NumberCase{"the_largest_number_beside_small_ones",
                   {"unsaved-1.cur", "unsaved-1.path", "unsaved-3.path",
                    "unsaved-1000000000000000000.cur"},
                   "unsaved-2.cur"},
        NumberCase{"one_below_the_largest",
                   {"unsaved-999999999999999999.cur"},
                   "unsaved-1000000000000000000.cur"},
        NumberCase{"a_number_past_64_bits_is_no_kept_name",
                   {"unsaved-99999999999999999999.cur", "unsaved-4.cur"},
                   "unsaved-5.cur"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, DiscardRemovesThePair) {
    const auto first = recovery::keep(sampleDrawing(1), "/a.cur");
    const auto second = recovery::keep(sampleDrawing(2), "/b.cur");
    ASSERT_TRUE(first.ok() && second.ok());
    // Given the .cur path alone, discard removes the .path beside it as well.
    EXPECT_TRUE(recovery::discard(second.value()).ok());
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"unsaved-1.cur", "unsaved-1.path"}));
    EXPECT_EQ(recovery::newest().drawing->keptPath, first.value());
    // Already gone is no failure.
    EXPECT_TRUE(recovery::discard(second.value()).ok());
    // Nothing but a kept drawing is deleted.
    const fs::path other = in("notes.cur");
    writeBytes(other, bytesOf("mine"));
    // Lying in the right folder is not enough: the name must be that of a kept drawing, or the
    // file is refused and stays.
    EXPECT_EQ(recovery::discard(other).message(),
              "«" + other.string() + "» — не сохранённый при выходе рисунок");
    EXPECT_TRUE(fs::exists(other));
    // A folder of a kept drawing's name is no drawing either.
    fs::create_directory(in("unsaved-7.cur"));
    // Here the name fits, so the refusal is a different one: it comes from what the entry is, not
    // from what it is called.
    EXPECT_EQ(recovery::discard(in("unsaved-7.cur")).message(),
              "Не удалось удалить «" + in("unsaved-7.cur").string() + "»: это каталог");
    EXPECT_TRUE(fs::is_directory(in("unsaved-7.cur")));
}

// A claim keeps a drawing from every other editor: the next newest is the next unclaimed
// one, claimed is not damaged, and a claim let go makes the drawing free again.
TEST_F(Recovery, ClaimedDrawingsAreSkipped) {
    ASSERT_TRUE(recovery::keep(sampleDrawing(1), "").ok());
    ASSERT_TRUE(recovery::keep(sampleDrawing(2), "").ok());
    // Each result holds its claim for as long as it lives, so the three looks give drawing 2,
    // drawing 1 and then nothing. They have to be named variables: a temporary would drop its
    // claim at the end of the statement. This one is not const because it is let go below.
    recovery::Found first = recovery::newest();
    const recovery::Found second = recovery::newest();
    const recovery::Found third = recovery::newest();
    ASSERT_TRUE(first.drawing && second.drawing);
    EXPECT_TRUE(first.drawing->claim.held());
    EXPECT_EQ(first.drawing->cursor, sampleDrawing(2));
    EXPECT_EQ(second.drawing->cursor, sampleDrawing(1));
    EXPECT_FALSE(third.drawing);
    EXPECT_TRUE(third.notice.empty());
    // Two pairs make four files, so a claim leaves no file of its own in the folder.
    EXPECT_EQ(filesInFolder().size(), 4u);
    // Destroying the drawing ends its claim and leaves its files. The claim in second still
    // stands, so the next look can only give drawing 2.
    first.drawing.reset();
    const recovery::Found again = recovery::newest();
    ASSERT_TRUE(again.drawing);
    EXPECT_EQ(again.drawing->cursor, sampleDrawing(2));
}

// A drawing kept is claimed from the moment it has its name.
TEST_F(Recovery, KeptDrawingIsClaimed) {
    // Unlike keep, this returns the claim along with the path, and the caller decides how long to
    // hold it.
    recovery::Keeping kept = recovery::keepIn(folder_, sampleDrawing(3), "");
    ASSERT_TRUE(kept.ok());
    EXPECT_TRUE(kept.claim.held());
    // The files are in place, but the claim in kept hides them, even from a look made by the same
    // process.
    EXPECT_FALSE(recovery::newest().drawing);
    // Assigning an empty claim releases the one held before; the drawing itself stays and can be
    // found again.
    kept.claim = recovery::Claim();
    const recovery::Found found = recovery::newest();
    ASSERT_TRUE(found.drawing);
    EXPECT_EQ(found.drawing->keptPath, kept.keptPath);
}

// What went to the default folder while the state folder failed comes back too, after
// what the state folder holds.
TEST_F(Recovery, DefaultFolderIsLookedInToo) {
    // The fixture sets XDG_STATE_HOME, so the default folder under HOME is a second folder, apart
    // from the state folder.
    const fs::path fallback = recovery::defaultStateFolder();
    EXPECT_EQ(fallback, scratch_ / "home/.local/state/curedit");
    // The result is a temporary, so its claim is gone when the statement ends; otherwise newest
    // would skip this drawing.
    ASSERT_TRUE(recovery::keepIn(fallback, sampleDrawing(4), "/d.cur").ok());
    ASSERT_TRUE(recovery::keep(sampleDrawing(5), "").ok());
    // Must stay alive during the next look: its claim is what makes newest pass over the state
    // folder and go on to the default one. The drawing there was kept earlier, yet it comes
    // second, so the folder decides before the age.
    const recovery::Found fromState = recovery::newest();
    ASSERT_TRUE(fromState.drawing);
    EXPECT_EQ(fromState.drawing->cursor, sampleDrawing(5));
    const recovery::Found fromDefault = recovery::newest();
    ASSERT_TRUE(fromDefault.drawing);
    EXPECT_EQ(fromDefault.drawing->cursor, sampleDrawing(4));
    // Each folder counts for itself, so this is number 1 although the state folder has its own
    // number 1.
    EXPECT_EQ(fromDefault.drawing->keptPath, fallback / "unsaved-1.cur");
    EXPECT_EQ(fromDefault.drawing->filePath, fs::path("/d.cur"));
}

// A keep that failed says where and why, and claims nothing.
TEST_F(Recovery, FailedKeepNamesTheFolderAndTheReason) {
    // A regular file takes the place of the parent folder, so the state folder below it cannot be
    // created.
    writeBytes(scratch_ / "state", bytesOf("a file"));
    const recovery::Keeping kept = recovery::keepIn(folder_, sampleDrawing(1), "");
    EXPECT_FALSE(kept.ok());
    EXPECT_FALSE(kept.claim.held());
    // The folder and the reason are separate fields, and failure() joins them into one sentence.
    EXPECT_EQ(kept.folder, folder_);
    EXPECT_EQ(kept.reason.shown(), "часть пути не является каталогом");
    EXPECT_EQ(kept.failure().shown(), "Не удалось сохранить рисунок в «" + folder_.string() +
                                          "»: часть пути не является каталогом");
}

class UnwritableFolders : public Recovery, public ::testing::WithParamInterface<const char*> {};

// A regular file where a folder should be: the keep names the state folder, and the file
// stays as it was.
TEST_P(UnwritableFolders, GiveTheReason) {
    // The parameter is the place of the obstructing file: the state folder itself or the folder
    // above it.
    const fs::path fileAt = scratch_ / GetParam();
    fs::create_directories(scratch_ / "state");
    // The folder was made one line earlier for both rows. In this row the file has to stand in its
    // place, and the folder is still empty, so remove can delete it.
    if (fileAt == scratch_ / "state") fs::remove(fileAt);
    writeBytes(fileAt, bytesOf("a file"));
    const auto kept = recovery::keep(sampleDrawing(1), "");
    EXPECT_FALSE(kept.ok());
    // The state folder is the one named in both rows, even where the file in the way is the folder
    // above it.
    EXPECT_NE(kept.message().find("«" + folder_.string() + "»"), std::string::npos)
        << kept.message();
    EXPECT_EQ(readBytes(fileAt), bytesOf("a file"));
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableFolders, ::testing::Values("state/curedit", "state"),
                         [](const auto& info) {
                             // The parameters hold a slash, which a test name may not, so the
                             // names are written out here. The conversion to std::string makes
                             // this compare text; two char pointers would be compared by address.
                             return std::string(info.param) == "state"
                                        ? "a_folder_above_it_is_a_file"
                                        : "state_folder_is_a_file";
                         });

TEST_F(Recovery, ReadOnlyFolderGivesTheReason) {
    // Run without privileges for the same reason as the renaming test: root could write here in
    // spite of the mode.
    const auto outcome = runUnprivileged([] {
        TempDir state;
        const Variable variable("XDG_STATE_HOME", state.path().c_str());
        const fs::path folder = state / "curedit";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        const auto kept = recovery::keep(sampleDrawing(1), "");
        // The rights come back before the callback returns, so that the scratch folder can be
        // removed.
        fs::permissions(folder, fs::perms::owner_all);
        const bool empty = fs::is_empty(folder);
        // One string carries both results: if the failed keep left a file behind, the words added
        // at the end make the ends_with check below fail.
        return kept.message() + (empty ? "" : " (files were left)");
    });
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->ends_with("»: доступ запрещён")) << *outcome;
}

}  // namespace
}  // namespace curedit
