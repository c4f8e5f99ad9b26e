/*
 * Finds the English text for a context and source by binary search in a sorted table, so a lookup
 * allocates nothing but the returned string. A missing entry gives an empty string.
 */
#include "app/englishtexts.h"

#include <algorithm>
#include <cstring>

#include "app/englishtable.h"

namespace curedit {

std::string englishTranslation(const char* context, const char* text, std::int64_t count) {
    return translationIn(kEnglishTable, context, text, count);
}

std::string translationIn(const EnglishTable& table, const char* context, const char* text,
                          std::int64_t count) {
    if (!context || !text) return {};
    const EnglishEntry* begin = table.entries;
    const EnglishEntry* end = table.entries + table.count;
    // Must order entries exactly as the table is sorted, by context and then source in strcmp
    // order, or the binary search misses entries that exist.
    const auto before = [](const EnglishEntry& entry,
                           const std::pair<const char*, const char*>& key) {
        const int byContext = std::strcmp(entry.context, key.first);
        return byContext != 0 ? byContext < 0 : std::strcmp(entry.source, key.second) < 0;
    };
    const EnglishEntry* found = std::lower_bound(begin, end, std::pair(context, text), before);
    // lower_bound gives the first entry not less than the key, which may be a different text or
    // the end.
    if (found == end || std::strcmp(found->context, context) != 0 ||
        std::strcmp(found->source, text) != 0)
        return {};
    // English has two forms: one, and every other count (0 included).
    if (count >= 0 && count != 1 && found->other) return found->other;
    // A count of 1, a negative count and an entry with no second form end here.
    return found->first;
}

}  // namespace curedit
