#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/translate.h"

namespace curedit {

// The one list of the roles, in the order of a Windows cursor scheme, which is also the order
// the role lists show: ROLE(id, X11 name, Windows scheme name, Russian caption, aliases...).
// The enum, the role table and kWindowsSchemeRoles are all made from it, so they cannot part.
// No name, X11 or alias, occurs twice. The aliases include every name the Adwaita theme gives
// the same file as the X11 name, its hash names included, and the names other themes commonly
// give a role's picture (whats_this, half-busy, split_v, n-resize, …), so that a desktop asking
// for any of them finds the role.
#define CUREDIT_CURSOR_ROLES(ROLE)                                                                \
    ROLE(LeftPtr, "left_ptr", "Arrow", CUREDIT_TRANSLATE_NOOP("Roles", "Обычная стрелка"),        \
         "default", "arrow", "top_left_arrow")                                                    \
    ROLE(QuestionArrow, "question_arrow", "Help", CUREDIT_TRANSLATE_NOOP("Roles", "Справка"),     \
         "help", "left_ptr_help", "whats_this", "5c6cd98b3f3ebcb1f9c7f1c204630408",               \
         "d9ce0ab605698f320427677b458ad60b")                                                      \
    ROLE(LeftPtrWatch, "left_ptr_watch", "AppStarting",                                           \
         CUREDIT_TRANSLATE_NOOP("Roles", "Стрелка с ожиданием"), "progress", "half-busy",         \
         "08e8e1c95fe2fc01f976f1e063a24ccd", "3ecb610c1bf2410f44200f48c40d3599",                  \
         "00000000000000020006000e7e9ffc3f")                                                      \
    ROLE(Watch, "watch", "Wait", CUREDIT_TRANSLATE_NOOP("Roles", "Ожидание"), "wait")             \
    ROLE(Crosshair, "crosshair", "Crosshair", CUREDIT_TRANSLATE_NOOP("Roles", "Перекрестие"),     \
         "cross", "tcross", "cross_reverse", "diamond_cross")                                     \
    ROLE(Xterm, "xterm", "IBeam", CUREDIT_TRANSLATE_NOOP("Roles", "Текст"), "text", "ibeam")      \
    ROLE(Pencil, "pencil", "NWPen", CUREDIT_TRANSLATE_NOOP("Roles", "Рукописный ввод"))           \
    ROLE(CrossedCircle, "crossed_circle", "No", CUREDIT_TRANSLATE_NOOP("Roles", "Недоступно"),    \
         "not-allowed", "forbidden", "03b6e0fcb3499374a867c041f52298f0")                          \
    ROLE(SbVDoubleArrow, "sb_v_double_arrow", "SizeNS",                                           \
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по вертикали"), "ns-resize", "v_double_arrow",   \
         "row-resize", "split_v", "n-resize", "s-resize", "double_arrow", "size_ver",             \
         "2870a09082c103050810ffdffffe0204", "00008160000006810000408080010102")                  \
    ROLE(SbHDoubleArrow, "sb_h_double_arrow", "SizeWE",                                           \
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по горизонтали"), "ew-resize", "h_double_arrow", \
         "col-resize", "split_h", "e-resize", "w-resize", "size_hor",                             \
         "14fef782d02440884392942c11205230", "028006030e0e7ebffc7f7070c0600140")                  \
    ROLE(BdDoubleArrow, "bd_double_arrow", "SizeNWSE",                                            \
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по диагонали: слева сверху — справа снизу"),     \
         "nwse-resize", "size_fdiag", "c7088f0f3e6c8088236ef8e1e3e70000")                         \
    ROLE(FdDoubleArrow, "fd_double_arrow", "SizeNESW",                                            \
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по диагонали: справа сверху — слева снизу"),     \
         "nesw-resize", "size_bdiag", "fcf1c3c7cd4491d801f1e1c78f100000")                         \
    ROLE(Fleur, "fleur", "SizeAll", CUREDIT_TRANSLATE_NOOP("Roles", "Перемещение"), "move",       \
         "all-scroll", "size_all")                                                                \
    ROLE(SbUpArrow, "sb_up_arrow", "UpArrow",                                                     \
         CUREDIT_TRANSLATE_NOOP("Roles", "Альтернативный выбор"), "up_arrow", "up-arrow",         \
         "center_ptr")                                                                            \
    ROLE(Hand2, "hand2", "Hand", CUREDIT_TRANSLATE_NOOP("Roles", "Ссылка (рука)"), "pointer",     \
         "hand1", "pointing_hand", "hand", "9d800788f1b08800ae810202380a0822",                    \
         "e29285e634086352946a0e7090d73106")                                                      \
    ROLE(Pin, "pin", "Pin", CUREDIT_TRANSLATE_NOOP("Roles", "Выбор места"))                       \
    ROLE(Person, "person", "Person", CUREDIT_TRANSLATE_NOOP("Roles", "Выбор человека"))

// What a cursor is for, by its row in the role table.
enum class RoleId : std::uint8_t {
#define CUREDIT_ROLE_ID(id, ...) id,
    CUREDIT_CURSOR_ROLES(CUREDIT_ROLE_ID)
#undef CUREDIT_ROLE_ID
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

// The one role table, made from CUREDIT_CURSOR_ROLES: row i has the id of value i.
const std::vector<CursorRole>& cursorRoles();

// The row of that id.
const CursorRole& cursorRole(RoleId id);

// The role of that X11 name, or null. Aliases find nothing.
const CursorRole* findCursorRole(std::string_view x11Name);

// The role of that Windows scheme name (Arrow, IBeam, …), or null; the case must match.
const CursorRole* findWindowsRole(std::string_view windowsName);

// The roles of a Windows cursor scheme in the order a scheme lists its files.
inline constexpr std::array kWindowsSchemeRoles{
#define CUREDIT_ROLE_WINDOWS_NAME(id, x11Name, windowsName, ...) std::string_view(windowsName),
    CUREDIT_CURSOR_ROLES(CUREDIT_ROLE_WINDOWS_NAME)
#undef CUREDIT_ROLE_WINDOWS_NAME
};

}  // namespace curedit
