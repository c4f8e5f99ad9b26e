#pragma once

#include <cstddef>
#include <map>

#include "core/cursor.h"
#include "core/roles.h"

namespace curedit {

// What a set is built into: a Linux (Xcursor) theme or a Windows scheme.
enum class BuildTarget { Xcursor, Windows };

// A set of cursors, at most one for each role of the role table.
class CursorSet {
  public:
    // The cursor of that role, or null.
    const Cursor* find(RoleId role) const {
        const auto found = cursors_.find(role);
        return found == cursors_.end() ? nullptr : &found->second;
    }
    // Gives the role that cursor, in place of any it had.
    void set(RoleId role, Cursor cursor) { cursors_.insert_or_assign(role, std::move(cursor)); }
    // Whether the role had a cursor.
    bool remove(RoleId role) { return cursors_.erase(role) > 0; }

    std::size_t size() const { return cursors_.size(); }
    bool empty() const { return cursors_.empty(); }
    // Role and cursor, in the role table's order.
    const std::map<RoleId, Cursor>& cursors() const { return cursors_; }

    bool operator==(const CursorSet&) const = default;

  private:
    std::map<RoleId, Cursor> cursors_;
};

}  // namespace curedit
