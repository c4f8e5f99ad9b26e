/*
 * Keeps the table of cursor roles and answers lookups in it by id, by X11 name and by Windows
 * scheme name. The table is built once, on the first call that needs it, and the lookups all go
 * through cursorRoles(), so they hand out references or pointers to the same rows. Lookup by id
 * relies on row order, while the two name lookups scan the rows and compare whole names.
 */
#include "core/roles.h"

#include "core/translate.h"

namespace curedit {

// The rows are filled by position, in the order of CursorRole's fields: id, X11 name, aliases,
// caption, Windows name. Row order must follow RoleId, because cursorRole() indexes by the id's
// value and never looks at the id field. The static is initialised once even if several threads
// make the first call together.
const std::vector<CursorRole>& cursorRoles() {
    static const std::vector<CursorRole> roles{
        {RoleId::LeftPtr,
         "left_ptr",
         {"default", "arrow", "top_left_arrow"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Обычная стрелка"),
         "Arrow"},
        {RoleId::QuestionArrow,
         "question_arrow",
         {"help", "left_ptr_help", "whats_this", "5c6cd98b3f3ebcb1f9c7f1c204630408",
          "d9ce0ab605698f320427677b458ad60b"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Справка"),
         "Help"},
        {RoleId::LeftPtrWatch,
         "left_ptr_watch",
         {"progress", "half-busy", "08e8e1c95fe2fc01f976f1e063a24ccd",
          "3ecb610c1bf2410f44200f48c40d3599", "00000000000000020006000e7e9ffc3f"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Стрелка с ожиданием"),
         "AppStarting"},
        {RoleId::Watch, "watch", {"wait"}, CUREDIT_TRANSLATE_NOOP("Roles", "Ожидание"), "Wait"},
        {RoleId::Crosshair,
         "crosshair",
         {"cross", "tcross", "cross_reverse", "diamond_cross"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Перекрестие"),
         "Crosshair"},
        {RoleId::Xterm,
         "xterm",
         {"text", "ibeam"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Текст"),
         "IBeam"},
        {RoleId::Pencil, "pencil", {}, CUREDIT_TRANSLATE_NOOP("Roles", "Рукописный ввод"), "NWPen"},
        {RoleId::CrossedCircle,
         "crossed_circle",
         {"not-allowed", "forbidden", "03b6e0fcb3499374a867c041f52298f0"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Недоступно"),
         "No"},
        {RoleId::SbVDoubleArrow,
         "sb_v_double_arrow",
         {"ns-resize", "v_double_arrow", "row-resize", "split_v", "n-resize", "s-resize",
          "double_arrow", "size_ver", "2870a09082c103050810ffdffffe0204",
          "00008160000006810000408080010102"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по вертикали"),
         "SizeNS"},
        {RoleId::SbHDoubleArrow,
         "sb_h_double_arrow",
         {"ew-resize", "h_double_arrow", "col-resize", "split_h", "e-resize", "w-resize",
          "size_hor", "14fef782d02440884392942c11205230", "028006030e0e7ebffc7f7070c0600140"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по горизонтали"),
         "SizeWE"},
        {RoleId::BdDoubleArrow,
         "bd_double_arrow",
         {"nwse-resize", "size_fdiag", "c7088f0f3e6c8088236ef8e1e3e70000"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по диагонали: слева сверху — справа снизу"),
         "SizeNWSE"},
        {RoleId::FdDoubleArrow,
         "fd_double_arrow",
         {"nesw-resize", "size_bdiag", "fcf1c3c7cd4491d801f1e1c78f100000"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по диагонали: справа сверху — слева снизу"),
         "SizeNESW"},
        {RoleId::Fleur,
         "fleur",
         {"move", "all-scroll", "size_all"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Перемещение"),
         "SizeAll"},
        {RoleId::SbUpArrow,
         "sb_up_arrow",
         {"up_arrow", "up-arrow", "center_ptr"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Альтернативный выбор"),
         "UpArrow"},
        {RoleId::Hand2,
         "hand2",
         {"pointer", "hand1", "pointing_hand", "hand", "9d800788f1b08800ae810202380a0822",
          "e29285e634086352946a0e7090d73106"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Ссылка (рука)"),
         "Hand"},
        {RoleId::Pin, "pin", {}, CUREDIT_TRANSLATE_NOOP("Roles", "Выбор места"), "Pin"},
        {RoleId::Person, "person", {}, CUREDIT_TRANSLATE_NOOP("Roles", "Выбор человека"), "Person"},
    };
    // Returned by reference to a const vector that never grows, so pointers to its rows stay good
    // until static objects are destroyed at exit.
    return roles;
}

// The id's value is the row index: Watch is the fourth enumerator, value 3, and gives row 3. The
// index is unchecked, so id must be a real enumerator.
const CursorRole& cursorRole(RoleId id) { return cursorRoles()[static_cast<std::size_t>(id)]; }

const CursorRole* findCursorRole(std::string_view x11Name) {
    // Bound by reference because the row's address is returned; a copy would be gone after the
    // loop.
    for (const CursorRole& role : cursorRoles())
        if (role.x11Name == x11Name) return &role;
    return nullptr;
}

// Works as findCursorRole() does, on the other name: "Wait" gives the Watch row, while "wait" or
// the X11 name "watch" gives null.
const CursorRole* findWindowsRole(std::string_view windowsName) {
    for (const CursorRole& role : cursorRoles())
        if (role.windowsName == windowsName) return &role;
    return nullptr;
}

}  // namespace curedit
