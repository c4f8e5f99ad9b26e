/*
 * Runs apply and undo of the desktops' cursor theme against a scratch home, using the desktops'
 * own settings programs. The fixture gives several desktops a value of the user's, and observed()
 * flattens the settings into one string, so a test compares the whole state before and after in a
 * single check. The tests then cover one apply, applies in a row, a setting that fails midway,
 * refusals, and undo with nothing to go back to. What undo relies on is the file named by
 * desktopThemeMemory, which some tests look for and others fill with damaged text.
 */
#include "usecases/desktopapply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/tests/scratchdesktop.h"

namespace curedit {
namespace {

using testing::ask;
using testing::ScratchDesktop;
using testing::writeText;
namespace fs = std::filesystem;

// Every desktop this machine has, with a value of the user's in most of them.
class DesktopApply : public ScratchDesktop {
  protected:
    void SetUp() override {
        ScratchDesktop::SetUp();
        // GTEST_SKIP returns from SetUp, so nothing further is prepared and the test body does not
        // run, but TearDown still does.
        if (!sessionBus()) GTEST_SKIP() << "dbus-run-session is not installed here";
        for (const char* program : {"gsettings", "xfconf-query", "kreadconfig5", "kwriteconfig5"})
            if (!offer(program)) GTEST_SKIP() << program << " is not installed here";
        // Unlike the programs above, xrdb is optional: without it or an X server the tests go on
        // and leave the X resources out. The server is not started when xrdb is missing.
        withX_ = offer("xrdb") && startX();
        if (withX_) ::setenv("DISPLAY", places_.display.c_str(), 1);  // for the checks' xrdb
        installTheme("Made");
        installTheme("Second");

        // Of the three gsettings keys just this one is set; those of Cinnamon and MATE stay at
        // their defaults, so undo is also tried on values the user did not choose. The inner
        // quotes belong to the GVariant text of a string.
        ask({"gsettings", "set", "org.gnome.desktop.interface", "cursor-theme", "'Mine'"});
        // -n creates the property if it is not there yet, and a new property needs its type, hence
        // -t string.
        ask({"xfconf-query", "-c", "xsettings", "-p", "/Gtk/CursorThemeName", "-n", "-t", "string",
             "-s", "Xfce own"});
        writeText(kcminputrc(), "[Mouse]\ncursorTheme=Breeze\n");
        writeText(defaultIndex(), "[Icon Theme]\nInherits=Old\n");
        if (withX_) {
            // The size is not part of the change; it shows that setting the theme leaves other
            // resources alone.
            writeText(own_ / "resources", "Xcursor.theme: FromX\nXcursor.size: 32\n");
            ask({"xrdb", "-nocpp", "-merge", (own_ / "resources").string()});
        }
    }
    void TearDown() override {
        // The environment belongs to the process and would outlast this test. When SetUp skipped
        // early, withX_ is still false and there is nothing to unset.
        if (withX_) ::unsetenv("DISPLAY");
        ScratchDesktop::TearDown();
    }

    fs::path kcminputrc() const { return places_.configHome / "kcminputrc"; }
    fs::path defaultIndex() const { return home_ / ".icons/default/index.theme"; }

    // Every setting, seen through the desktops' own programs and the files themselves.
    std::string observed() const {
        // observedApplied repeats the order of these parts, so a part added here must be added
        // there in the same place.
        std::string seen;
        for (const char* schema : {"org.gnome.desktop.interface", "org.cinnamon.desktop.interface",
                                   "org.mate.peripherals-mouse"})
            seen += ask({"gsettings", "get", schema, "cursor-theme"});
        seen += ask({"xfconf-query", "-c", "xsettings", "-p", "/Gtk/CursorThemeName"});
        const auto rc = testing::readBytes(kcminputrc());
        const auto index = testing::readBytes(defaultIndex());
        seen += std::string(rc.begin(), rc.end()) + std::string(index.begin(), index.end());
        if (withX_) seen += ask({"xrdb", "-query"});
        return seen;
    }
    std::string observedApplied(const std::string& theme) const {
        // gsettings prints strings in quotes and xfconf-query prints them bare: for Made that is
        // 'Made' on three lines, then Made. The two files follow, where Breeze and Old must have
        // been replaced with no other line added.
        std::string seen = "'" + theme + "'\n'" + theme + "'\n'" + theme + "'\n" + theme + "\n" +
                           "[Mouse]\ncursorTheme=" + theme + "\n[Icon Theme]\nInherits=" + theme +
                           "\n";
        if (withX_) seen += "Xcursor.size:\t32\nXcursor.theme:\t" + theme + "\n";
        return seen;
    }
    // Looks for the file itself, independently of desktopCursorThemeRemembered, which is under
    // test.
    bool remembered() const { return fs::exists(desktopThemeMemory(places_)); }

