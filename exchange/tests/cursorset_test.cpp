/*
 * Checks how a set of cursors, one per role, is written to a set folder, built into a Windows
 * scheme or an Xcursor theme, and imported again. The tests that write do so under a TempDir, then
 * compare what comes back with the cursors that went in. A built install.inf is decoded by the
 * small reader here, utf16File then parse then expand, and not by the importer, so an error shared
 * by writer and importer cannot cancel itself out. One test loads a built theme through libXcursor
 * in a child process for the same reason. Text encodings and folder names are checked by
 * parameterised suites, one row per case.
 */
#include "exchange/cursorset.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cursorfile/cursorfile.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/tests/testsupport.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/scheme.h"

// Last: Xlib, which it includes, defines macros named like our own types.
#include <X11/Xcursor/Xcursor.h>

namespace curedit {
namespace {

namespace fs = std::filesystem;
using testing::fixture;
using testing::randomDrawing;
using testing::readBytes;
using testing::runInChild;
using testing::TempDir;
using testing::writeBytes;

// An existing file is truncated. The temporary stream is flushed and closed at the end of the
// statement, so the next line of a test can already read the text. A failed open raises nothing,
// so the folder has to exist first.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const fs::path& path) {
    const auto bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Every role drawn; the two busy pointers are animations whose frames show for different times.
CursorSet fullSet() {
    CursorSet set;
    // The seed differs from role to role, so a cursor that ends up under the wrong role shows in a
    // comparison. The two busy roles get a still drawing here too, which the loop below replaces.
    for (const CursorRole& role : cursorRoles())
        set.set(role.id, Cursor(randomDrawing(100 + static_cast<unsigned>(role.id))));
    for (const RoleId role : {RoleId::Watch, RoleId::LeftPtrWatch}) {
        std::vector<Frame> frames;
        for (unsigned i = 0; i < 3; ++i) {
            // An animation has one hotspot: the first frame's.
            Document drawing = randomDrawing(200 + 10 * static_cast<unsigned>(role) + i);
            if (i > 0) drawing.setHotspot(frames.front().document.hotspot());
            // The delays are 40, 50 and 60 ms. An .ani file counts in sixtieths of a second, where
            // 40 ms is 2.4 and 60 ms is 3.6, so sets compare equal after a round trip only if the
            // exact delays are kept as well.
            frames.push_back({drawing, 40 + 10 * i});
        }
        set.set(role, Cursor(frames));
    }
    return set;
}

// ---- The tests' own reading of an install.inf: sections of lines, %key% from [Strings].

struct Inf {
    // Lines stay in file order within their section, which the tests rely on when they take the
    // first one with at(0). The lines of [Strings] are kept here as well as split into the map
    // below.
    std::map<std::string, std::vector<std::string>> sections;
    std::map<std::string, std::string> strings;
};

// Spaces and the carriage return go first, so that a quote can be recognised at either end. One
// pair of quotes is then taken off, and spaces inside it stay: they belong to the value.
std::string strip(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

// Splits at line feeds and leaves the carriage returns to strip. A last line without a line feed
// is still read: end becomes the size, and start, one past it, ends the loop. A section that
// appears twice has its lines joined under one name.
Inf parse(const std::string& text) {
    Inf inf;
    std::string section;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = strip(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // For "[Strings]" the bracket is found at 8, so 7 characters are taken from position
            // 1.
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        inf.sections[section].push_back(line);
        // The first equals sign divides key from value, so a value may hold more of them. Both
        // halves go through strip, because the spaces and quotes around them are not part of
        // either.
        const auto equals = line.find('=');
        if (section == "Strings" && equals != std::string::npos)
            inf.strings[strip(line.substr(0, equals))] = strip(line.substr(equals + 1));
    }
    return inf;
}

// One pass from left to right, and text put in for a key is not searched again. With CUR_DIR
// standing for Cursors\s, "%10%\%CUR_DIR%\Wait.cur" becomes "%10%\Cursors\s\Wait.cur". A percent
// sign with no partner is copied as it is.
std::string expand(const std::string& text, const Inf& inf) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto close = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
        if (close == std::string::npos) {
            out += text[i];
            continue;
        }
        const std::string key = text.substr(i + 1, close - i - 1);
        // An unknown key is put back with both its signs. The tests need that for %10%, which is a
        // folder of Windows and not an entry of [Strings]. Copying the pair as a whole also keeps
        // its closing sign from being taken for the start of the next key.
        out += inf.strings.count(key) ? inf.strings.at(key) : "%" + key + "%";
        i = close;
    }
    return out;
}

// The text of a UTF-16LE file with its byte order mark, as UTF-8; empty when it is none.
std::string utf16File(const fs::path& path) {
    const auto bytes = readBytes(path);
    // An odd length cannot be UTF-16, and it would make the loop below read one byte past the end.
    // The empty result holds no sections once parsed, so a test that looks for one fails.
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE || bytes.size() % 2 != 0)
        return {};
    std::string out;
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        const unsigned c = bytes[i] | bytes[i + 1] << 8;  // the scheme's text is all in the BMP
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The letter Ж is stored as 16 04, which makes c 0x0416. Its upper bits give 0xC0 |
            // 0x10 = 0xD0 and its lower six give 0x80 | 0x16 = 0x96, the two UTF-8 bytes of that
            // letter.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(SetBuild, WindowsSchemeListsTheSeventeenFilesInOrderEachExact) {
    TempDir dir;
    CursorSet set = fullSet();
    // A file of another program, inverse cells included, must come out byte for byte.
    const auto allKinds = readBytes(fixture("valid/all_kinds.cur"));
    set.set(RoleId::Xterm, Cursor(decodeCursor(allKinds, "all_kinds.cur").value()));
    const auto report =
        buildSet(set, {"Моя схема", "", ""}, {dir / "scheme", BuildTarget::Windows});
    ASSERT_TRUE(report) << report.message.shown();
    EXPECT_TRUE(report.report.missing.empty());

