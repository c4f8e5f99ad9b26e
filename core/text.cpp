/*
 * Turns a stored text into the string to show. A Text holds either a key with its arguments or a
 * verbatim string, told apart by a null source, and nothing is translated until shown(). That asks
 * for a translation, falls back to the Russian source, then fills the places, calling shown() on
 * each argument it puts in.
 */
#include "core/text.h"

#include <string_view>
#include <utility>

#include "core/plural.h"
#include "core/translate.h"

namespace curedit {

namespace {

// The Russian form of a counted source for count: its forms are separated by '|'.
std::string_view russianForm(std::string_view source, std::int64_t count) {
    const std::size_t first = source.find('|');
    if (first == std::string_view::npos) return source;
    const std::size_t second = source.find('|', first + 1);
    const std::string_view one = source.substr(0, first);
    const std::string_view few = second == std::string_view::npos
                                     ? source.substr(first + 1)
                                     : source.substr(first + 1, second - first - 1);
    // With two forms the second serves as both few and many; with none separated, the whole source
    // was returned above.
    const std::string_view many =
        second == std::string_view::npos ? few : source.substr(second + 1);
    return pluralForm(count, one, few, many);
}

}  // namespace

Text::Text(TextKey key, std::vector<Text> arguments)
    : key_(key), arguments_(std::move(arguments)) {}

// A negative count becomes 0, because a negative count_ marks a text that is not counted and would
// leave %n and the '|' forms unresolved.
Text::Text(TextKey key, std::int64_t count, std::vector<Text> arguments)
    : key_(key), count_(count < 0 ? 0 : count), arguments_(std::move(arguments)) {}

Text Text::verbatim(std::string text) {
    Text result;
    result.verbatim_ = std::move(text);
    return result;
}

Text Text::number(std::int64_t value) { return verbatim(std::to_string(value)); }

std::string Text::shown() const {
    if (key_.source == nullptr) return verbatim_;
    // Kept in a named string because pattern may be a view into it for the rest of the function.
    const std::string translatedText = translation(key_.context, key_.source, count_);
    const std::string_view pattern = !translatedText.empty() ? std::string_view(translatedText)
                                     : count_ >= 0           ? russianForm(key_.source, count_)
                                                             : std::string_view(key_.source);
    // One pass over the pattern only: what an argument brings in is never read again.
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == 'n' && count_ >= 0) {
                result += std::to_string(count_);
                ++i;
                continue;
            }
            // %1 is arguments_[0]. One digit is read, so %12 is the first argument followed by 2.
            // A digit without an argument falls through and is copied.
            if (next >= '1' && next <= '9' &&
                static_cast<std::size_t>(next - '1') < arguments_.size()) {
                result += arguments_[static_cast<std::size_t>(next - '1')].shown();
                ++i;
                continue;
            }
        }
        result += pattern[i];
    }
    return result;
}

}  // namespace curedit
