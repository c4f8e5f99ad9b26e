// The language of the programs without Qt: the English table made from a .ts, the language
// chosen in the settings' text, where the settings file is, and the switch between languages.

#include "app/spokenlanguage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "app/englishtable.h"
#include "app/englishtexts.h"
#include "core/text.h"

namespace curedit {
// Made at build time from the .ts that app/tests/data/make_ts_fixture.py writes.
extern const EnglishTable kFixtureTable;
}  // namespace curedit

namespace {

using namespace curedit;

// The first three fields and the count go straight to the lookup. The name becomes the last part
// of the test's name, so it has to be unique among the rows and made of letters, digits or
// underscores.
struct Lookup {
    const char* name;
    const char* context;
    const char* source;
    std::int64_t count;    // -1: not a counted text
    std::string expected;  // "": no translation, the source stands
};

// The rows run as the suite Rows/FixtureTable, so the plain TEST below can reuse the name
// FixtureTable without mixing fixture classes in one suite.
class FixtureTable : public ::testing::TestWithParam<Lookup> {};

// A miss is compared like a hit: the lookup answers with empty text, and no separate flag tells a
// missing entry from an empty translation.
TEST_P(FixtureTable, FindsTheEntryOfItsContextAndSource) {
    const Lookup& row = GetParam();
    EXPECT_EQ(translationIn(kFixtureTable, row.context, row.source, row.count), row.expected);
}

// Three Files sources are prefixes of one another, and Theme is a prefix of ThemeX, so a match
// that stops at the shorter string fails here. Counted rows follow the English plural rule: 1
// takes "%n frame", while 0, 2 and 21 take "%n frames", although Russian puts 21 with the
// singular. A count of -1 takes the first form, and 5 still gets "%n step" when that is the sole
// form. The backslash inside ?\?= keeps the compiler from ever reading a trigraph there.
INSTANTIATE_TEST_SUITE_P(
    Rows, FixtureTable,
    ::testing::Values(
        Lookup{"WithPlaces", "Files", "Не удалось открыть «%1»: %2", -1, "Could not open “%1”: %2"},
        Lookup{"APrefixOfAnother", "Files", "Не удалось", -1, "Failed"},
        Lookup{"BetweenPrefixes", "Files", "Не удалось открыть", -1, "Could not open"},
        Lookup{"TheSameSourceElsewhere", "Theme", "Не удалось", -1, "Did not work"},
        Lookup{"AContextThatExtendsAnother", "ThemeX", "Не удалось", -1, "Did not work either"},
        Lookup{"ALowerCaseContext", "apps", "Не удалось", -1, "lower-case context"},
        Lookup{"UnknownContext", "Nowhere", "Не удалось", -1, ""},
        Lookup{"UnknownSource", "Files", "Не удалось прочитать", -1, ""},
        Lookup{"QuotesBackslashAndQuestionMarks", "Quoting", "say \"%1\"", -1,
               "says \"%1\" \\ ?\?= done"},
        Lookup{"LineBreaks", "Quoting", "two\nlines", -1, "first\nsecond"},
        Lookup{"CountOfOne", "Counted", "%n кадр|%n кадра|%n кадров", 1, "%n frame"},
        Lookup{"CountOfZero", "Counted", "%n кадр|%n кадра|%n кадров", 0, "%n frames"},
        Lookup{"CountOfTwo", "Counted", "%n кадр|%n кадра|%n кадров", 2, "%n frames"},
        Lookup{"CountOfTwentyOne", "Counted", "%n кадр|%n кадра|%n кадров", 21, "%n frames"},
        Lookup{"CountedWithoutCount", "Counted", "%n кадр|%n кадра|%n кадров", -1, "%n frame"},
        Lookup{"OnlyOneFormGiven", "Counted", "%n шаг|%n шага|%n шагов", 5, "%n step"},
        Lookup{"Unfinished", "Left", "недописанный", -1, ""},
        Lookup{"Vanished", "Left", "исчезнувший", -1, ""},
        Lookup{"EmptyTranslation", "Left", "пустой", -1, ""},
        Lookup{"ToldApartByAComment", "Left", "Открыть", -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The ten entries are those the rows above find: three in Files, one each in Theme, ThemeX and
// apps, two in Quoting and two in Counted. An unfinished, vanished, empty or comment-bound entry
// that slipped in would raise the count.
TEST(FixtureTable, HoldsOnlyTheFinishedEntriesInStrcmpOrder) {
    ASSERT_EQ(kFixtureTable.count, 10u);
    // Comparing neighbours is enough, since the order is transitive: ten entries give nine pairs.
    for (std::size_t i = 1; i < kFixtureTable.count; ++i) {
        const EnglishEntry& before = kFixtureTable.entries[i - 1];
        const EnglishEntry& after = kFixtureTable.entries[i];
        // Byte order puts capitals first, so Theme and ThemeX come before apps. Within one context
        // the sources must strictly rise, which also rules out duplicates.
        const int byContext = std::strcmp(before.context, after.context);
        EXPECT_TRUE(byContext < 0 ||
                    (byContext == 0 && std::strcmp(before.source, after.source) < 0))
            << before.context << " / " << after.context;
    }
}

// An expected nullopt means the text makes no choice, which is distinct from choosing Russian.
struct SettingsText {
    const char* name;
    std::string text;
    std::optional<Language> expected;
};

class LanguageInSettings : public ::testing::TestWithParam<SettingsText> {};

// The parser gets the text itself, so these rows need no file on disk.
TEST_P(LanguageInSettings, IsTheEntryQtWouldReadOrNone) {
    EXPECT_EQ(languageInSettings(GetParam().text), GetParam().expected);
}

// The section name matches in any case but the key does not. The last entry that counts decides,
// even when its value is unusable: en followed by a value with a backslash gives none, not
// English. An entry in another section leaves the earlier choice alone. Escapes are not decoded,
// so \x65n is refused although it would spell en. The NUL row passes its length, 10 + 10 + 1 + 2 =
// 23 bytes, because a string built from the bare literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Rows, LanguageInSettings,
    ::testing::Values(
        SettingsText{"AsQtWritesIt",
                     "[General]\nlanguage=en\nrecentFiles=/a.cur\n\n[folders]\nopen=/tmp\n",
                     Language::English},
        SettingsText{"Russian", "[General]\nlanguage=ru\n", Language::Russian},
        SettingsText{"BeforeAnySection", "language=en\n[folders]\nopen=/tmp\n", Language::English},
        SettingsText{"SectionNameInAnyCase", "[general]\nlanguage=en\n", Language::English},
        SettingsText{"SpacesAroundAndCrLf", "[General]\r\n  language = en \r\n", Language::English},
        SettingsText{"Quoted", "[General]\nlanguage=\"en\"\n", Language::English},
        SettingsText{"NoLineBreakAtTheEnd", "[General]\nlanguage=en", Language::English},
        SettingsText{"AByteOrderMark", "\xEF\xBB\xBFlanguage=en\n", Language::English},
        SettingsText{"TheLastEntryWins", "[General]\nlanguage=en\n[General]\nlanguage=ru\n",
                     Language::Russian},
        SettingsText{"InAnotherSection", "[folders]\nlanguage=en\n", std::nullopt},
        SettingsText{"AfterAnotherSection", "[General]\nlanguage=en\n[x]\nlanguage=ru\n",
                     Language::English},
        SettingsText{"KeyInAnotherCase", "[General]\nLanguage=en\n", std::nullopt},
        SettingsText{"AKeyThatStartsTheSame", "[General]\nlanguages=en\n", std::nullopt},
        SettingsText{"ALanguageOfNoCode", "[General]\nlanguage=de\n", std::nullopt},
        SettingsText{"AList", "[General]\nlanguage=en, ru\n", std::nullopt},
        SettingsText{"AnEscape", "[General]\nlanguage=\\x65n\n", std::nullopt},
        SettingsText{"AQtVariant", "[General]\nlanguage=@Variant(\\0\\0\\0\\x7f)\n", std::nullopt},
        SettingsText{"AnOddLastEntryUndoesAnEarlierOne", "language=en\nlanguage=e\\\\\n",
                     std::nullopt},
        SettingsText{"ABrokenSectionHeader", "[General\nlanguage=en\n", std::nullopt},
        SettingsText{"ACommentedEntry", "[General]\n;language=en\n#language=ru\n", std::nullopt},
        SettingsText{"NulBytes", std::string("[General]\nlanguage=e\0n\n", 23), std::nullopt},
        SettingsText{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A variable left out of the map is unset, while one mapped to "" is set but empty. An expected ""
// means there is no settings path.
struct PathRow {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string expected;
};

class SettingsFilePath : public ::testing::TestWithParam<PathRow> {};

TEST_P(SettingsFilePath, FollowsTheConfigFolderRule) {
    const PathRow& row = GetParam();
    // The lookup stands in for getenv, with nullptr for an unset variable, so the rows never touch
    // the process environment. The pointers it returns stay valid through the call because they
    // point into the row's own map.
    const std::string path = settingsFilePath([&](const char* name) -> const char* {
        const auto found = row.environment.find(name);
        return found == row.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(path, row.expected);
}

// An empty XDG_CONFIG_HOME counts as unset and falls back to HOME, but a relative one yields no
// path at all, even with HOME present. With HOME unset or empty the home is "/", and appending
// "/.config" to it gives the double slash.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsFilePath,
    ::testing::Values(
        PathRow{
            "ConfigHome", {{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}, "/c/curedit/curedit.conf"},
        PathRow{"HomeWhenNoConfigHome", {{"HOME", "/h"}}, "/h/.config/curedit/curedit.conf"},
        PathRow{"HomeWhenConfigHomeIsEmpty",
                {{"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}},
                "/h/.config/curedit/curedit.conf"},
        PathRow{"NoneForARelativeConfigHome", {{"XDG_CONFIG_HOME", "c"}, {"HOME", "/h"}}, ""},
        PathRow{"TheRootWithoutAHome", {}, "//.config/curedit/curedit.conf"},
        PathRow{"TheRootForAnEmptyHome", {{"HOME", ""}}, "//.config/curedit/curedit.conf"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether text holds a Cyrillic letter (U+0400..U+04FF: UTF-8 lead bytes 0xD0..0xD3).
bool hasCyrillic(const std::string& text) {
    // The cast matters where char is signed: byte 0xD0 would then be -48 and never reach the
    // range. Continuation bytes lie in 0x80..0xBF, so they cannot be mistaken for these lead
    // bytes, and curly quotes, which start with 0xE2, pass.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0xD0 && static_cast<unsigned char>(c) <= 0xD3)
            return true;
    return false;
}

// One Text object is built before either switch and shown after each, so the language has to be
// looked up when the text is shown, not when it is made.
TEST(Speak, SwitchesTheQtFreeTextsBetweenTheLanguages) {
    const Text text(CUREDIT_TEXT("CommandLine", "лишний аргумент «%1»"), {Text::verbatim("x.cur")});
    speak(Language::English);
    const std::string english = text.shown();
    // The English wording is left open: the test asks only that no Cyrillic remains and that the
    // verbatim argument survives.
    EXPECT_FALSE(hasCyrillic(english)) << english;
    EXPECT_NE(english.find("x.cur"), std::string::npos) << english;
    // The chosen language outlasts the call, so the test ends with Russian in force.
    speak(Language::Russian);
    EXPECT_EQ(text.shown(), "лишний аргумент «x.cur»");
}

}  // namespace
