// The INI reader: the lines it gives for each shape of line, the way index.theme and
// install.inf are read with it, and texts that are not INI at all.

#include "exchange/ini.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace curedit {
namespace {

// A line as one string: a header as "[name]", an entry as "section: key=value", any other
// line as "section: text". The section is "-" before any header, and ends in "…" under one
// left open.
std::string described(const IniLine& line) {
    // A header left open still has a name, the text after its bracket: "[b" is shown as "[b…".
    if (line.kind == IniLine::Kind::Header)
        return "[" + std::string(line.section) + (line.open ? "…" : "]");
    // Asks whether there was a header and not whether the name is empty, since "[]" is a header
    // with an empty name: an entry under it starts with ": ", one before any header with "-: ".
    std::string where = line.headed ? std::string(line.section) + (line.open ? "…" : "") : "-";
    if (line.kind == IniLine::Kind::Entry)
        return where + ": " + std::string(line.key) + "=" + std::string(line.value);
    return where + ": " + std::string(line.text);
}

// Runs the reader to its end and copies each line into a string of its own, so the result doesn't
// depend on the text or the reader afterwards.
std::vector<std::string> linesOf(std::string_view text, IniComments comments) {
    std::vector<std::string> lines;
    IniReader reader(text, comments);
    while (const std::optional<IniLine> line = reader.next()) lines.push_back(described(*line));
    return lines;
}

struct LinesRow {
    const char* name;
    std::string text;
    IniComments comments;
    // In the form that described() gives, in the order of the text. Lines that are skipped don't
    // appear at all.
    std::vector<std::string> lines;
};
void PrintTo(const LinesRow& row, std::ostream* os) { *os << row.name; }

class IniLines : public ::testing::TestWithParam<LinesRow> {};

TEST_P(IniLines, AreTheHeadersEntriesAndOtherLinesOfTheText) {
    EXPECT_EQ(linesOf(GetParam().text, GetParam().comments), GetParam().lines);
}

// With whole-line comments, a line is skipped when its first character after blanks is ";" or "#",
// and a ";" further on belongs to the value: "a=1 ;x" keeps it.
constexpr IniComments kWhole = IniComments::WholeLines;
// Here a ";" outside quotes ends the line wherever it stands, so "B=1;2" gives "1". "#" starts no
// comment in this mode, and "#C=3" is an entry with the key "#C".
constexpr IniComments kToEnd = IniComments::ToLineEnd;

// "[a] ; why" doesn't end in a bracket when only whole lines can be comments, so it counts as left
// open with the name "a] ; why"; the other mode cuts the comment off first. The NUL row gives its
// lengths, 6 and 8, because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Rows, IniLines,
    ::testing::Values(
        LinesRow{"SectionsAndEntries",
                 "[General]\nlanguage=en\n[folders]\nopen=/tmp\n",
                 kWhole,
                 {"[General]", "General: language=en", "[folders]", "folders: open=/tmp"}},
        LinesRow{"EntriesBeforeAnyHeader", "a=1\n[s]\nb=2\n", kWhole, {"-: a=1", "[s]", "s: b=2"}},
        LinesRow{"BlanksAroundAndCrLf",
                 "  [ s ] \r\n\t key \t=\t value \r\n",
                 kWhole,
                 {"[ s ]", " s : key=value"}},
        LinesRow{"BlankAndCommentLinesSkipped", "\n;a=1\n  # b=2\n\r\n[s]\n", kWhole, {"[s]"}},
        LinesRow{"SplitAtTheFirstEquals",
                 "a = b = c\n=d\ne=\n",
                 kWhole,
                 {"-: a=b = c", "-: =d", "-: e="}},
        LinesRow{"ALineOfNoEntry",
                 "[Scheme.Reg]\nHKCU,\"x\",,\"y\"\n",
                 kWhole,
                 {"[Scheme.Reg]", "Scheme.Reg: HKCU,\"x\",,\"y\""}},
        LinesRow{"AHeaderLeftOpen",
                 "[a]\nx=1\n[b\ny=2\n[c]\nz=3\n",
                 kWhole,
                 {"[a]", "a: x=1", "[b…", "b…: y=2", "[c]", "c: z=3"}},
        LinesRow{
            "AHeaderWithTextAfterIt", "[a] ; why\nx=1\n", kWhole, {"[a] ; why…", "a] ; why…: x=1"}},
        LinesRow{"ALoneBracket", "[\nx=1\n", kWhole, {"[…", "…: x=1"}},
        LinesRow{"AnEmptyName", "[]\nx=1\n", kWhole, {"[]", ": x=1"}},
        LinesRow{"ABracketInTheName", "[a]b]\n", kWhole, {"[a]b]"}},
        LinesRow{"AByteOrderMark", "\xEF\xBB\xBF[s]\n", kWhole, {"[s]"}},
        LinesRow{"NoLineBreakAtTheEnd", "[s]\nk=v", kWhole, {"[s]", "s: k=v"}},
        LinesRow{"NulBytesStayInTheirLine",
                 std::string("k=a\0b\n", 6),
                 kWhole,
                 {std::string("-: k=a\0b", 8)}},
        LinesRow{"OnlyLineBreaks", std::string(1000, '\n'), kWhole, {}},
        LinesRow{"Empty", "", kWhole, {}},
        LinesRow{"CommentsAfterText",
                 "[Strings] ; the names\nA = \"x;y\" ; quoted, kept\n; whole\nB=1;2\n#C=3\n",
                 kToEnd,
                 {"[Strings]", "Strings: A=\"x;y\"", "Strings: B=1", "Strings: #C=3"}},
        LinesRow{"AQuoteLeftOpenHidesTheRest", "A=\"x;y\n", kToEnd, {"-: A=\"x;y"}},
        LinesRow{"NoCommentAfterTextForWholeLines", "a=1 ;x\n", kWhole, {"-: a=1 ;x"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit itself is still allowed. The padding is line breaks, which give no lines, so the text
// has exactly kMaxIniBytes bytes and the same two lines as before.
TEST(IniReader, ReadsATextOfTheLargestSizeAndNothingOfALargerOne) {
    std::string text = "[s]\nk=v\n";
    text.resize(kMaxIniBytes, '\n');
    EXPECT_EQ(linesOf(text, kWhole), (std::vector<std::string>{"[s]", "s: k=v"}));
    // One byte over the limit yields nothing at all, not the part that would have fitted.
    text += "\n";
    EXPECT_TRUE(linesOf(text, kWhole).empty());
}

TEST(IniReader, TellsSectionNamesApartAsAsked) {
    IniReader reader("[General]\nk=v\n");
    // Steps over the header, so that the next line is the entry under it.
    reader.next();
    const std::optional<IniLine> entry = reader.next();
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->in("General"));
    EXPECT_FALSE(entry->in("general"));
    EXPECT_TRUE(entry->in("gENERAL", IniCase::Ignored));
    // Ignoring case must not loosen the comparison to a prefix.
    EXPECT_FALSE(entry->in("Genera", IniCase::Ignored));
    // The two byte pairs are the small and the capital form of one letter outside ASCII, which
    // stay different even when case is ignored.
    EXPECT_FALSE(sameIniName("\xD0\xB0", "\xD0\x90", IniCase::Ignored)) << "ASCII letters only";
}

// index.theme: Name, Comment and Inherits of [Icon Theme], each its last entry there.
struct ValueRow {
    const char* name;
    std::string text;
    const char* key;
    // No value means the key has no entry in the section, while an empty string means an entry
    // with nothing after "=". The rows "Missing" and "Empty" keep the two apart.
    std::optional<std::string> value;
};
void PrintTo(const ValueRow& row, std::ostream* os) { *os << row.name; }

class IndexThemeValues : public ::testing::TestWithParam<ValueRow> {};

TEST_P(IndexThemeValues, AreTheLastEntryOfIconTheme) {
    const std::optional<std::string_view> value =
        iniValue(GetParam().text, "Icon Theme", GetParam().key);
    // The view is turned into a string only if there is one, so that a missing value stays missing
    // and doesn't become an empty one.
    EXPECT_EQ(value ? std::optional<std::string>(*value) : std::nullopt, GetParam().value);
}

// The second Name, under [Other], comes last in the text: a lookup that took the last entry
// without minding sections would answer "Not this".
const std::string kIndexTheme =
    "[Icon Theme]\nName=Mine\nComment=Cursors, drawn\nInherits=Adwaita,hicolor\n"
    "X-Curedit=true\n\n[Other]\nName=Not this\n";

// In "TheLastWins" the section appears twice with another between them, and "c" wins over both "a"
// and the later "b" of [x]. Section and key have to match in case, and a header left open doesn't
// count as the section.
INSTANTIATE_TEST_SUITE_P(
    Rows, IndexThemeValues,
    ::testing::Values(
        ValueRow{"Name", kIndexTheme, "Name", "Mine"},
        ValueRow{"Comment", kIndexTheme, "Comment", "Cursors, drawn"},
        ValueRow{"Inherits", kIndexTheme, "Inherits", "Adwaita,hicolor"},
        ValueRow{"Missing", kIndexTheme, "Example", std::nullopt},
        ValueRow{"TheLastWins", "[Icon Theme]\nName=a\n[x]\nName=b\n[Icon Theme]\nName=c\n", "Name",
                 "c"},
        ValueRow{"OnlyInItsSection", "Name=a\n[Icons]\nName=b\n", "Name", std::nullopt},
        ValueRow{"TheSectionAsWritten", "[icon theme]\nName=a\n", "Name", std::nullopt},
        ValueRow{"KeysAsWritten", "[Icon Theme]\nname=a\n", "Name", std::nullopt},
        ValueRow{"UnderAHeaderLeftOpen", "[Icon Theme\nName=a\n", "Name", std::nullopt},
        ValueRow{"CrLfAndBlanks", "[Icon Theme]\r\n Name = My theme \r\n", "Name", "My theme"},
        ValueRow{"Empty", "[Icon Theme]\nName=\n", "Name", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// install.inf: its [Strings] (keys in any case, values quoted), and the lines of
// [Scheme.Reg] with the strings put in.
struct InfRow {
    const char* name;
    std::string text;
    std::vector<std::string> schemeLines;
};
void PrintTo(const InfRow& row, std::ostream* os) { *os << row.name; }

// Works in two steps because [Strings] may come after the lines that use it, as it does in the
// rows here: the reader's pass gathers strings and scheme lines, and only then are the names
// replaced.
std::vector<std::string> schemeLinesOf(std::string_view text) {
    std::map<std::string, std::string> strings;  // keys in lower case
    // Changes ASCII letters only. It is used both to store and to look up a key, so "%Name%" finds
    // "nAmE".
    const auto lower = [](std::string_view name) {
        std::string result(name);
        for (char& c : result)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return result;
    };
    // Views into the caller's text, which has to stay alive until the lines are expanded below.
    std::vector<std::string_view> scheme;
    IniReader reader(text, IniComments::ToLineEnd);
    while (const std::optional<IniLine> line = reader.next()) {
        if (line->kind == IniLine::Kind::Entry && line->in("Strings", IniCase::Ignored))
            strings[lower(line->key)] = iniUnquoted(line->value);
        // Entries are taken as well as other lines, since a scheme line with "=" in it is read as
        // an entry; its full text is wanted either way. The header is left out because it belongs
        // to its own section too.
        if (line->kind != IniLine::Kind::Header && line->in("Scheme.Reg", IniCase::Ignored))
            scheme.push_back(line->text);
    }
    std::vector<std::string> lines;
    for (const std::string_view line : scheme)
        lines.push_back(iniExpanded(line, [&](std::string_view key) {
            // No result leaves the name in the line with its percent signs, as with "%10%". A
            // result is a view into the map, which isn't changed any more at this point.
            const auto found = strings.find(lower(key));
            return found == strings.end() ? std::nullopt
                                          : std::optional<std::string_view>(found->second);
        }));
    return lines;
}

class InstallInf : public ::testing::TestWithParam<InfRow> {};

TEST_P(InstallInf, GivesTheSchemeLinesWithTheStringsPutIn) {
    EXPECT_EQ(schemeLinesOf(GetParam().text), GetParam().schemeLines);
}

// "%a%,%none%,%a%%a%,50%" with a=A becomes "A,%none%,AA,50%": names standing side by side are both
// replaced, an unknown one stays whole, and a single percent sign is plain text.
INSTANTIATE_TEST_SUITE_P(
    Rows, InstallInf,
    ::testing::Values(
        InfRow{"AsSchemesAreWritten",
               "[Version]\r\nsignature=\"$CHICAGO$\"\r\n\r\n"
               "[Scheme.Reg]\r\n"
               "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,\"%10%\\%CUR_DIR%\\"
               "%pointer%\"\r\n\r\n"
               "[Strings]\r\nCUR_DIR = \"Cursors\\Mine\"\r\nSCHEME_NAME = \"Mine\"\r\n"
               "pointer = \"arrow.cur\"\r\n",
               {"HKCU,\"Control Panel\\Cursors\\Schemes\",\"Mine\",,\"%10%\\Cursors\\Mine\\"
                "arrow.cur\""}},
        InfRow{"StringsAndSectionsInAnyCase",
               "[scheme.reg]\nHKCU,%Name%\n[STRINGS]\nnAmE=\"x\"\n",
               {"HKCU,x"}},
        InfRow{"CommentsAndQuotedSemicolons",
               "[Scheme.Reg] ; the scheme\nHKCU,%a% ; not this\n[Strings]\na=\"1;2\" ; nor this\n",
               {"HKCU,1;2"}},
        InfRow{"UnknownAndLonePercentsStay",
               "[Scheme.Reg]\n%a%,%none%,%a%%a%,50%\n[Strings]\na=A\n",
               {"A,%none%,AA,50%"}},
        InfRow{"NoScheme", "[Strings]\na=1\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Quotes come off only as a pair, and only one pair: two on each side leave one on each side. A
// lone quote stays, because one character can't be both the opening and the closing one.
TEST(IniUnquoted, TakesOffOnePairOfQuotesOnly) {
    EXPECT_EQ(iniUnquoted("\"en\""), "en");
    EXPECT_EQ(iniUnquoted("\"\"en\"\""), "\"en\"");
    EXPECT_EQ(iniUnquoted("\"en"), "\"en");
    EXPECT_EQ(iniUnquoted("\""), "\"");
    EXPECT_EQ(iniUnquoted("en"), "en");
}

}  // namespace
}  // namespace curedit
