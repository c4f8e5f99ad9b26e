#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/cursor.h"
#include "core/cursorset.h"
#include "core/roles.h"
#include "core/status.h"
#include "core/text.h"
#include "exchange/cursorset.h"

// A set folder as a document: the roles it holds as read last, and the changes made to it
// (a cursor put on a role, a role emptied, several roles at once), each one step that undo
// puts back exactly, byte for byte, for as long as this object lives. Every change is all or
// nothing: what it would replace is kept first, and a failure part-way puts it back. No Qt.
namespace curedit {

class SetFolder {
  public:
    explicit SetFolder(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    // The set as the folder held it when last read, and why it could not be read (else
    // empty): a folder that is missing or no folder.
    const LoadedSet& loaded() const { return loaded_; }
    const CursorSet& cursors() const { return loaded_.cursors; }
    const Text& readProblem() const { return readProblem_; }
    // Reads the folder again.
    void reload();

    // The role's file, by the one-file-per-role rule: roleFile for a still cursor, the .ani
    // for an animated one; the other extension goes.
    std::filesystem::path roleFile(RoleId role, bool animated) const;
    // The file a role is edited in: the one the set read (.cur before .ani), else the one a
    // new drawing of it would be saved as.
    struct EditedFile {
        std::filesystem::path path;
        bool exists = false;
    };
    EditedFile fileToEdit(RoleId role) const;

    // Gives the role cursor: one step.
    Status put(RoleId role, const Cursor& cursor);
    // Gives each role of roles its cursor, the set's other roles kept, and writes indexText
    // as index.theme when given: one step (index.theme is not put back by undo).
    Status putAll(const CursorSet& roles, const std::optional<std::string>& indexText = {});
    // Empties the role: one step. False when it had no file, and then there is no step.
    Result<bool> empty(RoleId role);

    bool canUndo() const { return !undo_.empty(); }
    // Puts back the last step; the roles it touched. A failure keeps the step for another try.
    Result<std::vector<RoleId>> undo();

    // After a save of saved: when it is a role's file of folder (X11 name and .cur or .ani),
    // that role's file of the other extension is removed (not a folder of that name). Any
    // other path is left alone.
    static Status keepOneFilePerRole(const std::filesystem::path& folder,
                                     const std::filesystem::path& saved);

  private:
    // A role's files as they were before a change: bytes of its .cur and of its .ani.
    struct RoleFiles {
        RoleId role;
        std::optional<std::vector<std::uint8_t>> cur;
        std::optional<std::vector<std::uint8_t>> ani;
    };
    using Step = std::vector<RoleFiles>;

    Result<Step> keep(const std::vector<RoleId>& roles) const;
    Status putBack(const Step& step) const;
    // Writes with write, then either remembers step or, on failure, puts it back.
    template <class Write>
    Status change(Step step, Write write);

    std::filesystem::path folder_;
    LoadedSet loaded_;
    Text readProblem_;
    std::vector<Step> undo_;
};

}  // namespace curedit