    bool withX_ = false;
};

TEST_F(DesktopApply, ApplyThenUndoPutsEveryValueBackExactly) {
    const std::string before = observed();
    EXPECT_FALSE(desktopCursorThemeRemembered(places_));

    const auto applied = applyDesktopCursorTheme("Made", places_);
    ASSERT_TRUE(applied) << applied.message();
    EXPECT_EQ(observed(), observedApplied("Made"));
    // The six names are expected whether or not an X server runs.
    for (const char* place : {"GNOME", "Cinnamon", "MATE", "KDE Plasma", "Xfce", "X11"})
        EXPECT_NE(applied.value().shown().find(place), std::string::npos)
            << applied.value().shown();
    EXPECT_TRUE(desktopCursorThemeRemembered(places_));

    const auto undone = undoDesktopCursorTheme(places_);
    ASSERT_TRUE(undone) << undone.message();
    EXPECT_EQ(observed(), before);
    EXPECT_FALSE(remembered());

    // The first undo used up the memory, so a second one must fail and leave the restored values
    // alone.
    const auto again = undoDesktopCursorTheme(places_);
    EXPECT_FALSE(again);
    EXPECT_EQ(observed(), before);
}

// An apply after an apply keeps the user's own values for undo; a value the user chose in
// between is the one undo goes back to.
TEST_F(DesktopApply, UndoAfterSeveralAppliesGoesBackToTheUsersOwn) {
    const std::string before = observed();
    ASSERT_TRUE(applyDesktopCursorTheme("Made", places_));
    // The second apply finds a value here that is not Made and has to remember it, while for the
    // other keys it has to keep what the first apply remembered, not Made.
    ask({"gsettings", "set", "org.mate.peripherals-mouse", "cursor-theme", "'Chosen between'"});
    const auto second = applyDesktopCursorTheme("Second", places_);
    ASSERT_TRUE(second) << second.message();
    EXPECT_EQ(observed(), observedApplied("Second"));

    ASSERT_TRUE(undoDesktopCursorTheme(places_));
    std::string expected = before;
    const std::string mateDefault = "''\n";
    // MATE's value is the third line, and Cinnamon's default on the second may look the same, so
    // the search starts at the second line break. With 'Mine' and then '' the breaks are at 6 and
    // 9, and the match is at 10 instead of 7.
    const auto mate = expected.find(mateDefault, expected.find('\n', expected.find('\n') + 1));
    ASSERT_NE(mate, std::string::npos);
    expected.replace(mate, mateDefault.size(), "'Chosen between'\n");
    EXPECT_EQ(observed(), expected);
}

struct Failing {
    const char* name;
    const char* program;  // replaced by a stand-in that reads as the real one, and fails to set
    const char* script;
    const char* said;  // what the failure's message quotes
};

// GoogleTest finds this function by its name and prints the row's name in messages instead of the
// bytes of the struct.
void PrintTo(const Failing& row, std::ostream* out) { *out << row.name; }

class FailingSetting : public DesktopApply, public ::testing::WithParamInterface<Failing> {};

TEST_P(FailingSetting, PutsBackEveryOneWrittenBeforeIt) {
    const std::string before = observed();
    fs::remove(own_ / "bin" / GetParam().program);
    offerScript(GetParam().program, GetParam().script);

    const auto applied = applyDesktopCursorTheme("Made", places_);
    ASSERT_FALSE(applied);
    EXPECT_NE(applied.message().find(GetParam().said), std::string::npos) << applied.message();
    EXPECT_NE(applied.message().find("Остальные настройки возвращены"), std::string::npos)
        << applied.message();
    EXPECT_EQ(observed(), before);
    // A memory left behind would offer an undo although the values are already back.
    EXPECT_FALSE(remembered());
}

// The rows fail after other settings were written, so there is something to put back. The lambda
// turns a row's name into part of the test's name, so names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Desktop, FailingSetting,
    ::testing::Values(
        // After the three gsettings keys.
        Failing{"PlasmaRefuses", "plasma-apply-cursortheme",
                "echo 'Could not find theme' >&2; exit 1", "Could not find theme"},
        // After the gsettings keys and KDE.
        Failing{"XfconfRefuses", "xfconf-query",
                "case \"$*\" in *--list*) echo /Gtk/CursorThemeName ;; *--set*) echo 'Permission "
                "denied' >&2; exit 1 ;; *) echo 'Xfce own' ;; esac",
                "Permission denied"},
        // Says it set the theme, and did not: the check after each write finds it out.
        Failing{"XfconfIgnores", "xfconf-query",
                "case \"$*\" in *--list*) echo /Gtk/CursorThemeName ;; *) echo 'Xfce own' ;; esac",
                "«Xfce own»"}),
    [](const auto& info) { return std::string(info.param.name); });

// Refused before anything is touched: every value, the icons and the state as they were.
struct Refused {
    const char* name;
    const char* theme;
    const char* memory;  // what the memory's file holds, nullptr for none
};

void PrintTo(const Refused& row, std::ostream* out) { *out << row.name; }

class RefusedApply : public DesktopApply, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedApply, ChangesNothing) {
    // Written before the readings and snapshots below, so it belongs to the starting state they
    // are compared with.
    if (GetParam().memory) writeText(desktopThemeMemory(places_), GetParam().memory);
    const std::string before = observed();
    const auto icons = testing::snapshot(home_ / ".icons");
    const auto state = testing::snapshot(home_ / ".local");