    const Inf inf = parse(utf16File(dir / "scheme" / "install.inf"));
    ASSERT_EQ(inf.sections.count("Version"), 1u);
    // The quotes are still there because strip removes a pair only when it encloses the whole
    // line, and this line begins with a letter.
    EXPECT_EQ(inf.sections.at("Version").at(0), "signature=\"$CHICAGO$\"");
    const auto& install = inf.sections.at("DefaultInstall");
    EXPECT_NE(std::find_if(install.begin(), install.end(),
                           [](const std::string& l) { return l.rfind("CopyFiles", 0) == 0; }),
              install.end());
    // The line is looked for in every section, so a second copy under another name would fail the
    // count below. The match is made before expanding, which means the registry path has to stand
    // in the file literally.
    std::vector<std::string> schemeLines;
    for (const auto& [name, lines] : inf.sections)
        for (const std::string& line : lines)
            if (line.rfind("HKCU,\"Control Panel\\Cursors\\Schemes\"", 0) == 0)
                schemeLines.push_back(expand(line, inf));
    ASSERT_EQ(schemeLines.size(), 1u);
    const std::string line = schemeLines[0];
    EXPECT_NE(line.find(",\"Моя схема\",,"), std::string::npos) << line;
    // The paths are the last quoted field of the line. rfind gives the comma before its opening
    // quote, so 2 is added to step over both, and 3 is taken from the length for comma, opening
    // quote and closing quote. A path with a quote in it would break this.
    const std::string list =
        line.substr(line.rfind(",\"") + 2, line.size() - line.rfind(",\"") - 3);
    std::vector<std::string> paths;
    for (std::size_t start = 0;;) {
        const auto comma = list.find(',', start);
        // With no comma left the count is huge and substr stops at the end of the text, so the
        // last path is stored before the loop breaks. Empty places are kept: 16 commas give 17
        // entries whatever stands between them.
        paths.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    ASSERT_EQ(paths.size(), 17u) << list;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string prefix = "%10%\\Cursors\\Моя схема\\";
        // This has to be an assertion that stops the test, because the next line cuts the prefix
        // off by its length alone.
        ASSERT_EQ(paths[i].rfind(prefix, 0), 0u) << paths[i];
        const std::string file = paths[i].substr(prefix.size());
        // A role's number is also its place in the scheme's list, which is what ties paths[i] to a
        // cursor. The pointer may be dereferenced because fullSet leaves no role empty.
        const Cursor& expected = *set.find(static_cast<RoleId>(i));
        const auto opened = openCursorFile(dir / "scheme" / file);
        ASSERT_TRUE(opened) << opened.message();
        EXPECT_EQ(opened->cursor, expected) << file << " is not the cursor of role " << i;
        if (expected.frameCount() > 1) {
            EXPECT_TRUE(file.ends_with(".ani")) << file;
        } else {
            EXPECT_TRUE(file.ends_with(".cur")) << file;
            // A still cursor has to be written in the form the editor keeps itself: it opens
            // without conversion and has the one fixed size.
            EXPECT_FALSE(opened->converted) << file;
            EXPECT_EQ(readBytes(dir / "scheme" / file).size(), kCursorFileSize) << file;
        }
    }
    EXPECT_EQ(readBytes(dir / "scheme" / "IBeam.cur"), allKinds);
}

TEST(SetBuild, EmptyRolesAreLeftOutOfTheSchemeAndNamed) {
    TempDir dir;
    CursorSet set;
    set.set(RoleId::Watch, Cursor(randomDrawing(1)));
    const auto report = buildSet(set, {"s", "", ""}, {dir / "out", BuildTarget::Windows});
    ASSERT_TRUE(report) << report.message.shown();
    EXPECT_EQ(report.report.missing.size(), 16u);
    const Inf inf = parse(utf16File(dir / "out" / "install.inf"));
    const std::string line = expand(inf.sections.at("Scheme.Reg").at(0), inf);
    // Windows takes the roles by their place in the list, so an empty role must still leave its
    // comma. Watch has place 3 counted from zero, hence three commas between the opening quote and
    // its path.
    EXPECT_NE(line.find("\",,,%10%\\Cursors\\s\\Wait.cur,,,,,"), std::string::npos) << line;
    EXPECT_TRUE(fs::exists(dir / "out" / "Wait.cur"));
    EXPECT_FALSE(fs::exists(dir / "out" / "Arrow.cur"));
    const auto summary = report.report.summary();
    ASSERT_FALSE(summary.empty());
    EXPECT_NE(summary.back().shown().find("«Обычная стрелка»"), std::string::npos);
}

TEST(SetRoundTrip, SetToSchemeToSetKeepsEveryCellAndHotspot) {
    TempDir dir;
    CursorSet set = fullSet();
    set.remove(RoleId::Pin);  // an empty role stays empty
    ASSERT_TRUE(writeSetFolder(dir / "set", set, {"Набор", "", ""}));
    const auto read = readSetFolder(dir / "set");
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->cursors, set);
    EXPECT_EQ(read->info.name, "Набор");
    ASSERT_TRUE(buildSet(read->cursors, read->info, {dir / "scheme", BuildTarget::Windows}));
    const auto back = importSet(dir / "scheme");
    ASSERT_TRUE(back) << back.message();
    EXPECT_EQ(back->cursors, set);
    EXPECT_EQ(back->info.name, "Набор");
    // An empty place in the scheme counts as a missing role and not as a problem, so the report
    // names Pin while failed() stays false.
    EXPECT_EQ(back->report.missing, std::vector<RoleId>{RoleId::Pin});
    EXPECT_FALSE(back->report.failed());
}

TEST(SetFolder, WritingLeavesOtherFilesAndEmptiesDroppedRoles) {
    TempDir dir;
    const fs::path folder = dir / "set";
    fs::create_directories(folder);
    writeText(folder / "notes.txt", "mine");
    // Both stale files have the wrong extension for what fullSet holds: xterm is a still cursor
    // and watch an animation. Left in place, each would give its role a second file beside the new
    // one.
    writeText(folder / "xterm.ani", "old");
    writeText(folder / "watch.cur", "old");
    CursorSet set = fullSet();
    ASSERT_TRUE(writeSetFolder(folder, set, {}));
    EXPECT_FALSE(fs::exists(folder / "xterm.ani")) << "a role has one file";
    EXPECT_EQ(readBytes(folder / "xterm.cur").size(), kCursorFileSize);
    EXPECT_FALSE(fs::exists(folder / "watch.cur")) << "an animated role is kept as .ani";
    EXPECT_TRUE(fs::exists(folder / "watch.ani"));
    set.remove(RoleId::Hand2);
    ASSERT_TRUE(writeSetFolder(folder, set, {}));
    EXPECT_FALSE(fs::exists(folder / "hand2.cur"));
    EXPECT_EQ(readText(folder / "notes.txt"), "mine");
    EXPECT_FALSE(fs::exists(folder / "index.theme")) << "no name, no index";
    EXPECT_EQ(readSetFolder(folder)->cursors, set);
}

