/*
 * Checks how the interface language is chosen from the locale variables of the environment, how an
 * explicit choice overrides it, and how languages map to codes and back. The environment is passed
 * in as a lookup function, so the tests never read or change the real one. Russian is the result
 * whenever the variable that decides does not name English.
 */
#include "core/language.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace curedit {
namespace {

// A made-up environment and the language it must lead to. A variable missing from the map counts
// as unset, which is not the same as one set to an empty string.
struct LanguageCase {
    const char* name;
    std::map<std::string, std::string> environment;
    Language expected;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class SystemLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SystemLanguage, FollowsTheMessageLocale) {
    const LanguageCase& c = GetParam();
    // Answers as getenv does, with a null pointer for an unset name. The strings belong to the
    // test's parameter, so the pointers stay valid throughout the call.
    const auto lookup = [&c](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(systemLanguage(lookup), c.expected);
}

using E = std::map<std::string, std::string>;
constexpr Language en = Language::English;
constexpr Language ru = Language::Russian;

// The rows fix the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG: the first that is not empty decides.
// Of LANGUAGE only the first entry counts, so "de:en" gives Russian even with LANG set to en_US.
// An empty first entry, as in ":ru", skips the whole variable and LANG decides. The code must be
// exactly "en" before any "_", "." or "@", which is why "eng" is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemLanguage,
    ::testing::Values(
        LanguageCase{"NothingSet", E{}, ru},
        LanguageCase{"LangEnglish", E{{"LANG", "en_US.UTF-8"}}, en},
        LanguageCase{"LangRussian", E{{"LANG", "ru_RU.UTF-8"}}, ru},
        LanguageCase{"LangPlainEn", E{{"LANG", "en"}}, en},
        LanguageCase{"LangC", E{{"LANG", "C"}}, ru},
        LanguageCase{"LangPosix", E{{"LANG", "POSIX"}}, ru},
        LanguageCase{"LangCUtf8", E{{"LANG", "C.UTF-8"}}, ru},
        LanguageCase{"LangGerman", E{{"LANG", "de_DE.UTF-8"}}, ru},
        LanguageCase{"LangModifier", E{{"LANG", "en@quot"}}, en},
        // A language whose code only starts with the letters of English's.
        LanguageCase{"LangNotEnglishPrefix", E{{"LANG", "eng"}}, ru},
        LanguageCase{"LcMessagesOverLang", E{{"LC_MESSAGES", "en_GB"}, {"LANG", "ru_RU"}}, en},
        LanguageCase{"LcAllOverLcMessages",
                     E{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_GB"}, {"LANG", "en_US"}}, ru},
        LanguageCase{"LcAllEnglish", E{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "ru_RU"}}, en},
        LanguageCase{"EmptyLcAllSkipped", E{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, en},
        LanguageCase{"LanguageFirstEntry", E{{"LANGUAGE", "en_GB:ru"}, {"LC_ALL", "ru_RU.UTF-8"}},
                     en},
        LanguageCase{"LanguageFirstEntryRussian",
                     E{{"LANGUAGE", "ru:en"}, {"LC_ALL", "en_US.UTF-8"}}, ru},
        LanguageCase{"LanguageOnlyFirstCounts", E{{"LANGUAGE", "de:en"}, {"LANG", "en_US"}}, ru},
        LanguageCase{"EmptyLanguageSkipped", E{{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, en},
        LanguageCase{"LanguageEmptyFirstEntry", E{{"LANGUAGE", ":ru"}, {"LANG", "en_US"}}, en}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

// The choice made in the window wins over the system's, both ways.
TEST(LanguageToSpeak, IsTheChosenOneElseTheSystems) {
    const auto english = [](const char* name) {
        // Compares as std::string because == between two const char pointers would compare
        // addresses, not text.
        return name == std::string("LANG") ? "en_US" : nullptr;
    };
    const auto russian = [](const char* name) {
        return name == std::string("LANG") ? "ru_RU" : nullptr;
    };
    EXPECT_EQ(languageToSpeak(std::nullopt, english), en);
    // The choice contradicts the environment here and in the last check; if they agreed, a choice
    // that was ignored would go unnoticed.
    EXPECT_EQ(languageToSpeak(ru, english), ru);
    EXPECT_EQ(languageToSpeak(std::nullopt, russian), ru);
    EXPECT_EQ(languageToSpeak(en, russian), en);
}

TEST(LanguageCode, RoundTripsAndRefusesOthers) {
    for (const Language language : {Language::Russian, Language::English})
        EXPECT_EQ(languageFromCode(languageCode(language)), language);
    // Codes match exactly: no other case, region, trailing space or full name is accepted, and the
    // empty string gives no language instead of a default.
    for (const char* code : {"", "EN", "en_US", "de", "ru ", "english"})
        EXPECT_EQ(languageFromCode(code), std::nullopt) << code;
}

}  // namespace
}  // namespace curedit