    const auto applied = applyDesktopCursorTheme(GetParam().theme, places_);
    EXPECT_FALSE(applied);
    EXPECT_FALSE(applied.message().empty());
    // Without a memory undo fails for another reason, so the message about damage is expected just
    // from the rows that have one.
    if (GetParam().memory) {
        const auto undone = undoDesktopCursorTheme(places_);
        EXPECT_FALSE(undone);
        EXPECT_NE(undone.message().find("повреждён"), std::string::npos) << undone.message();
    }
    EXPECT_EQ(observed(), before);
    EXPECT_EQ(testing::snapshot(home_ / ".icons"), icons);
    EXPECT_EQ(testing::snapshot(home_ / ".local"), state);
}

// The memory rows ask for Made, which SetUp installed, so the refusal comes from the memory and
// not from the theme. After the first of them, the rows carry the right heading and break one
// thing further on: the text stops without a line break, a value holds the escape \q, setting x
// appears twice, or the applied theme is empty.
INSTANTIATE_TEST_SUITE_P(
    Desktop, RefusedApply,
    ::testing::Values(
        Refused{"NotInstalled", "Nowhere", nullptr}, Refused{"NotAName", "../Made", nullptr},
        Refused{"MemoryNotOurs", "Made", "something else\n"},
        Refused{"MemoryCut", "Made", "curedit desktop cursor theme 1\napplied\tMade"},
        Refused{"MemoryBadEscape", "Made",
                "curedit desktop cursor theme 1\napplied\tMade\nsetting\tx\t1\t\\q\tx\n"},
        Refused{"MemoryTwice", "Made",
                "curedit desktop cursor theme 1\napplied\tMade\nsetting\tx\t1\ta\ta\n"
                "setting\tx\t1\ta\ta\n"},
        Refused{"MemoryNoTheme", "Made", "curedit desktop cursor theme 1\napplied\t\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// No apply came first, so there is no memory at all; the refusal must name curedit and leave the
// user's values in place.
TEST_F(DesktopApply, UndoWithNothingRememberedChangesNothing) {
    const std::string before = observed();
    const auto undone = undoDesktopCursorTheme(places_);
    ASSERT_FALSE(undone);
    EXPECT_NE(undone.message().find("curedit"), std::string::npos) << undone.message();
    EXPECT_EQ(observed(), before);
}

}  // namespace
}  // namespace curedit

// Takes the place of GoogleTest's own main so that the run goes through runTestsInScratchSession.
int main(int argc, char** argv) { return curedit::testing::runTestsInScratchSession(argc, argv); }