// What a killed write left in the folders of a set, a theme or a scheme goes with the next
// write there, though a batch looks for it once rather than at every file.
TEST(SetFolder, LeftoversOfAKilledWriteGoWithTheNext) {
    TempDir dir;
    const std::vector<fs::path> folders{dir / "set", dir / "theme", dir / "theme" / "cursors",
                                        dir / "scheme"};
    for (const fs::path& folder : folders) {
        fs::create_directories(folder);
        writeText(folder / ".curedit-77777-1-0.tmp", "half");
    }
    const CursorSet set = fullSet();
    ASSERT_TRUE(writeSetFolder(dir / "set", set, {}));
    // The last field forces the build. These folders exist before the build and were not made by
    // one, and buildSet refuses a folder with foreign content unless it is forced.
    ASSERT_TRUE(buildSet(set, {}, {dir / "theme", BuildTarget::Xcursor, true}));
    ASSERT_TRUE(buildSet(set, {}, {dir / "scheme", BuildTarget::Windows, true}));
    for (const fs::path& folder : folders)
        EXPECT_FALSE(fs::exists(folder / ".curedit-77777-1-0.tmp")) << folder;
}

// Many files, one disk commit: no file is flushed on its own, and a failing write still fails.
TEST(SetFolder, WritesAreOneBatchSyncedAtTheEnd) {
    TempDir dir;
    int fsyncs = 0;
    FileOps counting = systemFileOps();
    counting.fsync = [&](int fd) {
        ++fsyncs;
        return ::fsync(fd);
    };
    // A single save comes first to prove that the hook is reached. Without it, the zero expected
    // for the set could just as well mean that nothing calls counting.fsync.
    ASSERT_TRUE(writeFileAtomically(dir / "one", "x", counting));
    ASSERT_EQ(fsyncs, 1) << "a single save is flushed";
    fsyncs = 0;
    const CursorSet set = fullSet();
    // The set is given a name so that index.theme is written too, and that file must not be
    // flushed on its own either.
    ASSERT_TRUE(writeSetFolder(dir / "set", set, {"n", "", ""}, counting));
    EXPECT_EQ(fsyncs, 0);
    EXPECT_EQ(readSetFolder(dir / "set")->cursors, set);

    FileOps failing = systemFileOps();
    failing.rename = [](const char*, const char*) {
        errno = ENOSPC;
        return -1;
    };
    EXPECT_FALSE(writeSetFolder(dir / "other", set, {}, failing));
}

TEST(SetFolder, ABadRoleFileIsReportedAndTheRestRead) {
    TempDir dir;
    const fs::path folder = dir / "set";
    fs::create_directories(folder);
    writeBytes(folder / "left_ptr.cur", readBytes(fixture("valid/default.cur")));
    writeText(folder / "xterm.cur", "");  // 0 bytes
    writeText(folder / "watch.cur", "not a cursor at all");
    // The link's target is relative to its own folder, so it leads back to itself and cannot be
    // resolved.
    fs::create_symlink("hand2.cur", folder / "hand2.cur");  // a loop
    const auto read = readSetFolder(folder);
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->cursors.size(), 1u);
    EXPECT_NE(read->cursors.find(RoleId::LeftPtr), nullptr);
    EXPECT_TRUE(read->report.failed());
    int problems = 0;
    for (const RoleReport& role : read->report.roles) problems += !role.problem.empty();
    EXPECT_EQ(problems, 3);
    // A role whose file is there but cannot be read is a problem and not a missing role. Of the 17
    // roles one is read and three have problems, which leaves 13.
    EXPECT_EQ(read->report.missing.size(), 13u);
}

TEST(SetImport, PlainFolderTakesX11AndWindowsNamesInAnyCaseAndReadsOnly) {
    TempDir dir;
    const fs::path source = dir / "plain";
    fs::create_directories(source);
    // This is the Windows name of the role that X11 calls left_ptr, while the next file uses an
    // X11 name. With no index.theme and no INF in the folder, the file names alone decide the
    // roles, and a name that belongs to no role is passed over.
    writeBytes(source / "ARROW.CUR", readBytes(fixture("valid/all_kinds.cur")));
    writeBytes(source / "xterm.cur", readBytes(fixture("valid/white_bottom_left.cur")));
    writeBytes(source / "Unrelated.cur", readBytes(fixture("valid/default.cur")));
    const auto before = testing::snapshot(source);
    const auto imported = importSet(source);
    ASSERT_TRUE(imported) << imported.message();
    EXPECT_EQ(testing::snapshot(source), before);
    ASSERT_EQ(imported->cursors.size(), 2u);
    EXPECT_EQ(imported->cursors.find(RoleId::LeftPtr)->frame(0).document,
              openCursorFile(fixture("valid/all_kinds.cur"))->drawing());
    EXPECT_EQ(imported->cursors.find(RoleId::Xterm)->frame(0).document,
              openCursorFile(fixture("valid/white_bottom_left.cur"))->drawing());
}

// The smallest INF the import tests need: the scheme line, with no DefaultInstall and no
// CopyFiles. pathList goes between the quotes unchanged, so its commas decide which role a path
// belongs to, the first place being LeftPtr. The text is UTF-8 without a mark.
std::string scheme(const std::string& pathList, const std::string& strings) {
    return "[Version]\r\nsignature=\"$CHICAGO$\"\r\n[Scheme.Reg]\r\n"
           "HKCU,\"Control Panel\\Cursors\\Schemes\",\"Чужая\",,\"" +
           pathList + "\"\r\n[Strings]\r\n" + strings;
}

