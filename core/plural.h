#pragma once

#include <cstdint>
#include <string_view>

namespace curedit {

// The form of a Russian noun after a count: one (1, 21, 101, …), few (2–4, 22–24, …), many
// (the rest: 0, 5–20, 11–14, 111, …). A negative count takes the form of its magnitude.
constexpr std::string_view pluralForm(std::int64_t count, std::string_view one,
                                      std::string_view few, std::string_view many) {
    // Unsigned, so that the most negative count has a magnitude too.
    const std::uint64_t magnitude = count < 0 ? static_cast<std::uint64_t>(-(count + 1)) + 1
                                              : static_cast<std::uint64_t>(count);
    const std::uint64_t lastTwo = magnitude % 100;
    const std::uint64_t last = magnitude % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return many;
    if (last == 1) return one;
    if (last >= 2 && last <= 4) return few;
    return many;
}

}  // namespace curedit
