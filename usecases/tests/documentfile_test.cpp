// The document's file actions against a scratch folder, with the front end's hooks recorded:
// what each action does to the session, to the files, and what it hands to the hooks.

#include "usecases/documentfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "cursorfile/xcursorwriter.h"

namespace curedit {
namespace {

namespace fs = std::filesystem;

// Cuts the string to the bytes that were really read, so a short or missing file gives a shorter
// or empty string and a comparison with a signature fails, without zero padding in the message.
std::string fileStart(const fs::path& path, std::size_t length) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(length, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// One cell in row 0 is enough to tell drawings apart: the tests pass different columns, so the
// drawing found in the session shows which step put it there.
Document drawingWith(int column, CellKind kind = CellKind::Black) {
    Document document;
    document.setCell(column, 0, kind);
    return document;
}

// A scratch folder, the session, and every call of the hooks.
class DocumentFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's in place, so it needs a writable string,
        // and pattern holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "documentfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // The hooks read rule and tidying when they are called, not when the DocumentFile is made, so
    // a test can change the answer between two actions of the same object. They capture this, so
    // the object must not outlive the fixture. The designated initializers have to keep the order
    // in which the hooks are declared.
    DocumentFile documentFile() {
        return DocumentFile(
            session, {.open =
                          [this](const std::string& path) {
                              asked.push_back(path);
                              return rule;
                          },
                      .discardKept = [this](const std::string& kept) { discarded.push_back(kept); },
                      .keepOneFilePerRole =
                          [this](const std::string& set, const std::string& saved) {
                              // Folder and file are joined by a space, so one string comparison
                              // checks both arguments and their order.
                              tidied.push_back(set + " " + saved);
                              return tidying;
                          },
                      .noteRecent = [this](const std::string& path) { noted.push_back(path); }});
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
    Session session{"/start"};
    // What the open rule gives.
    Result<OpenedCursor> rule = OpenedCursor{Cursor(drawingWith(3)), false, {}};
    // What the keepOneFilePerRole hook answers; a test sets a failure to play a file that could
    // not be removed.
    Status tidying = Status::success();
    // One list for each hook, in the order of the calls; an empty list shows that the hook was not
    // called.
    std::vector<std::string> asked, discarded, tidied, noted;
};

// An open by the rule: the session takes the drawing as the rule made it.
struct OpenCase {
    const char* name;
    // Goes into the rule's answer and is expected back in two places: in the session's file
    // identity and as isModified.
    bool converted;
    const char* notice;  // "" for none
    bool refused;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class Opens : public DocumentFileTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(Opens, PutTheRulesDrawingInTheSessionAndNoteTheFile) {
    const OpenCase& c = GetParam();
    if (c.refused)
        rule = Result<OpenedCursor>::failure(std::string("Не удалось открыть файл «x»"));
    else
        rule = OpenedCursor{Cursor(drawingWith(5)), c.converted,
                            *c.notice ? Text::verbatim(c.notice) : Text()};
    const DocumentFile::Outcome opened = documentFile().open(path("a.cur"));
    // The rule is asked exactly once, also in the row where it refuses.
    EXPECT_EQ(asked, std::vector<std::string>{path("a.cur")});
    EXPECT_EQ(opened.ok(), !c.refused);
    EXPECT_EQ(opened.notice.shown(), c.notice);
    if (c.refused) {
        EXPECT_EQ(opened.status.message(), "Не удалось открыть файл «x»");
        EXPECT_EQ(session.document(), Document()) << "nothing changed";
        EXPECT_FALSE(session.canUndo());
        EXPECT_TRUE(noted.empty());
        return;
    }
    EXPECT_EQ(session.document(), drawingWith(5));
    EXPECT_EQ(session.file(), (FileIdentity{path("a.cur"), c.converted}));
    // A converted drawing differs from what its file holds, so it counts as unsaved from the
    // start, while an exact one does not.
    EXPECT_EQ(session.isModified(), c.converted);
    EXPECT_EQ(noted, std::vector<std::string>{path("a.cur")});
    EXPECT_TRUE(session.undo()) << "one step of the history";
}

INSTANTIATE_TEST_SUITE_P(Table, Opens,
                         ::testing::Values(OpenCase{"Exact", false, "", false},
                                           OpenCase{"ConvertedWithItsNotice", true,
                                                    "переведено в чёрно-белое", false},
                                           OpenCase{"Refused", false, "", true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DocumentFileTest, AFileIsTheDrawingsByItsAbsolutePath) {
    // The current folder belongs to the whole process, so it is put back at the end, before
    // TearDown deletes the folder it points into. The checks in between are EXPECT, which does not
    // return early, so that last line is reached.
    const fs::path before = fs::current_path();
    fs::create_directory(folder / "sub");
    fs::current_path(folder / "sub");
    EXPECT_TRUE(documentFile().open("../sub//./b.cur").ok());
    EXPECT_EQ(asked, std::vector<std::string>{"../sub//./b.cur"}) << "the rule names it as given";
    // From folder/sub, the path ../sub//./b.cur becomes folder/sub/b.cur. No such file is there:
    // the hook's answer takes the place of reading it.
    EXPECT_EQ(session.file().path, path("sub/b.cur"));
    EXPECT_TRUE(documentFile().save("c.cur").ok());
    EXPECT_EQ(session.file().path, path("sub/c.cur"));
    fs::current_path(before);
}

TEST_F(DocumentFileTest, ARoleIsEditedWhereItsFileIsConvertedOrNot) {
    DocumentFile file = documentFile();
    // The rule reports a conversion, yet the identity expected below carries false: a role goes on
    // being edited in its own file, whereas a plain open passes the flag on.
    rule = OpenedCursor{Cursor(drawingWith(7)), true, Text::verbatim("взят первый кадр")};
    const DocumentFile::Outcome edited = file.editRole(path("set/left_ptr.cur"), true);
    ASSERT_TRUE(edited.ok());
    EXPECT_EQ(edited.notice.shown(), "взят первый кадр");
    EXPECT_EQ(session.document(), drawingWith(7));
    EXPECT_EQ(session.file(), (FileIdentity{path("set/left_ptr.cur"), false}));
    EXPECT_EQ(noted, std::vector<std::string>{path("set/left_ptr.cur")});

    // A role without a file: an empty drawing of that file, asked of nobody.
    asked.clear();
    ASSERT_TRUE(file.editRole(path("set/wait.ani"), false).ok());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(session.cursor(), Cursor());
    EXPECT_EQ(session.file(), (FileIdentity{path("set/wait.ani"), false}));
    // Still the one entry of the first edit: a role without a file adds nothing to the recent
    // files.
    EXPECT_EQ(noted.size(), 1u);

    // Refused after two edits that worked, so the session must still hold the second one,
    // wait.ani.
    rule = Result<OpenedCursor>::failure(std::string("refused"));
    EXPECT_EQ(file.editRole(path("set/help.cur"), true).status.message(), "refused");
    EXPECT_EQ(session.file().path, path("set/wait.ani")) << "nothing changed";
}

TEST_F(DocumentFileTest, ASaveWritesTheCursorAndBringsAlongAllItShould) {
    // The last argument is the path of a kept copy of unsaved work. The file need not exist here,
    // as the session's path is merely handed to the discardKept hook once the drawing is saved.
    session.restore(Cursor(drawingWith(2)), "", "/state/unsaved-3.cur");
    DocumentFile file = documentFile();
    const DocumentFile::Outcome saved = file.save(path("arrow.cur"));
    ASSERT_TRUE(saved.ok()) << saved.status.message();
    EXPECT_EQ(fs::file_size(folder / "arrow.cur"), 326u);
    EXPECT_FALSE(session.isModified());
    EXPECT_EQ(session.file(), (FileIdentity{path("arrow.cur"), false}));
    EXPECT_EQ(discarded, std::vector<std::string>{"/state/unsaved-3.cur"});
    EXPECT_EQ(noted, std::vector<std::string>{path("arrow.cur")});
    // This session has not been through editRole, so there is no set folder to tidy.
    EXPECT_TRUE(tidied.empty()) << "no set was edited";

    // Nothing kept any more: nothing more to discard. Two frames are an animated cursor.
    ASSERT_TRUE(session.addFrame(NewFrame::Copy));
    // Both the second frame and the .ani name call for the animated format, whose files begin with
    // RIFF.
    ASSERT_TRUE(file.save(path("busy.ani")).ok());
    EXPECT_EQ(fileStart(folder / "busy.ani", 4), "RIFF");
    EXPECT_EQ(discarded.size(), 1u);
}

TEST_F(DocumentFileTest, ASaveAfterARoleKeepsOneFileARoleAndTellsWhyNot) {
    DocumentFile file = documentFile();
    fs::create_directory(folder / "set");
    // editRole is what ties later saves to the set: the parent folder of this path, path("set"),
    // becomes the first argument of the tidying hook, even when the save goes to another folder.
    ASSERT_TRUE(file.editRole(path("set/wait.cur"), false).ok());
    ASSERT_TRUE(file.save(path("set/wait.cur")).ok());
    EXPECT_EQ(tidied, std::vector<std::string>{path("set") + " " + path("set/wait.cur")});

    // Tidying is a follow-up to a finished write, so its failure is told in tidied while ok()
    // stays true.
    tidying = Status::failure(std::string("Не удалось удалить файл «wait.ani»"));
    const DocumentFile::Outcome saved = file.save(path("elsewhere.cur"));
    EXPECT_TRUE(saved.ok()) << "the save itself was made";
    EXPECT_EQ(saved.tidied.message(), "Не удалось удалить файл «wait.ani»");
    EXPECT_EQ(tidied.back(), path("set") + " " + path("elsewhere.cur"))
        << "the rule decides what lies in the set";
}

TEST_F(DocumentFileTest, AFailedSaveChangesNothing) {
    // The kept copy, the role and the change are there to give the checks below something to
    // catch: a save that discarded, noted or tidied before it wrote would leave a trace in the
    // lists.
    session.restore(Cursor(drawingWith(2)), "", "/state/unsaved-3.cur");
    DocumentFile file = documentFile();
    ASSERT_TRUE(file.editRole(path("set/wait.cur"), false).ok());
    ASSERT_TRUE(session.change(drawingWith(4)));
    // Drops what the preparation may have noted, so the list speaks for the save alone.
    noted.clear();
    // The parent folders do not exist and a save does not create them, so the write fails.
    const DocumentFile::Outcome saved = file.save(path("missing/folder/x.cur"));
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.status.message().find("x.cur"), std::string::npos) << saved.status.message();
    EXPECT_TRUE(session.isModified());
    EXPECT_EQ(session.file().path, path("set/wait.cur"));
    EXPECT_TRUE(discarded.empty());
    EXPECT_TRUE(noted.empty());
    EXPECT_TRUE(tidied.empty());
}

TEST_F(DocumentFileTest, AnXcursorExportTellsOfInverseCellsAndChangesNoFileOfTheDrawing) {
    DocumentFile file = documentFile();
    // The drawing is still empty and has no inverse cell, hence no notice. Xcur is the signature
    // an Xcursor file begins with.
    const DocumentFile::Outcome plain = file.exportXcursor(path("plain"));
    ASSERT_TRUE(plain.ok()) << plain.status.message();
    EXPECT_TRUE(plain.notice.empty());
    EXPECT_EQ(fileStart(folder / "plain", 4), "Xcur");

    // Xcursor pixels have colour and opacity but no way to invert the screen beneath them, so a
    // single inverse cell is enough to call for the notice.
    ASSERT_TRUE(session.change(drawingWith(1, CellKind::Inverse)));
    const DocumentFile::Outcome inverse = file.exportXcursor(path("inverse"));
    ASSERT_TRUE(inverse.ok());
    EXPECT_EQ(inverse.notice.shown(), Text(kInverseCellsText).shown());
    EXPECT_EQ(session.file(), FileIdentity{}) << "an export is no save";
    EXPECT_TRUE(session.isModified());
    EXPECT_TRUE(noted.empty());

    // As with a save, a missing folder is not created and the export fails.
    EXPECT_FALSE(file.exportXcursor(path("missing/x")).ok());
}

}  // namespace
}  // namespace curedit