// An animation from another writer stays one, in the set and in both builds.
TEST(SetImport, AnAnimatedFileStaysAnimatedThroughSetSchemeAndTheme) {
    TempDir dir;
    const fs::path source = dir / "plain";
    fs::create_directories(source);
    const fs::path ani = fixture("animated/valid/seq_mixed_rates.ani");
    // The role goes by a different name in each form: it is read from wait.ANI, kept in the set as
    // watch.ani, built into the scheme as Wait.ani and into the theme as watch.
    writeBytes(source / "wait.ANI", readBytes(ani));
    const auto expected = openCursorFile(ani);
    ASSERT_TRUE(expected) << expected.message();
    // Guards the test itself: if the fixture held a single frame, the checks below would pass
    // without showing anything about animations.
    ASSERT_GT(expected->cursor.frameCount(), 1u);

    const auto imported = importSet(source);
    ASSERT_TRUE(imported) << imported.message();
    ASSERT_NE(imported->cursors.find(RoleId::Watch), nullptr);
    EXPECT_EQ(*imported->cursors.find(RoleId::Watch), expected->cursor);
    ASSERT_TRUE(writeSetFolder(dir / "set", imported->cursors, {}));
    EXPECT_TRUE(fs::exists(dir / "set" / "watch.ani"));
    EXPECT_EQ(readSetFolder(dir / "set")->cursors, imported->cursors);

    ASSERT_TRUE(buildSet(imported->cursors, {"a", "", ""}, {dir / "scheme", BuildTarget::Windows}));
    EXPECT_EQ(openCursorFile(dir / "scheme" / "Wait.ani")->cursor, expected->cursor);
    ASSERT_TRUE(buildSet(imported->cursors, {}, {dir / "theme", BuildTarget::Xcursor}));
    const auto theme = openCursorFile(dir / "theme" / "cursors" / "watch");
    ASSERT_TRUE(theme) << theme.message();
    // Frame count and delays are what this test asks of the theme. The pictures in a built theme
    // are compared pixel by pixel in the libXcursor test further down.
    EXPECT_EQ(theme->cursor.frameCount(), expected->cursor.frameCount());
    for (std::size_t i = 0; i < theme->cursor.frameCount(); ++i)
        EXPECT_EQ(theme->cursor.frame(i).ms, expected->cursor.frame(i).ms) << i;
}

// Delays of no whole 1/60 s survive the set's animated cursor and the theme built from it.
TEST(SetImport, AnXcursorAnimationKeepsEveryDelayThroughTheSetAndBack) {
    TempDir dir;
    const auto opened = openCursorFile(fixture("animated/valid/xcursor_times"));
    ASSERT_TRUE(opened) << opened.message();
    CursorSet set;
    set.set(RoleId::Watch, opened->cursor);
    ASSERT_TRUE(writeSetFolder(dir / "set", set, {}));
    const auto kept = readSetFolder(dir / "set");
    ASSERT_TRUE(kept) << kept.message();
    ASSERT_TRUE(buildSet(kept->cursors, {}, {dir / "theme", BuildTarget::Xcursor}));
    const auto theme = openCursorFile(dir / "theme" / "cursors" / "watch");
    ASSERT_TRUE(theme) << theme.message();
    std::vector<std::uint32_t> delays;
    for (const Frame& frame : theme->cursor.frames()) delays.push_back(frame.ms);
    // Whole sixtieths of a second would not do: 40 ms would become 2/60 s and come back as 33, and
    // 1234 ms would become 74/60 s and come back as 1233.
    EXPECT_EQ(delays, (std::vector<std::uint32_t>{40, 33, 17, 1234}));
}

TEST(SetImport, SchemePathsOutsideItsFolderAreNeverRead) {
    TempDir dir;
    const fs::path source = dir / "scheme";
    fs::create_directories(source);
    const auto cursor = readBytes(fixture("valid/default.cur"));
    // Every file the hostile paths name also lies in the scheme folder and beside it: taking
    // the last part of such a path would find one.
    for (const char* name : {"a.cur", "b.cur", "c.cur", "d.cur", "e.cur"}) {
        writeBytes(source / name, cursor);
        writeBytes(dir / name, cursor);
    }
    writeText(
        source / "install.inf",
        scheme("..\\a.cur,C:\\b.cur,\\\\server\\share\\c.cur,/d.cur,%10%\\Cursors\\x\\e.cur", ""));
    const auto imported = importSet(source);
    ASSERT_TRUE(imported) << imported.message();
    // Four of the paths leave the scheme's folder: by a parent step, a drive, a network share and
    // a leading slash. The fifth is where an installed scheme puts its files, so its last part is
    // looked up beside the INF. It has place 4 counted from zero, which is Crosshair.
    EXPECT_EQ(imported->cursors.size(), 1u);
    EXPECT_NE(imported->cursors.find(RoleId::Crosshair), nullptr)
        << "the path into Windows' folder";
    EXPECT_EQ(imported->report.refused.size(), 4u);
    EXPECT_EQ(imported->info.name, "Чужая");
}

TEST(InfText, ReadsUtf16AndUtf8AndReplacesWhatIsNotValid) {
    // "Ж€𝄞" in UTF-16LE with its mark: a two-byte, a three-byte and a surrogate pair.
    EXPECT_EQ(infTextAsUtf8(std::string("\xFF\xFE\x16\x04\xAC\x20\x34\xD8\x1E\xDD", 10)), "Ж€𝄞");
    // The literal is split after the mark because a hex escape swallows the hex digits that follow
    // it: \xBF with an "a" right behind would be read as one escape.
    EXPECT_EQ(infTextAsUtf8("\xEF\xBB\xBF"
                            "a=\"Ж\""),
              "a=\"Ж\"");
    // Each bad byte is replaced by a character of its own. C0 AF, an overlong slash, gives two,
    // and E2 82, the start of a three-byte sequence whose end is missing, gives two more. The
    // slash itself must not appear.
    EXPECT_EQ(infTextAsUtf8("\xEF\xBB\xBF"
                            "a\xC0\xAF"
                            "b\xE2\x82"),
              "a\uFFFD\uFFFDb\uFFFD\uFFFD")
        << "overlong and cut-off sequences after the UTF-8 mark";
    // The length is passed because the text holds a zero byte, where a plain C string would end.
    // 00 DC is U+DC00, the second half of a pair with no first half before it.
    EXPECT_EQ(infTextAsUtf8(std::string("\xFF\xFE\x00\xDC", 4)), "\uFFFD") << "a lone surrogate";
    // U+1D11E lies beyond the BMP, so it is written as the pair D834 DD1E: 0xD11E is left after
    // taking away 0x10000, its upper ten bits are 0x34 and its lower ten 0x11E. The low byte of
    // each unit comes first.
    EXPECT_EQ(utf16InfBytes("Ж𝄞"), std::string("\xFF\xFE\x16\x04\x34\xD8\x1E\xDD", 8));
    EXPECT_EQ(infTextAsUtf8(utf16InfBytes("Схема «x»\r\n")), "Схема «x»\r\n");
}

