/*
 * Turns the bytes of small theme and INF files into UTF-8 that can be compared and shown, and
 * turns UTF-8 back into UTF-16 for writing. Decoding goes through code points: the readers pick an
 * encoding from the bytes, rebuild each char32_t and hand it to one of the two append helpers. The
 * ownership test chains the pieces: read the file, convert it, split it into trimmed lines, look
 * for a mark. Nothing is shared between calls, but the trimming functions return views, so their
 * source text must outlive the result.
 */
#include "exchange/themetext.h"

#include <algorithm>

namespace curedit {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text that is all blanks or empty stops here, since substr with npos would throw. Past this
    // point a non-blank character exists, so last is found too: "  a b\r" gives first 2, last 4
    // and the three characters "a b".
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> trimmedLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // The test is <= so that the piece after the last line feed counts as well: "a\n" gives "a"
    // and "", and empty text gives one empty line. The CR of a CRLF ending goes in trimmed.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(trimmed(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

// A failed read and an empty file give the same empty string, so a caller cannot tell them apart
// here.
std::string readSmallFile(const std::filesystem::path& path, Links links) {
    const auto bytes = readFileBytes(path, kMaxTextFileBytes, links);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

bool madeByCuredit(const std::filesystem::path& markFile) {
    // Converting first lets one comparison serve a UTF-16 install.inf and an 8-bit index.theme. A
    // file that cannot be read becomes one empty line, matches neither mark, and so counts as not
    // made by the editor.
    const std::string text = infTextAsUtf8(readSmallFile(markFile, Links::Never));
    const auto lines = trimmedLines(text);  // views into text
    return std::any_of(lines.begin(), lines.end(), [](std::string_view line) {
        return line == kOurThemeMark || line == kOurSchemeMark;
    });
}

namespace {

// Expects a code point already checked by the caller; surrogates and values past U+10FFFF are not
// caught here. U+20AC, for instance, takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::string& out, char32_t c) {
    const auto unit = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    if (c < 0x10000) {
        unit(c);
    } else {
        // A surrogate pair carries 20 bits, ten in each unit, counted from 0x10000. U+1F600 leaves
        // 0xF600, whose halves 0x3D and 0x200 give D83D DE00, written low byte first as 3D D8 00
        // DE.
        c -= 0x10000;
        unit(0xD800 | (c >> 10));
        unit(0xDC00 | (c & 0x3FF));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// The code points of UTF-8 text; a byte that starts no valid sequence gives U+FFFD and clears
// valid.
std::u32string codePoints(std::string_view text, bool* valid = nullptr) {
    std::u32string points;
    if (valid) *valid = true;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
        // The length is checked before any following byte is read, and the loop stops at the first
        // byte that is not a continuation, so a sequence cut off by the end of text is never read
        // past it.
        bool whole = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; whole && k < length; ++k) {
            whole = (byte(i + static_cast<std::size_t>(k)) & 0xC0) == 0x80;
            c = (c << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
        }
        // The smallest value that needs this length; anything below it is an overlong form. C0 80
        // decodes to 0, which is less than 0x80, and is refused.
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
        if (!whole || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            points.push_back(kReplacement);
            if (valid) *valid = false;
            // Only one byte is skipped, so good text after a broken sequence survives: E2 82 41
            // gives U+FFFD twice and then "A".
            ++i;
            continue;
        }
        points.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

std::string utf8Of(const std::u32string& points) {
    std::string out;
    for (const char32_t c : points) appendUtf8(out, c);
    return out;
}

// UTF-16 bytes in either order as UTF-8; a lone surrogate becomes U+FFFD, an odd last byte
// is dropped.
std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    const auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? static_cast<char32_t>(first << 8 | second)
                         : static_cast<char32_t>(second << 8 | first);
    };
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = unitAt(i);
        // A high surrogate is joined only when both bytes of a following low one are there: D83D
        // DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. Otherwise the next unit is not consumed
        // and is decoded on its own.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    return out;
}

// What the bytes 0x80 to 0x9F stand for in Windows-1252; from 0xA0 on it is Latin-1.
constexpr char32_t kWindows1252[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
// What the bytes 0x80 to 0xBF stand for in Windows-1251; from 0xC0 on it is А to я in order.
constexpr char32_t kWindows1251[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

std::string fromWindows1252(std::string_view bytes) {
    std::string out;
    for (const char b : bytes) {
        // Plain char may be signed, and a negative value would break both the range test and the
        // table index.
        const auto c = static_cast<unsigned char>(b);
        appendUtf8(out, c >= 0x80 && c < 0xA0 ? kWindows1252[c - 0x80] : c);
    }
    return out;
}

std::string fromWindows1251(std::string_view bytes) {
    std::string out;
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        // The capital and small letters lie in one run in Unicode too, so an offset is enough: C0
        // gives U+0410 and FF gives U+044F.
        appendUtf8(out, c < 0x80   ? c
                        : c < 0xC0 ? kWindows1251[c - 0x80]
                                   : static_cast<char32_t>(0x0410 + (c - 0xC0)));
    }
    return out;
}

// The byte order of UTF-16 text without a mark, known by its zero bytes: an INF is mostly
// ASCII, whose high bytes are zero, so at least half of one side's bytes are, and more than of
// the other side; nullopt when the bytes do not look so (an 8-bit text has no zero byte but
// by damage).
std::optional<bool> unmarkedUtf16BigEndian(std::string_view bytes) {
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++zeros[i % 2];
    const std::size_t half = bytes.size() / 4;  // half of one side's bytes
    // Index 1 counts the second byte of each pair, the high one in little-endian order. 5B 00 61
    // 00 has two zeros there against a threshold of 1, so it is little-endian; one stray zero in
    // 100 bytes falls short of 25 and decides nothing.
    if (zeros[1] > zeros[0] && zeros[1] >= half && zeros[1] > 0) return false;
    if (zeros[0] > zeros[1] && zeros[0] >= half && zeros[0] > 0) return true;
    return std::nullopt;
}

}  // namespace

std::optional<std::u32string> utf8CodePoints(std::string_view text) {
    bool valid = true;
    std::u32string points = codePoints(text, &valid);
    if (!valid) return std::nullopt;
    return points;
}

std::string utf16InfBytes(std::string_view utf8) {
    std::string out = "\xFF\xFE";
    for (const char32_t c : codePoints(utf8)) appendUtf16(out, c);
    return out;
}

std::vector<std::string> infTextReadings(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return {fromUtf16(bytes.substr(2), false)};
    if (bytes.starts_with("\xFE\xFF")) return {fromUtf16(bytes.substr(2), true)};
    if (bytes.starts_with("\xEF\xBB\xBF")) return {utf8Of(codePoints(bytes.substr(3)))};
    // This has to come before the UTF-8 test: a zero byte is valid UTF-8, so unmarked UTF-16 of
    // ASCII text would pass there and keep a NUL beside every letter.
    if (const auto bigEndian = unmarkedUtf16BigEndian(bytes)) return {fromUtf16(bytes, *bigEndian)};
    if (const auto points = utf8CodePoints(bytes)) return {utf8Of(*points)};
    // The single-byte pages come last because they accept whatever bytes they are given, and so
    // could never rule themselves out.
    return {fromWindows1252(bytes), fromWindows1251(bytes)};
}

// Each branch of infTextReadings returns at least one text, even for empty input, so front() has
// an element. For ambiguous 8-bit bytes it is the Windows-1252 reading.
std::string infTextAsUtf8(std::string_view bytes) { return infTextReadings(bytes).front(); }

// Checks code points, not bytes, so a C1 control spelled as two valid UTF-8 bytes is caught, while
// the continuation bytes of ordinary letters are left alone. "a\x1B[0m" becomes "a", U+FFFD and
// "[0m".
std::string printableText(std::string_view text) {
    std::string out;
    for (const char32_t c : codePoints(text))
        appendUtf8(out, c < 0x20 || (c >= 0x7F && c < 0xA0) ? kReplacement : c);
    return out;
}

}  // namespace curedit
