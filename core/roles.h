#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace curedit {

// What a cursor is for, by its row in the role table.
enum class RoleId : std::uint8_t {
    LeftPtr,
    QuestionArrow,
    LeftPtrWatch,
    Watch,
    Crosshair,
    Xterm,
    Pencil,
    CrossedCircle,
    SbVDoubleArrow,
    SbHDoubleArrow,
    BdDoubleArrow,
    FdDoubleArrow,
    Fleur,
    SbUpArrow,
    Hand2,
    Pin,
    Person,
};

// A role: the X11 name its file carries in a theme, the other names desktops ask for it by
// (symbolic links to that file), its Russian caption as the role lists show it, and its name
// in a Windows cursor scheme.
struct CursorRole {
    RoleId id;
    std::string_view x11Name;
    std::vector<std::string_view> aliases;
    std::string_view caption;
    std::string_view windowsName;
};

// The one role table, in the order of a Windows cursor scheme (kWindowsSchemeRoles), which
// is also the order the role lists show: row i has the id of value i and the Windows name
// kWindowsSchemeRoles[i]. No name, X11 or alias, occurs twice. The aliases include every
// name the Adwaita theme gives the same file as the X11 name, its hash names included, and
// the names other themes commonly give a role's picture (whats_this, half-busy, split_v,
// n-resize, …), so that a desktop asking for any of them finds the role.
const std::vector<CursorRole>& cursorRoles();

// The row of that id.
const CursorRole& cursorRole(RoleId id);

// The role of that X11 name, or null. Aliases find nothing.
const CursorRole* findCursorRole(std::string_view x11Name);

// The role of that Windows scheme name (Arrow, IBeam, …), or null; the case must match.
const CursorRole* findWindowsRole(std::string_view windowsName);

// The roles of a Windows cursor scheme in the order a scheme lists its files.
inline constexpr std::array<std::string_view, 17> kWindowsSchemeRoles{
    "Arrow",   "Help",    "AppStarting", "Wait",   "Crosshair", "IBeam",
    "NWPen",   "No",      "SizeNS",      "SizeWE", "SizeNWSE",  "SizeNESW",
    "SizeAll", "UpArrow", "Hand",        "Pin",    "Person",
};

}  // namespace curedit