// The row becomes part of the test's name, so it must be unique and made of letters and digits.
// The bytes are a std::string because some rows hold zero bytes. The order of the readings counts,
// since the vectors are compared element by element.
struct ReadingCase {
    const char* row;
    std::string bytes;
    std::vector<std::string> readings;
};
// GoogleTest finds this by the type of its argument, so it has to stay in the same namespace as
// ReadingCase. It makes a failure show the row's name in place of the raw bytes.
void PrintTo(const ReadingCase& row, std::ostream* out) { *out << row.row; }

class InfReadings : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(InfReadings, AreThoseWindowsMayTake) {
    EXPECT_EQ(infTextReadings(GetParam().bytes), GetParam().readings);
}

// In the unmarked UTF-16 rows the zero bytes reveal the order: for "a=" they lie at 1 and 3 when
// the low byte is first, and at 0 and 2 when the high byte is. The 8-bit rows have two readings,
// Windows-1252 and then Windows-1251. Byte 0x81 has no character in the first page and 0x98 none
// in the second, so each reading of that row has one replacement.
INSTANTIATE_TEST_SUITE_P(
    Bytes, InfReadings,
    ::testing::Values(
        ReadingCase{"Utf16BigEndianMarked", std::string("\xFE\xFF\x04\x16\x00=", 6), {"Ж="}},
        ReadingCase{"Utf16LittleEndianUnmarked", std::string("a\0=\0\x16\x04", 6), {"a=Ж"}},
        ReadingCase{"Utf16BigEndianUnmarked", std::string("\0a\0=\x04\x16", 6), {"a=Ж"}},
        ReadingCase{"ValidUtf8Unmarked", "a=\xD0\x96", {"a=Ж"}},
        // One NUL in an 8-bit text is damage, not UTF-16.
        ReadingCase{"Utf8WithOneNul",
                    std::string("name=\"a\0b.cur\"", 14),
                    {std::string("name=\"a\0b.cur\"", 14)}},
        // Not UTF-8: the two code pages, each byte as that page has it.
        ReadingCase{"EightBit", "\xC4\xE0\x80\x9F\xB8", {"Äà€Ÿ¸", "Да\u0402\u045Fё"}},
        ReadingCase{"EightBitUnassigned", "\x81\x98", {"\uFFFD\u02DC", "\u0403\uFFFD"}}),
    [](const auto& info) { return std::string(info.param.row); });

struct EncodedSchemeCase {
    // Serves both as the folder under INF_FIXTURES and as the name of the test, so it may hold
    // only letters, digits and underscores.
    const char* folder;
    std::string name;       // the scheme's name as the INF says it
    std::string arrowFile;  // the file the Arrow role is taken from
};
void PrintTo(const EncodedSchemeCase& row, std::ostream* out) { *out << row.folder; }

class EncodedScheme : public ::testing::TestWithParam<EncodedSchemeCase> {};

// The file the INF names is found under the reading Windows takes, and so is the name.
TEST_P(EncodedScheme, IsReadAsWindowsReadsIt) {
    const fs::path source = fs::path(INF_FIXTURES) / GetParam().folder;
    const auto imported = importSet(source);
    ASSERT_TRUE(imported) << imported.message();
    EXPECT_EQ(imported->info.name, GetParam().name);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(imported->report.refused.empty()) << imported->report.refused.front().shown();
    ASSERT_EQ(imported->report.roles.size(), 1u);
    EXPECT_EQ(imported->report.roles[0].role, RoleId::LeftPtr);
    EXPECT_EQ(imported->report.roles[0].source, GetParam().arrowFile);
    ASSERT_NE(imported->cursors.find(RoleId::LeftPtr), nullptr);
    EXPECT_EQ(imported->cursors.find(RoleId::LeftPtr)->frame(0).document,
              openCursorFile(fixture("valid/default.cur"))->drawing());
}

// The name "Схема «ß»" mixes Cyrillic with ß, which neither 8-bit page can hold together, so it
// comes out right only if the text is read as Unicode. The last two rows have two possible
// readings each, and the scheme's name and the file must both come from the same one.
INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodedScheme,
    ::testing::Values(
        EncodedSchemeCase{"utf16le_with_mark", "Схема «ß»", "Размер вертикальный.cur"},
        EncodedSchemeCase{"utf16be_with_mark", "Схема «ß»", "Größe vertikal.cur"},
        EncodedSchemeCase{"utf16le_without_mark", "Схема «ß»", "Размер вертикальный.cur"},
        EncodedSchemeCase{"utf16be_without_mark", "Схема «ß»", "Größe vertikal.cur"},
        EncodedSchemeCase{"utf8_with_mark", "Схема «ß»", "Größe vertikal.cur"},
        EncodedSchemeCase{"utf8_without_mark", "Схема «ß»", "Размер вертикальный.cur"},
        EncodedSchemeCase{"windows1252", "Größe", "Größe vertikal.cur"},
        EncodedSchemeCase{"windows1251", "Курсоры", "Размер вертикальный.cur"}),
    [](const auto& info) { return std::string(info.param.folder); });

// One file that is not there only goes into report.refused, as the next test shows. When none of
// them is there the import as a whole fails, and the message gives the path of the INF.
TEST(SetImport, ASchemeNamingNoFileThatExistsIsRefused) {
    const fs::path source = fs::path(INF_FIXTURES) / "no_named_file_exists";
    const auto imported = importSet(source);
    ASSERT_FALSE(imported);
    EXPECT_EQ(imported.message(), "«" + (source / "install.inf").string() +
                                      "» не называет ни одного файла, который есть в папке схемы.");
}

