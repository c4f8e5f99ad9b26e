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

// Entries sorted by context, then source, as strcmp orders them.
struct EnglishTable {
    const EnglishEntry* entries;
    std::size_t count;
};

// The program's, from translations/curedit_en.ts.
extern const EnglishTable kEnglishTable;

}  // namespace curedit
