#include "core/roles.h"

#include "core/translate.h"

namespace curedit {

const std::vector<CursorRole>& cursorRoles() {
    static const std::vector<CursorRole> roles{
        {RoleId::LeftPtr,
         "left_ptr",
         {"default", "arrow", "top_left_arrow"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Обычная стрелка"),
         "Arrow"},
        {RoleId::Xterm,
         "xterm",
         {"text", "ibeam"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Текст"),
         "IBeam"},
        {RoleId::Hand2,
         "hand2",
         {"pointer", "hand1", "pointing_hand"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Ссылка (рука)"),
         "Hand"},
        {RoleId::Watch, "watch", {"wait"}, CUREDIT_TRANSLATE_NOOP("Roles", "Ожидание"), "Wait"},
        {RoleId::LeftPtrWatch,
         "left_ptr_watch",
         {"progress"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Стрелка с ожиданием"),
         "AppStarting"},
        {RoleId::Crosshair,
         "crosshair",
         {"cross", "tcross"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Перекрестие"),
         "Crosshair"},
        {RoleId::Fleur,
         "fleur",
         {"move", "all-scroll"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Перемещение"),
         "SizeAll"},
        {RoleId::CrossedCircle,
         "crossed_circle",
         {"not-allowed", "forbidden"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Недоступно"),
         "No"},
        {RoleId::QuestionArrow,
         "question_arrow",
         {"help"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Справка"),
         "Help"},
        {RoleId::SbHDoubleArrow,
         "sb_h_double_arrow",
         {"ew-resize", "h_double_arrow"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по горизонтали"),
         "SizeWE"},
        {RoleId::SbVDoubleArrow,
         "sb_v_double_arrow",
         {"ns-resize", "v_double_arrow"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по вертикали"),
         "SizeNS"},
        {RoleId::BdDoubleArrow,
         "bd_double_arrow",
         {"nwse-resize"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по диагонали: слева сверху — справа снизу"),
         "SizeNWSE"},
        {RoleId::FdDoubleArrow,
         "fd_double_arrow",
         {"nesw-resize"},
         CUREDIT_TRANSLATE_NOOP("Roles", "Размер по диагонали: справа сверху — слева снизу"),
         "SizeNESW"},
    };
    return roles;
}

const CursorRole& cursorRole(RoleId id) { return cursorRoles()[static_cast<std::size_t>(id)]; }

const CursorRole* findCursorRole(std::string_view x11Name) {
    for (const CursorRole& role : cursorRoles())
        if (role.x11Name == x11Name) return &role;
    return nullptr;
}

}  // namespace curedit
