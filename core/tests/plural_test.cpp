/*
 * Checks pluralForm against a table of counts, passing the Russian forms for one, a few and many
 * of the same noun and comparing the form returned with the one expected.
 */
#include "core/plural.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace curedit {
namespace {

struct PluralCase {
    const char* name;
    std::int64_t count;
    std::string_view form;
};
void PrintTo(const PluralCase& p, std::ostream* os) { *os << p.name; }

class Plurals : public ::testing::TestWithParam<PluralCase> {};

TEST_P(Plurals, FollowTheLastDigitsOfTheCount) {
    const PluralCase& p = GetParam();
    EXPECT_EQ(pluralForm(p.count, "изображение", "изображения", "изображений"), p.form);
}

// Counts ending in 11 to 14 take the third form, 112 included, though their last digit alone would
// give another. The largest value ends in 07 and the smallest in 08; the magnitude of the smallest
// does not fit in std::int64_t.
INSTANTIATE_TEST_SUITE_P(
    Table, Plurals,
    ::testing::Values(
        PluralCase{"Zero", 0, "изображений"}, PluralCase{"One", 1, "изображение"},
        PluralCase{"Two", 2, "изображения"}, PluralCase{"Four", 4, "изображения"},
        PluralCase{"Five", 5, "изображений"}, PluralCase{"Eleven", 11, "изображений"},
        PluralCase{"Twelve", 12, "изображений"}, PluralCase{"Fourteen", 14, "изображений"},
        PluralCase{"TwentyOne", 21, "изображение"}, PluralCase{"TwentyThree", 23, "изображения"},
        PluralCase{"HundredOne", 101, "изображение"},
        PluralCase{"HundredTwelve", 112, "изображений"}, PluralCase{"MinusOne", -1, "изображение"},
        PluralCase{"Largest", std::numeric_limits<std::int64_t>::max(), "изображений"},
        PluralCase{"Smallest", std::numeric_limits<std::int64_t>::min(), "изображений"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace curedit
