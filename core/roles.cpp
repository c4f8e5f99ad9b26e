#include "core/roles.h"

namespace curedit {

const std::vector<CursorRole>& cursorRoles() {
    static const std::vector<CursorRole> roles{
#define CUREDIT_ROLE_ROW(id, x11Name, windowsName, caption, ...) \
    {RoleId::id, x11Name, {__VA_ARGS__}, caption, windowsName},
        CUREDIT_CURSOR_ROLES(CUREDIT_ROLE_ROW)
#undef CUREDIT_ROLE_ROW
    };
    return roles;
}

const CursorRole& cursorRole(RoleId id) { return cursorRoles()[static_cast<std::size_t>(id)]; }

const CursorRole* findCursorRole(std::string_view x11Name) {
    for (const CursorRole& role : cursorRoles())
        if (role.x11Name == x11Name) return &role;
    return nullptr;
}

const CursorRole* findWindowsRole(std::string_view windowsName) {
    for (const CursorRole& role : cursorRoles())
        if (role.windowsName == windowsName) return &role;
    return nullptr;
}

}  // namespace curedit
