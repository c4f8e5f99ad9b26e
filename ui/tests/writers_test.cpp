// Every writer of the editor against the same failing disks: each says why in its own words
// and leaves the folder it wrote into exactly as it was.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>

#include "cursorfile/cursorfile.h"
#include "cursorfile/pngimage.h"
#include "cursorfile/tests/faults.h"
#include "cursorfile/tests/testsupport.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/theme.h"
#include "usecases/recovery.h"

namespace curedit {
namespace {

namespace fs = std::filesystem;
using testing::FileFault;
using testing::snapshot;
using testing::TempDir;

// Runs each of the editor's file writers through one table of rows, first against failing file
// operations and then against the system's own. A row prepares a scratch folder, writes a drawing
// into it and builds the message expected when that write fails. Both tests take their snapshot
// between the preparing and the writing, so whatever the preparing step leaves is what a failed
// write has to preserve. The helpers ahead of the table bring the different writers to one
// signature that returns a Status, so the test bodies need not know which writer they run.
struct Writer {
    const char* name;
    // Puts what the folder holds before the write (an earlier file, a kept drawing, a theme).
    std::function<void(const fs::path& dir)> prepare;
    // Writes a drawing into dir through ops; the outcome.
    std::function<Status(const fs::path& dir, const Document&, const FileOps&)> write;
    // The message, given dir and the reason.
    std::function<std::string(const fs::path& dir, const std::string& reason)> message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes. The test names don't come from here but from the
// lambdas given to the instantiations.
void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

std::string saveFailure(const fs::path& path, const std::string& reason) {
    return "Не удалось сохранить файл «" + path.string() + "»: " + reason;
}

// Preparing and writing build the same request, so in the rows that prepare a theme the second
// install meets the one the first made. The icon folder lies inside dir to keep the whole install
// within the snapshot.
ThemeInstall themeRequest(const fs::path& dir) {
    return ThemeInstall{dir / "icons", "mine", "xterm", "Adwaita", false};
}

// The arrow and the text cursor, both of that drawing.
CursorSet twoRoles(const Document& drawing) {
    CursorSet set;
    set.set(RoleId::LeftPtr, Cursor(drawing));
    set.set(RoleId::Xterm, Cursor(drawing));
    return set;
}

// Every outcome but Installed counts as a failure, and its message is passed on unchanged because
// the fault test compares the whole text.
Status installed(const InstallResult& result) {
    return result.outcome == InstallOutcome::Installed ? Status::success()
                                                       : Status::failure(result.message);
}

// The folder reaches recovery::keep only through the environment, which belongs to the whole
// process, so this must not run beside other code that reads or sets XDG_STATE_HOME.
Status kept(const fs::path& dir, const Document& document, const FileOps& ops) {
    ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
    // Held in a local so that the variable is unset before the outcome is returned.
    const Result<fs::path> result = recovery::keep(Cursor(document), "/a.cur", ops);
    ::unsetenv("XDG_STATE_HOME");
    return result.status();
}

void earlierFile(const fs::path& path) {
    testing::writeBytes(path, std::vector<std::uint8_t>(1000, 'o'));
}

// Built on the first call, so the list is ready whenever the instantiations ask for it. Each name
// becomes part of a test name and must therefore be unique and made of letters, digits and
// underscores.
const std::vector<Writer>& writers() {
    static const std::vector<Writer> all{
        {"cursor", [](const fs::path& dir) { earlierFile(dir / "x.cur"); },
         [](const fs::path& dir, const Document& d, const FileOps& ops) {
             return writeCursorFile(dir / "x.cur", d, ops);
         },
         [](const fs::path& dir, const std::string& reason) {
             return saveFailure(dir / "x.cur", reason);
         }},
        {"xcursor", [](const fs::path& dir) { earlierFile(dir / "x"); },
         [](const fs::path& dir, const Document& d, const FileOps& ops) {
             return writeXcursorFile(dir / "x", d, ops);
         },
         [](const fs::path& dir, const std::string& reason) {
             return saveFailure(dir / "x", reason);
         }},
        {"png", [](const fs::path& dir) { earlierFile(dir / "x.png"); },
         [](const fs::path& dir, const Document& d, const FileOps& ops) {
             // Enlarged, so that the file is well past every fault's budget.
             return writePngFile(dir / "x.png", d, {.scale = 8}, ops);
         },
         [](const fs::path& dir, const std::string& reason) {
             return saveFailure(dir / "x.png", reason);
         }},
        {"kept_drawing",
         [](const fs::path& dir) { ASSERT_TRUE(kept(dir, Document(), systemFileOps()).ok()); },
         kept,
         [](const fs::path& dir, const std::string& reason) {
             // The expected text names the folder the drawings are kept in, not a file as in the
             // other rows.
             return "Не удалось сохранить рисунок в «" + (dir / "curedit").string() +
                    "»: " + reason;
         }},
        {"new_theme", [](const fs::path&) {},
         [](const fs::path& dir, const Document& d, const FileOps& ops) {
             return installed(installIntoTheme(d, themeRequest(dir), ops));
         },
         [](const fs::path& dir, const std::string& reason) {
             return saveFailure(dir / "icons" / "mine" / "cursors" / "xterm", reason);
         }},
        {"theme_with_the_role",
         [](const fs::path& dir) {
             // A failed ASSERT leaves only this lambda, not the test that called it, and compiles
             // only because the lambda returns void. The blank drawing installed here differs from
             // the one written later, so a successful second install shows in the snapshot.
             ASSERT_TRUE(installed(installIntoTheme(Document(), themeRequest(dir))).ok());
         },
         [](const fs::path& dir, const Document& d, const FileOps& ops) {
             return installed(installIntoTheme(d, themeRequest(dir), ops));
         },
         [](const fs::path& dir, const std::string& reason) {
             return saveFailure(dir / "icons" / "mine" / "cursors" / "xterm", reason);
         }},
        // A whole set fails on its first role's file, and what there was stays.
        {"new_theme_of_a_set", [](const fs::path&) {},
         [](const fs::path& dir, const Document& d, const FileOps& ops) {
             return installed(installSetIntoTheme(twoRoles(d), themeRequest(dir), ops));
         },
         [](const fs::path& dir, const std::string& reason) {
             // Although the request names xterm, a set reports the left_ptr file.
             return saveFailure(dir / "icons" / "mine" / "cursors" / "left_ptr", reason);
         }},
        {"theme_with_the_set",
         [](const fs::path& dir) {
             ASSERT_TRUE(
                 installed(installSetIntoTheme(twoRoles(Document()), themeRequest(dir))).ok());
         },
         [](const fs::path& dir, const Document& d, const FileOps& ops) {
             return installed(installSetIntoTheme(twoRoles(d), themeRequest(dir), ops));
         },
         [](const fs::path& dir, const std::string& reason) {
             return saveFailure(dir / "icons" / "mine" / "cursors" / "left_ptr", reason);
         }},
    };
    return all;
}

class EveryWriter : public ::testing::TestWithParam<std::tuple<Writer, FileFault>> {};

TEST_P(EveryWriter, SaysWhyAndLeavesTheFolderAsItWas) {
    const auto& [writer, fault] = GetParam();
    TempDir dir;
    writer.prepare(dir.path());
    const auto before = snapshot(dir.path());
    // The fixed argument gives both tests the same drawing, so the fault is what differs between
    // them.
    const Status status = writer.write(dir.path(), testing::randomDrawing(3), fault.ops());
    ASSERT_FALSE(status.ok());
    // Compared whole, so a change to a writer's wording or to the path it reports must be made in
    // its row too.
    EXPECT_EQ(status.message(), writer.message(dir.path(), fault.reason));
    EXPECT_EQ(snapshot(dir.path()), before);
}

// Crosses the eight writers with every fault; the cursor row, for example, gives names that start
// with "cursor_" and end with the fault's name.
INSTANTIATE_TEST_SUITE_P(Faults, EveryWriter,
                         ::testing::Combine(::testing::ValuesIn(writers()),
                                            ::testing::ValuesIn(testing::fileFaults())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The same writers on a sound disk change the folder: the faults above are what stopped them.
class SoundDisk : public ::testing::TestWithParam<Writer> {};

TEST_P(SoundDisk, WritesAndLeavesNoTemporaryBehind) {
    TempDir dir;
    GetParam().prepare(dir.path());
    const auto before = snapshot(dir.path());
    ASSERT_TRUE(GetParam().write(dir.path(), testing::randomDrawing(3), systemFileOps()).ok());
    const auto after = snapshot(dir.path());
    EXPECT_NE(after, before);
    // Only the last part of each entry's path is tested, so a temporary left in a nested theme
    // folder is caught as well.
    for (const auto& [name, kind] : after)
        EXPECT_FALSE(isTemporaryName(fs::path(name).filename().string())) << name;
}

INSTANTIATE_TEST_SUITE_P(Writers, SoundDisk, ::testing::ValuesIn(writers()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curedit
