#include "exchange/themetext.h"

#include <algorithm>

namespace curedit {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> trimmedLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(trimmed(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

std::string readSmallFile(const std::filesystem::path& path, Links links) {
    const auto bytes = readFileBytes(path, kMaxTextFileBytes, links);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

bool madeByCuredit(const std::filesystem::path& markFile) {
    const std::string text = infTextAsUtf8(readSmallFile(markFile, Links::Never));
    const auto lines = trimmedLines(text);  // views into text
    return std::any_of(lines.begin(), lines.end(), [](std::string_view line) {
        return line == kOurThemeMark || line == kOurSchemeMark;
    });
}

namespace {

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
        c -= 0x10000;
        unit(0xD800 | (c >> 10));
        unit(0xDC00 | (c & 0x3FF));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// The code points of UTF-8 text; a byte that starts no valid sequence gives U+FFFD.
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> points;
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
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            valid = (byte(i + static_cast<std::size_t>(k)) & 0xC0) == 0x80;
            c = (c << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
        }
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
        if (!valid || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            points.push_back(kReplacement);
            ++i;
            continue;
        }
        points.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

}  // namespace

std::string utf16InfBytes(std::string_view utf8) {
    std::string out = "\xFF\xFE";
    for (const char32_t c : codePoints(utf8)) appendUtf16(out, c);
    return out;
}

std::string infTextAsUtf8(std::string_view bytes) {
    std::string out;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            char32_t unit = static_cast<unsigned char>(bytes[i]) |
                            static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
                const char32_t low = static_cast<unsigned char>(bytes[i + 2]) |
                                     static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 3]))
                                         << 8;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
        }
        return out;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    for (const char32_t c : codePoints(bytes)) appendUtf8(out, c);
    return out;
}

std::string printableText(std::string_view text) {
    std::string out;
    for (const char32_t c : codePoints(text))
        appendUtf8(out, c < 0x20 || (c >= 0x7F && c < 0xA0) ? kReplacement : c);
    return out;
}

}  // namespace curedit
