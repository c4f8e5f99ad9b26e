/*
 * Checks the table of cursor roles and the container keyed by those roles. The role tests walk the
 * whole table and ask each lookup, by id, by X11 name and by Windows scheme name, for the row just
 * visited, so table order and lookups are held against each other. Aliases are checked for
 * clashes, against the theme installed on the machine, and against a short list of common names.
 * The last test fills a set of cursors and looks at replacement, order and removal.
 */
#include "core/roles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/cursorset.h"

namespace curedit {
namespace {

// Addresses are compared, not contents, so each lookup has to hand out the table's own row; an
// equal copy would fail.
TEST(RoleTable, RowsAreFoundByTheirIdAndX11Name) {
    const auto& roles = cursorRoles();
    for (std::size_t i = 0; i < roles.size(); ++i) {
        // The numeric value of an id is also its row's index. An enumerator put in the middle
        // without a row at the same place shifts the ids after it, and the loop reports them.
        EXPECT_EQ(static_cast<std::size_t>(roles[i].id), i) << roles[i].x11Name;
        EXPECT_EQ(&cursorRole(roles[i].id), &roles[i]);
        EXPECT_EQ(findCursorRole(roles[i].x11Name), &roles[i]);
    }
    EXPECT_EQ(cursorRole(RoleId::FdDoubleArrow).x11Name, "fd_double_arrow");
    // Person has to name the last row. A row appended after it without an enumerator of its own
    // makes the two addresses differ.
    EXPECT_EQ(&cursorRole(RoleId::Person), &roles.back()) << "a row without an id";
    EXPECT_EQ(findCursorRole("arrow"), nullptr) << "aliases are no roles";
    EXPECT_EQ(findCursorRole(""), nullptr);
}

// The order in which a Windows cursor scheme lists its files, as Windows reads it.
TEST(RoleTable, FollowsTheWindowsSchemeOneRowEach) {
    const std::vector<std::string_view> windowsOrder{
        "Arrow",   "Help",    "AppStarting", "Wait",   "Crosshair", "IBeam",
        "NWPen",   "No",      "SizeNS",      "SizeWE", "SizeNWSE",  "SizeNESW",
        "SizeAll", "UpArrow", "Hand",        "Pin",    "Person"};
    // Copied into a vector so that both sides have one type and a failure prints both lists.
    EXPECT_EQ(std::vector<std::string_view>(kWindowsSchemeRoles.begin(), kWindowsSchemeRoles.end()),
              windowsOrder);
    const auto& roles = cursorRoles();
    // This has to stop the test: the loop below indexes the 17 expected names by the table's
    // length, and a longer table would read past the end of the vector.
    ASSERT_EQ(roles.size(), windowsOrder.size());
    for (std::size_t i = 0; i < roles.size(); ++i)
        EXPECT_EQ(findWindowsRole(windowsOrder[i]), &roles[i]) << windowsOrder[i];
    EXPECT_EQ(findWindowsRole("arrow"), nullptr) << "scheme names are matched as written";
    // An X11 name finds nothing here, so the two naming systems are kept apart in the lookups.
    EXPECT_EQ(findWindowsRole("left_ptr"), nullptr);
    // The busy pointers, which desktops tell apart, stay apart in a scheme.
    EXPECT_EQ(cursorRole(RoleId::Watch).windowsName, "Wait");
    EXPECT_EQ(cursorRole(RoleId::LeftPtrWatch).windowsName, "AppStarting");
    // Resize pointers are named by axis: the vertical arrow is north-south, the horizontal one
    // west-east.
    EXPECT_EQ(cursorRole(RoleId::SbVDoubleArrow).windowsName, "SizeNS");
    EXPECT_EQ(cursorRole(RoleId::SbHDoubleArrow).windowsName, "SizeWE");
    EXPECT_EQ(cursorRole(RoleId::BdDoubleArrow).windowsName, "SizeNWSE");
}

// X11 names and aliases go into one common set. An alias equal to another role's X11 name, to
// another role's alias or to one listed twice in its own row is refused by the insert, whose
// second member is then false. Without this a name could belong to two roles.
TEST(RoleTable, NamesAndCaptionsAreUnique) {
    std::set<std::string_view> names;
    std::set<std::string_view> captions;
    for (const CursorRole& role : cursorRoles()) {
        EXPECT_FALSE(role.caption.empty()) << role.x11Name;
        EXPECT_TRUE(captions.insert(role.caption).second) << role.caption;
        EXPECT_TRUE(names.insert(role.x11Name).second) << role.x11Name;
        for (const std::string_view alias : role.aliases)
            EXPECT_TRUE(names.insert(alias).second) << alias;
    }
}

// Every name the installed Adwaita theme resolves to the same file as a role's X11 name
// (through any chain of links) must be one of that role's names: desktops ask by those.
TEST(RoleTable, CoversEveryNameAdwaitaGivesARolesFile) {
    namespace fs = std::filesystem;
    const fs::path cursors = "/usr/share/icons/Adwaita/cursors";
    // A missing theme is a failure, not a skip, and ends the test before the directory iterator
    // below would throw on the absent folder.
    ASSERT_TRUE(fs::is_directory(cursors)) << "the package adwaita-icon-theme is needed";
    // Groups the theme's names by the file they finally lead to. If links a and b both end at file
    // f, the entry for f holds a, b and f's own name.
    std::map<fs::path, std::set<std::string>> byFile;
    for (const fs::directory_entry& entry : fs::directory_iterator(cursors)) {
        // With an error code the call reports a dangling link instead of throwing, and that entry
        // is left out.
        std::error_code error;
        const fs::path file = fs::canonical(entry.path(), error);
        if (!error) byFile[file].insert(entry.path().filename().string());
    }
    int rolesFound = 0;
    for (const CursorRole& role : cursorRoles()) {
        std::error_code error;
        const fs::path file = fs::canonical(cursors / std::string(role.x11Name), error);
        if (error) continue;  // a role Adwaita has no cursor for
        ++rolesFound;
        std::set<std::string> ours{std::string(role.x11Name)};
        for (const std::string_view alias : role.aliases) ours.insert(std::string(alias));
        // The check goes one way: the role may have names the theme lacks, but the theme may have
        // none for this file that the role lacks.
        for (const std::string& name : byFile[file])
            EXPECT_TRUE(ours.count(name)) << role.x11Name << " lacks " << name;
    }
    // Without a lower bound the test would pass with nothing compared if no name resolved. Of the
    // 17 rows, two may be without a cursor in the theme.
    EXPECT_GE(rolesFound, 15) << "Adwaita's cursors were not where they were looked for";
}

// The names other themes commonly give a role's picture, and the role each finds.
struct CommonName {
    const char* name;
    RoleId role;
};
class CommonNames : public ::testing::TestWithParam<CommonName> {};

// Only the aliases are searched, so a row of the table below must not use the role's own X11 name.
TEST_P(CommonNames, FindTheirRole) {
    const CursorRole& role = cursorRole(GetParam().role);
    EXPECT_NE(std::find(role.aliases.begin(), role.aliases.end(), GetParam().name),
              role.aliases.end())
        << role.x11Name << " lacks " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(RoleTable, CommonNames,
                         ::testing::Values(CommonName{"whats_this", RoleId::QuestionArrow},
                                           CommonName{"half-busy", RoleId::LeftPtrWatch},
                                           CommonName{"00000000000000020006000e7e9ffc3f",
                                                      RoleId::LeftPtrWatch},
                                           CommonName{"split_v", RoleId::SbVDoubleArrow},
                                           CommonName{"n-resize", RoleId::SbVDoubleArrow},
                                           CommonName{"s-resize", RoleId::SbVDoubleArrow},
                                           CommonName{"row-resize", RoleId::SbVDoubleArrow},
                                           CommonName{"split_h", RoleId::SbHDoubleArrow},
                                           CommonName{"e-resize", RoleId::SbHDoubleArrow},
                                           CommonName{"w-resize", RoleId::SbHDoubleArrow},
                                           CommonName{"col-resize", RoleId::SbHDoubleArrow},
                                           CommonName{"all-scroll", RoleId::Fleur},
                                           CommonName{"up-arrow", RoleId::SbUpArrow}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's test name, so n-resize runs as n_resize. Two entries
                             // that differ only in hyphen and underscore would end up with the
                             // same name and be rejected.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(CursorSet, HoldsOneCursorARoleInTheTablesOrder) {
    CursorSet set;
    EXPECT_TRUE(set.empty());
    Document black;
    black.setCell(0, 0, CellKind::Black);
    // Watch goes in before LeftPtr on purpose, so that the order seen at the end cannot be the
    // order of insertion. Its three frames make it differ from the cursor that replaces it.
    set.set(RoleId::Watch, Cursor(std::vector<Frame>(3)));
    set.set(RoleId::LeftPtr, Cursor());
    set.set(RoleId::Watch, Cursor(black));  // replaces
    ASSERT_EQ(set.size(), 2u);
    // Must stop the test on null, as the next line dereferences the result.
    ASSERT_NE(set.find(RoleId::Watch), nullptr);
    EXPECT_EQ(*set.find(RoleId::Watch), Cursor(black));
    EXPECT_EQ(set.find(RoleId::Xterm), nullptr);
    EXPECT_EQ(set.cursors().begin()->first, RoleId::LeftPtr);
    EXPECT_TRUE(set.remove(RoleId::LeftPtr));
    // The second removal finds nothing and says so, and the size stays at one.
    EXPECT_FALSE(set.remove(RoleId::LeftPtr));
    EXPECT_EQ(set.size(), 1u);
}

}  // namespace
}  // namespace curedit
