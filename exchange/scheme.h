#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "exchange/themetext.h"

// A Windows cursor scheme: a folder of cursor files and an install.inf that lists them, in the
// order of kWindowsSchemeRoles, for the registry's scheme line. No Qt.
namespace curedit {

// What an install.inf says of its scheme.
struct SchemeFiles {
    std::string name;  // the scheme's name, printable; empty when it has none
    // For each role, in the table's order: the name its file has in the scheme's folder, or
    // empty when the scheme lists none or one that is refused.
    std::vector<std::string> fileOfRole;
    std::vector<Text> refused;  // one sentence for each file refused or not found
};

// Reads the text of an install.inf (infTextAsUtf8) whose folder holds names, by their
// lower-case form (Windows names are matched without case). A path that climbs (..), is
// absolute or names another computer is refused, never read; a path into the Windows folder
// (%10%\…) is taken from the scheme's own folder. Without a scheme line, the names usual in
// [Strings] are taken.
SchemeFiles readInstallInf(std::string_view text,
                           const std::map<std::string, std::string>& namesByLowerCase);

// A scheme's name keeps at most this many UTF-16 units (Windows' characters), and so does the
// name of its folder under Windows' Cursors folder: every cursor's path stays short of 260, and
// the scheme's registry line, which holds 17 of them, within the 4096 characters of an INF
// string.
inline constexpr std::size_t kMaxSchemeNameUnits = 100;
inline constexpr std::string_view kDefaultSchemeName = "curedit";

// The name of the folder a scheme named name is installed to: one Windows can make. The
// characters < > : " / \ | ? * become "_", control characters are dropped (as from the
// scheme's name), so is a trailing dot or space, a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9,
// in any case, also before an extension) gets "_" after it, and it is at most kMaxSchemeNameUnits
// long.
std::string windowsFolderName(std::string_view name);

// The install.inf of a scheme named name whose roles are the given file names, in the
// order of kWindowsSchemeRoles (an empty name: the role is left out).
std::string installInfText(std::string_view name, const std::vector<std::string>& fileOfRole);

}  // namespace curedit
