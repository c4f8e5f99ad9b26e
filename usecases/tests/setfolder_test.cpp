/*
 * Drives SetFolder against real files in a scratch folder and checks both what it reports and what
 * is left on disk. The first tests put, empty and undo roles, comparing files byte for byte with
 * what was there before, and ask which file an edit would open. The parameterised test calls the
 * static keepOneFilePerRole directly, with no SetFolder object, over one fixed layout of files.
 */
#include "usecases/setfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cursorfile/opencursor.h"
#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

namespace fs = std::filesystem;
using testing::fixture;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// The result is dereferenced without a check, so path must name a file that opens; the tests pass
// only valid fixtures.
Cursor cursorIn(const fs::path& path) { return openCursorFile(path)->cursor; }

// Put, empty and undo, each step put back byte for byte, by the one-file-per-role rule.
TEST(SetFolder, EveryChangeIsOneStepThatUndoPutsBackExactly) {
    TempDir dir;
    const fs::path folder = dir / "set";
    fs::create_directories(folder);
    const auto arrow = readBytes(fixture("valid/all_kinds.cur"));
    writeBytes(folder / "left_ptr.cur", arrow);
    SetFolder set(folder);
    ASSERT_TRUE(set.readProblem().empty());
    EXPECT_FALSE(set.canUndo());

    const Cursor animation = cursorIn(fixture("animated/valid/one_rate.ani"));
    ASSERT_TRUE(set.put(RoleId::LeftPtr, animation));
    EXPECT_FALSE(fs::exists(folder / "left_ptr.cur")) << "one file per role";
    EXPECT_EQ(*set.cursors().find(RoleId::LeftPtr), animation);
    const Result<bool> emptied = set.empty(RoleId::LeftPtr);
    ASSERT_TRUE(emptied && emptied.value());
    EXPECT_FALSE(fs::exists(folder / "left_ptr.ani"));
    // The role is already empty, so this call succeeds with false. It must add no undo step, or
    // the first undo below would return nothing useful instead of the animation.
    const Result<bool> again = set.empty(RoleId::LeftPtr);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again.value()) << "nothing there: no step";

    // Two steps are on record, the put and the first empty, and they come back in reverse: this
    // undo restores the animation, the next one the original arrow.
    auto undone = set.undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone.value(), std::vector<RoleId>{RoleId::LeftPtr});
    EXPECT_EQ(*set.cursors().find(RoleId::LeftPtr), animation);
    ASSERT_TRUE(set.undo());
    EXPECT_EQ(readBytes(folder / "left_ptr.cur"), arrow);
    EXPECT_FALSE(fs::exists(folder / "left_ptr.ani"));
    EXPECT_FALSE(set.canUndo());
    // Undo with no steps left is a success holding an empty list, not an error.
    EXPECT_TRUE(set.undo()->empty());
}

TEST(SetFolder, ARoleThatCannotBeKeptIsNotReplaced) {
    TempDir dir;
    const fs::path folder = dir / "set";
    // A folder sits on the name of the role's other file, so put can't clear it away. It has to
    // refuse before leaving a watch.cur behind or recording a step.
    fs::create_directories(folder / "watch.ani");
    SetFolder set(folder);
    EXPECT_FALSE(set.put(RoleId::Watch, cursorIn(fixture("valid/default.cur"))));
    EXPECT_FALSE(fs::exists(folder / "watch.cur"));
    EXPECT_TRUE(fs::is_directory(folder / "watch.ani"));
    EXPECT_FALSE(set.canUndo());
}

TEST(SetFolder, TheFileToEditIsTheOneReadElseTheOneANewDrawingGets) {
    TempDir dir;
    const fs::path folder = dir / "set";
    fs::create_directories(folder);
    writeBytes(folder / "watch.ani", readBytes(fixture("animated/valid/one_rate.ani")));
    SetFolder set(folder);
    EXPECT_EQ(set.fileToEdit(RoleId::Watch).path, folder / "watch.ani");
    EXPECT_TRUE(set.fileToEdit(RoleId::Watch).exists);
    EXPECT_EQ(set.fileToEdit(RoleId::Xterm).path, folder / "xterm.cur");
    EXPECT_FALSE(set.fileToEdit(RoleId::Xterm).exists);
}

struct SavedRow {
    const char* name;
    const char* saved;  // in the set folder unless it starts with "../"
    // An empty string means that the row expects no removal.
    const char* removed;
    const char* kept;
};

class KeepOneFilePerRole : public ::testing::TestWithParam<SavedRow> {};

TEST_P(KeepOneFilePerRole, RemovesOnlyTheSavedRolesOtherFile) {
    TempDir dir;
    const fs::path folder = dir / "set";
    fs::create_directories(folder);
    for (const char* name : {"left_ptr.cur", "left_ptr.ani", "../left_ptr.ani", "xterm.cur"})
        writeBytes(folder / name, {1});
    // A folder rather than a file, for the row that saves watch.ani: it bears the other name of
    // that role and must survive.
    fs::create_directories(folder / "watch.cur");
    ASSERT_TRUE(SetFolder::keepOneFilePerRole(folder, folder / GetParam().saved));
    // Joining an empty name to folder gives the folder itself, which exists, so the check would
    // fail for rows that remove nothing.
    if (*GetParam().removed) {
        EXPECT_FALSE(fs::exists(folder / GetParam().removed));
    }
    EXPECT_TRUE(fs::exists(folder / GetParam().kept));
}

INSTANTIATE_TEST_SUITE_P(
    Saves, KeepOneFilePerRole,
    ::testing::Values(SavedRow{"StillGoesAnimated", "left_ptr.ani", "left_ptr.cur", "left_ptr.ani"},
                      SavedRow{"AnimatedGoesStill", "left_ptr.cur", "left_ptr.ani", "left_ptr.cur"},
                      SavedRow{"AFolderOfTheOtherNameStays", "watch.ani", "", "watch.cur"},
                      SavedRow{"NoRolesName", "notes.cur", "", "left_ptr.ani"},
                      SavedRow{"NoCursorExtension", "left_ptr.png", "", "left_ptr.ani"},
                      SavedRow{"AnotherFolder", "../left_ptr.cur", "", "../left_ptr.ani"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curedit
