/*
 * Trims and splits text into views of the caller's string, which must outlive them, and wraps the
 * file lookups and bounded reads.
 */
#include "exchange/themetext.h"

#include <sys/stat.h>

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
    // With "<=", text that is empty or ends in a newline yields a last empty line: "a\n" gives "a"
    // and "".
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(trimmed(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

bool entryExists(const std::filesystem::path& path) {
    struct stat info {};
    // Any lstat failure, not only a missing name, counts as absent.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string readSmallFile(const std::filesystem::path& path, Links links) {
    const auto bytes = readFileBytes(path, kMaxTextFileBytes, links);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace curedit