// A NUL in a file name neither cuts the sentence about it nor hides what follows; nothing
// of it reaches a terminal as a control character.
TEST(SetImport, AFileNameWithNulAndEscapeIsShownWholeAndHarmless) {
    for (const char* folder : {"nul_in_name_utf16", "nul_in_name_utf8"}) {
        const auto imported = importSet(fs::path(INF_FIXTURES) / folder);
        ASSERT_TRUE(imported) << imported.message();
        ASSERT_EQ(imported->report.refused.size(), 1u) << folder;
        // The first replacement character stands for the NUL and the second for the escape. What
        // followed the escape, "[31m", is harmless without it and stays as ordinary text.
        EXPECT_EQ(imported->report.refused[0].shown(),
                  "Файла «He\uFFFDlp\uFFFD[31m.cur» роли «Справка» нет в папке схемы.")
            << folder;
    }
}

struct FolderNameCase {
    const char* row;
    std::string name;
    std::string folder;
};
void PrintTo(const FolderNameCase& row, std::ostream* out) { *out << row.row; }

class SchemeFolderName : public ::testing::TestWithParam<FolderNameCase> {};

TEST_P(SchemeFolderName, IsOneWindowsCanMake) {
    EXPECT_EQ(windowsFolderName(GetParam().name), GetParam().folder);
}

// The rows also fix the order of the steps. "PRN." loses its dot before the check for device
// names, or it would not end as "PRN_". The limit of 100 applies after the underscore is added:
// "CON." with 96 letters is 100 long, grows to 101 and loses its last letter. It counts UTF-16
// units, so 99 letters and a surrogate pair make 101, and the pair goes as a whole.
INSTANTIATE_TEST_SUITE_P(
    Names, SchemeFolderName,
    ::testing::Values(
        FolderNameCase{"Plain", "Моя схема", "Моя схема"},
        // The quote and the backslash an INF string cannot hold are dropped from the name first.
        FolderNameCase{"ReservedCharacters", "a<b>c:d\"e/f\\g|h?i*j", "a_b_c_de_fg_h_i_j"},
        FolderNameCase{"ColonSlashQuestion", "Probe: a/b?", "Probe_ a_b_"},
        FolderNameCase{"ControlCharacters", "a\x01\x1B[31mb\x7F", "a[31mb"},
        FolderNameCase{"Con", "CON", "CON_"}, FolderNameCase{"NulLowerCase", "nul", "nul_"},
        FolderNameCase{"AuxWithExtension", "Aux.cursors", "Aux_.cursors"},
        FolderNameCase{"Com9", "com9", "com9_"}, FolderNameCase{"Lpt1", "LPT1.x.y", "LPT1_.x.y"},
        FolderNameCase{"Com0IsNoDevice", "COM0", "COM0"},
        FolderNameCase{"ConInAWordIsNoDevice", "Console", "Console"},
        FolderNameCase{"TrailingDotsAndSpaces", "Схема. . ", "Схема"},
        FolderNameCase{"DeviceBehindATrailingDot", "PRN.", "PRN_"},
        FolderNameCase{"OnlyReserved", "...", "curedit"}, FolderNameCase{"Empty", "", "curedit"},
        FolderNameCase{"LongCut", std::string(150, 'x'), std::string(100, 'x')},
        FolderNameCase{"LongCyrillicCut", std::string(120, 'x') + "ж", std::string(100, 'x')},
        // A character beyond the BMP takes two of Windows' characters and is never split.
        FolderNameCase{"LongSurrogatePairKeptWhole", std::string(99, 'x') + "\U0001D11E",
                       std::string(99, 'x')},
        FolderNameCase{"LongDeviceName", "CON." + std::string(96, 'x'),
                       "CON_." + std::string(95, 'x')}),
    [](const auto& info) { return std::string(info.param.row); });

