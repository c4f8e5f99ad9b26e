/*
 * Checks the string a Text gives when shown, first from its Russian source and then through a stub
 * English translator. Several tests show one object before and after setTranslator, which pins
 * that the language is chosen at shown() and not at construction. The translator is shared state,
 * so the fixture resets it after each test.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/translate.h"

namespace curedit {
namespace {

// A translator knowing two texts, one of them counted, with English's two forms.
std::string english(const char* context, const char* text, std::int64_t count) {
    if (std::strcmp(context, "Test") != 0) return {};
    if (std::strcmp(text, "Не удалось открыть «%1»: %2") == 0) return "Could not open “%1”: %2";
    if (std::strcmp(text, "%n кадр|%n кадра|%n кадров") == 0)
        return count == 1 ? "%n frame" : "%n frames";
    // Empty means no translation; shown() then falls back to the source.
    return {};
}

class TextTest : public ::testing::Test {
  protected:
    // Tests here expect Russian until they install english, so a translator left over from an
    // earlier test would break them.
    void TearDown() override { setTranslator(nullptr); }
};

TEST_F(TextTest, ArgumentsGoInPlaceAndAreNeverReadAsText) {
    const Text reason(CUREDIT_TEXT("Test", "нет места на диске"));
    const Text message(CUREDIT_TEXT("Test", "Не удалось открыть «%1»: %2"),
                       {Text::verbatim("%2 и %1.cur"), reason});
    EXPECT_EQ(message.shown(), "Не удалось открыть «%2 и %1.cur»: нет места на диске");
    setTranslator(english);
    // The outer text is translated, the inner one has no translation and stays Russian.
    EXPECT_EQ(message.shown(), "Could not open “%2 и %1.cur”: нет места на диске");
}

TEST_F(TextTest, PlacesWithoutAnArgumentAndStrayPercentsStay) {
    // The one argument fills %1 with 7. %3 has no argument, the % after 100 is followed by a space
    // and the last % by nothing, so these are copied unchanged.
    const Text message(CUREDIT_TEXT("Test", "100% из %1, %3 и %"), {Text::number(7)});
    EXPECT_EQ(message.shown(), "100% из 7, %3 и %");
}

struct CountCase {
    std::int64_t count;
    const char* russian;
    const char* english;
};

class CountedTextTest : public TextTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountedTextTest, TakesTheFormOfEachLanguage) {
    const Text frames(CUREDIT_COUNTED_TEXT("Test", "%n кадр|%n кадра|%n кадров"), GetParam().count);
    EXPECT_EQ(frames.shown(), GetParam().russian);
    setTranslator(english);
    EXPECT_EQ(frames.shown(), GetParam().english);
}

// 11 ends in 1 yet takes the third Russian form; 21 takes the first Russian form but the English
// plural.
INSTANTIATE_TEST_SUITE_P(Counts, CountedTextTest,
                         ::testing::Values(CountCase{0, "0 кадров", "0 frames"},
                                           CountCase{1, "1 кадр", "1 frame"},
                                           CountCase{3, "3 кадра", "3 frames"},
                                           CountCase{11, "11 кадров", "11 frames"},
                                           CountCase{21, "21 кадр", "21 frames"},
                                           CountCase{104, "104 кадра", "104 frames"}));

TEST_F(TextTest, EmptyAndVerbatim) {
    EXPECT_TRUE(Text().empty());
    EXPECT_EQ(Text().shown(), "");
    EXPECT_FALSE(Text::verbatim("x").empty());
    setTranslator(english);
    EXPECT_EQ(Text::verbatim("Не удалось открыть «%1»: %2").shown(), "Не удалось открыть «%1»: %2");
}

}  // namespace
}  // namespace curedit
