#include "core/roles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/cursorset.h"

namespace curedit {
namespace {

TEST(RoleTable, RowsAreFoundByTheirIdAndX11Name) {
    const auto& roles = cursorRoles();
    for (std::size_t i = 0; i < roles.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(roles[i].id), i) << roles[i].x11Name;
        EXPECT_EQ(&cursorRole(roles[i].id), &roles[i]);
        EXPECT_EQ(findCursorRole(roles[i].x11Name), &roles[i]);
    }
    EXPECT_EQ(cursorRole(RoleId::FdDoubleArrow).x11Name, "fd_double_arrow");
    EXPECT_EQ(&cursorRole(RoleId::FdDoubleArrow), &roles.back()) << "a row without an id";
    EXPECT_EQ(findCursorRole("arrow"), nullptr) << "aliases are no roles";
    EXPECT_EQ(findCursorRole(""), nullptr);
}

TEST(RoleTable, WindowsNamesAreSchemeRolesEachAtMostOnce) {
    std::set<std::string_view> seen;
    for (const CursorRole& role : cursorRoles()) {
        if (role.windowsName.empty()) continue;
        EXPECT_NE(
            std::find(kWindowsSchemeRoles.begin(), kWindowsSchemeRoles.end(), role.windowsName),
            kWindowsSchemeRoles.end())
            << role.windowsName;
        EXPECT_TRUE(seen.insert(role.windowsName).second) << role.windowsName;
    }
    // The busy pointers, which desktops tell apart, stay apart in a scheme.
    EXPECT_EQ(cursorRole(RoleId::Watch).windowsName, "Wait");
    EXPECT_EQ(cursorRole(RoleId::LeftPtrWatch).windowsName, "AppStarting");
    EXPECT_EQ(cursorRole(RoleId::SbVDoubleArrow).windowsName, "SizeNS");
    EXPECT_EQ(cursorRole(RoleId::SbHDoubleArrow).windowsName, "SizeWE");
}

TEST(CursorSet, HoldsOneCursorARoleInTheTablesOrder) {
    CursorSet set;
    EXPECT_TRUE(set.empty());
    Document black;
    black.setCell(0, 0, CellKind::Black);
    set.set(RoleId::Watch, Cursor(std::vector<Frame>(3)));
    set.set(RoleId::LeftPtr, Cursor());
    set.set(RoleId::Watch, Cursor(black));  // replaces
    ASSERT_EQ(set.size(), 2u);
    ASSERT_NE(set.find(RoleId::Watch), nullptr);
    EXPECT_EQ(*set.find(RoleId::Watch), Cursor(black));
    EXPECT_EQ(set.find(RoleId::Xterm), nullptr);
    EXPECT_EQ(set.cursors().begin()->first, RoleId::LeftPtr);
    EXPECT_TRUE(set.remove(RoleId::LeftPtr));
    EXPECT_FALSE(set.remove(RoleId::LeftPtr));
    EXPECT_EQ(set.size(), 1u);
}

}  // namespace
}  // namespace curedit