// Whatever the set's name, the scheme line Windows expands (with %10% its folder,
// C:\windows) stays within the 4096 characters of an INF string, and every cursor's path
// under 260.
TEST(SetBuild, ALongNameKeepsTheSchemeLineWithinWindowsLimits) {
    TempDir dir;
    // Twelve characters repeated 400 times make 4800, so the name alone is longer than an INF
    // string may be.
    std::string name;
    for (int i = 0; i < 400; ++i) name += "Длинное имя ";
    const auto built = buildSet(fullSet(), {name, "", ""}, {dir / "scheme", BuildTarget::Windows});
    ASSERT_TRUE(built) << built.message.shown();
    Inf inf = parse(utf16File(dir / "scheme" / "install.inf"));
    // Adding the key here makes expand replace %10% too, which it otherwise leaves alone, so the
    // line is measured at the length Windows sees.
    inf.strings["10"] = "C:\\windows";
    const std::string line = expand(inf.sections.at("Scheme.Reg").at(0), inf);
    // Counts characters and not bytes by passing over UTF-8 continuation bytes, those of the form
    // 10xxxxxx. The name is Cyrillic and within the BMP, so the count equals the UTF-16 units that
    // Windows counts.
    const auto characters = [](const std::string& text) {
        return std::count_if(text.begin(), text.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    // The path of AppStarting.ani takes 11 characters for "C:\windows\", 108 for the folder, a
    // backslash and 15 for the file: 135. Seventeen paths of that length make 2295, which leaves
    // room for the name and the commas.
    EXPECT_LE(characters(line), 4096);
    const std::string folder = inf.strings.at("CUR_DIR");
    // The 8 is "Cursors\" and the 100 is the limit on a folder name. The cut comes after 8 whole
    // repeats and 4 letters of the next, so there is no trailing space to drop and the length is
    // exact.
    EXPECT_EQ(characters(folder), 8 + 100) << folder;
    EXPECT_EQ(characters(inf.strings.at("SCHEME_NAME")), 100);
    EXPECT_LT(characters("C:\\windows\\" + folder + "\\AppStarting.ani"), 260);
}

TEST(SetImport, SchemeWithoutItsLineIsReadFromTheStringsNames) {
    TempDir dir;
    const fs::path source = dir / "scheme";
    fs::create_directories(source);
    writeBytes(source / "My Pointer.cur", readBytes(fixture("valid/all_kinds.cur")));
    writeBytes(source / "link.cur", readBytes(fixture("valid/default.cur")));
    // With no scheme line to go by, the keys of [Strings] name the roles. The file on disk and the
    // INF itself are both spelled in a different case from what is asked for, and must still be
    // found. The path for busy leaves the folder, so it is refused and does not count as a cursor.
    writeText(source / "Install.INF",
              "[Strings]\r\npointer = \"my pointer.cur\"\r\nlink = \"link.cur\"\r\n"
              "busy = \"..\\..\\etc\\passwd\"\r\n");
    const auto imported = importSet(source);
    ASSERT_TRUE(imported) << imported.message();
    EXPECT_EQ(imported->cursors.size(), 2u);
    EXPECT_NE(imported->cursors.find(RoleId::LeftPtr), nullptr);
    EXPECT_NE(imported->cursors.find(RoleId::Hand2), nullptr);
    EXPECT_EQ(imported->report.refused.size(), 1u);
}

TEST(SetImport, ALinkLoopOrAFileIsRefusedAsASource) {
    TempDir dir;
    fs::create_symlink("loop", dir / "loop");
    const auto loop = importSet(dir / "loop");
    ASSERT_FALSE(loop);
    EXPECT_NE(loop.message().find("по кругу"), std::string::npos) << loop.message();
    writeText(dir / "file", "x");
    EXPECT_FALSE(importSet(dir / "file"));
    // A folder that does not exist is an error, not a set in which every role is empty.
    EXPECT_FALSE(readSetFolder(dir / "missing"));
}

TEST(SetBuild, AnOutTheEditorDidNotMakeIsRefusedUnlessForced) {
    TempDir dir;
    const CursorSet set = fullSet();
    for (const BuildTarget target : {BuildTarget::Xcursor, BuildTarget::Windows}) {
        const fs::path out = dir / (target == BuildTarget::Xcursor ? "theme" : "scheme");
        fs::create_directories(out);
        writeText(out / "keep.txt", "mine");
        const auto before = testing::snapshot(out);
        const auto refused = buildSet(set, {}, {out, target});
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.outcome, InstallOutcome::NotOurs);
        EXPECT_NE(refused.message.shown().find("не curedit"), std::string::npos)
            << refused.message.shown();
        EXPECT_EQ(testing::snapshot(out), before) << "nothing written";
        ASSERT_TRUE(buildSet(set, {}, {out, target, true}));
        // The same call was refused above. It passes now because the forced build left the folder
        // recognisable as the editor's, even though keep.txt is still in it.
        ASSERT_TRUE(buildSet(set, {}, {out, target})) << "what the editor made is written again";
        EXPECT_EQ(readText(out / "keep.txt"), "mine");
        // Built again with fewer roles, a theme of ours loses those; a forced one keeps all.
        CursorSet fewer = set;
        fewer.remove(RoleId::Hand2);
        fewer.set(RoleId::Watch, Cursor(randomDrawing(7)));  // no longer animated
        const fs::path hand =
            target == BuildTarget::Xcursor ? out / "cursors" / "pointer" : out / "Hand.cur";
        // An Xcursor file has the same name whether it is animated or not, so a theme has no old
        // file to look for. In a scheme the extension changes, and Wait.ani would be left beside
        // Wait.cur.
        const fs::path oldWatch = target == BuildTarget::Xcursor ? fs::path() : out / "Wait.ani";
        const fs::path foreign = dir / ("foreign-" + out.filename().string());
        fs::create_directories(foreign);
        ASSERT_TRUE(buildSet(set, {}, {foreign, target, true}));
        // Emptying the index or the INF makes the folder look like someone else's again. The
        // forced build that follows may write into it but must not delete files for roles it no
        // longer has.
        writeText(foreign / (target == BuildTarget::Xcursor ? "index.theme" : "install.inf"), "");
        ASSERT_TRUE(buildSet(fewer, {}, {out, target}));
        ASSERT_TRUE(buildSet(fewer, {}, {foreign, target, true}));
        // In a theme this name is a link. exists() alone follows links and would report a leftover
        // link as gone once its target was removed, so the status of the link itself is asked for.
        EXPECT_FALSE(fs::exists(fs::symlink_status(hand))) << hand;
        if (!oldWatch.empty()) {
            EXPECT_FALSE(fs::exists(oldWatch)) << "an animation no longer";
        }
        const fs::path kept =
            target == BuildTarget::Windows ? foreign / "Hand.cur" : foreign / "cursors" / "pointer";
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
    }
    // The link leads to a theme the editor made and the build is forced, yet an output folder that
    // is itself a link is still refused.
    fs::create_symlink("theme", dir / "link");
    EXPECT_FALSE(buildSet(set, {}, {dir / "link", BuildTarget::Xcursor, true}));
}

// A theme built again: each name is a link to its role's file once more, whatever an earlier
// build's name had become, and what a link there led to is never written through.
TEST(SetBuild, ARebuildPutsBackEveryOtherNameAndNeverWritesThroughALink) {
    TempDir dir;
    const CursorSet set = fullSet();
    const fs::path out = dir / "theme";
    const fs::path cursors = out / "cursors";
    ASSERT_TRUE(buildSet(set, {}, {out, BuildTarget::Xcursor}));
    fs::remove(cursors / "default");
    fs::create_symlink("watch", cursors / "default");  // another role's file
    fs::remove(cursors / "arrow");
    writeText(cursors / "arrow", "a file");
    fs::remove(cursors / "top_left_arrow");
    fs::remove(cursors / "wait");
    // The path counts from the cursors folder, so two steps up lead to the file beside the theme.
    // wait is another name for watch, while xterm below is a role's own file, so both ways of
    // writing an entry meet a link that leads outside.
    fs::create_symlink("../../elsewhere", cursors / "wait");
    writeText(dir / "elsewhere", "theirs");
    fs::remove(cursors / "xterm");
    fs::create_symlink("../../elsewhere", cursors / "xterm");

    ASSERT_TRUE(buildSet(set, {}, {out, BuildTarget::Xcursor}));
    // read_symlink returns the text of the link without following it, so this checks the link as
    // written and not merely that it ends at the right file.
    for (const char* alias : {"default", "arrow", "top_left_arrow"})
        EXPECT_EQ(fs::read_symlink(cursors / alias), "left_ptr") << alias;
    EXPECT_EQ(fs::read_symlink(cursors / "wait"), "watch");
    EXPECT_EQ(fs::read_symlink(cursors / "text"), "xterm");
    // The link must have been replaced by a real file. Had the build written through it, xterm
    // would still be a link and elsewhere would hold the cursor. "Xcur" is how an Xcursor file
    // begins.
    EXPECT_FALSE(fs::is_symlink(cursors / "xterm"));
    EXPECT_EQ(readText(cursors / "xterm").substr(0, 4), "Xcur");
    EXPECT_EQ(readText(dir / "elsewhere"), "theirs");
}

// Every name of a cursors folder: files and links, by the file they lead to.
std::map<std::string, fs::path> namesByFile(const fs::path& cursors) {
    std::map<std::string, fs::path> names;
    for (const auto& entry : fs::directory_iterator(cursors)) {
        std::error_code error;
        // Resolving the whole chain of links gives names of the same cursor the same path, which
        // is how the caller groups them. A link that leads nowhere sets the error and is left out.
        const fs::path file = fs::canonical(entry.path(), error);
        if (!error) names[entry.path().filename().string()] = file;
    }
    return names;
}

TEST(SetImport, AdwaitaImportedAndBuiltIsFoundByLibXcursorByEveryName) {
    TempDir dir;
    const fs::path source = dir / "Adwaita";
    fs::create_directories(source);
    // Needs the Adwaita theme installed on the machine; without it the copy throws. Links are
    // copied as links, because the other names of a cursor are the point of the test.
    fs::copy("/usr/share/icons/Adwaita/cursors", source / "cursors",
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    writeText(source / "index.theme", "[Icon Theme]\nName=Adwaita\nComment=Тест\n");
    const auto before = testing::snapshot(source);
    const auto imported = importSet(source);
    ASSERT_TRUE(imported) << imported.message();
    EXPECT_EQ(testing::snapshot(source), before) << "a source is only read";
    EXPECT_FALSE(imported->report.failed());
    EXPECT_EQ(imported->info.name, "Adwaita");
    EXPECT_EQ(imported->report.missing, (std::vector<RoleId>{RoleId::Pin, RoleId::Person}));

    // Each role holds the rule's result of the file its X11 name leads to.
    const auto names = namesByFile(source / "cursors");
    EXPECT_GT(imported->cursors.find(RoleId::Watch)->frameCount(), 1u) << "kept animated";
    // Filled from the source theme and not from the built one, so a name that the build forgets is
    // still asked for below.
    std::map<std::string, Cursor> expected;  // every source name of an imported role
    for (const auto& [role, cursor] : imported->cursors.cursors()) {
        const CursorRole& row = cursorRole(role);
        const fs::path file = names.at(std::string(row.x11Name));
        const auto opened = openCursorFile(file);
        ASSERT_TRUE(opened) << opened.message();
        EXPECT_EQ(cursor, opened->cursor) << row.x11Name;
        for (const auto& [name, target] : names)
            if (target == file) expected[name] = cursor;
    }
    // Makes sure that the loop in the child has plenty of names to check, since an empty map would
    // pass without a single lookup.
    EXPECT_GT(expected.size(), 50u);

    ASSERT_TRUE(buildSet(imported->cursors, imported->info,
                         {dir / "icons" / "built", BuildTarget::Xcursor}));
    const std::string found =
        runInChild(
            [] { return true; },
            [&] {
                ::setenv("XCURSOR_PATH", (dir / "icons").c_str(), 1);
                // Problems are gathered as text because a failed expectation inside the child
                // would not be counted in the parent. The environment variable is set in the child
                // too, so later tests do not see it, and before the first libXcursor call that
                // depends on it.
                std::string problems;
                for (const auto& [name, cursor] : expected) {
                    const Document& document = cursor.frame(0).document;
                    // "built" is the name of the theme's folder under XCURSOR_PATH, which is how
                    // libXcursor finds a theme. The result is null when the name is unknown; the
                    // loop below reports that case.
                    XcursorImages* frames = XcursorLibraryLoadImages(name.c_str(), "built", 32);
                    if (frames && static_cast<std::size_t>(frames->nimage) != cursor.frameCount())
                        problems += name + " has " + std::to_string(frames->nimage) + " frames\n";
                    if (frames) XcursorImagesDestroy(frames);
                    for (const int n : {1, 2, 3}) {
                        // Loads one picture, the first frame, which is why it is compared with
                        // frame(0). The sizes are 32, 64 and 96, matching entries 0, 1 and 2 of
                        // xcursorPictures.
                        XcursorImage* image =
                            XcursorLibraryLoadImage(name.c_str(), "built", 32 * n);
                        if (!image) {
                            problems += name + " not found\n";
                            break;
                        }
                        const XcursorPicture picture = xcursorPictures(document)[n - 1];
                        // libXcursor returns the nearest size it has instead of failing, so the
                        // size is compared first. Otherwise a theme that lacked 64 would go
                        // unnoticed until the pixels differed.
                        const bool same =
                            static_cast<int>(image->size) == 32 * n &&
                            static_cast<int>(image->xhot) == picture.xhot &&
                            static_cast<int>(image->yhot) == picture.yhot &&
                            std::equal(picture.pixels.begin(), picture.pixels.end(), image->pixels);
                        if (!same)
                            problems += name + " differs at " + std::to_string(32 * n) + "\n";
                        XcursorImageDestroy(image);
                    }
                }
                // A plain word for success keeps it apart from a child that died, which gives no
                // value and becomes "child failed".
                return problems.empty() ? std::string("found") : problems;
            })
            .value_or("child failed");
    EXPECT_EQ(found, "found");
    for (const auto& entry : fs::directory_iterator(dir / "icons" / "built" / "cursors"))
        if (entry.is_symlink()) {
            // An empty parent path means that the link names a file in its own folder, so the
            // theme can be moved or copied elsewhere without breaking it.
            EXPECT_EQ(fs::read_symlink(entry.path()).parent_path(), fs::path())
                << "links are relative: " << entry.path();
        }
}

}  // namespace
}  // namespace curedit
