#pragma once

#include <cstddef>

namespace curedit {

// One English text of curedit_en.ts: its context and Russian source as lupdate saw them, and
// the translation; a counted text has its form for one in first and for every other count in
// other, any other text has other == nullptr. Made at build time by translations/tstable.py.
struct EnglishEntry {
    const char* context;
    const char* source;
    const char* first;
    const char* other;
};

// Sorted by context, then source, as strcmp orders them.
extern const EnglishEntry kEnglishEntries[];
extern const std::size_t kEnglishEntryCount;

}  // namespace curedit
