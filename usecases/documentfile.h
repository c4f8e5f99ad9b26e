#pragma once

#include <functional>
#include <string>

#include "core/cursor.h"
#include "core/session.h"
#include "core/status.h"
#include "core/text.h"
#include "cursorfile/opencursor.h"

namespace curedit {

// The document's file actions: a file opened into the session by the open rule, the session
// saved with all that a save brings along, its export. Each changes the session as the action
// asks and returns what happened, for the front end to show. What lives above this layer
// comes in as hooks: the open rule (its image reader is Qt's), the drawings kept over an exit,
// a set folder's one file per role and the recent files. Paths are UTF-8 text, as the session
// holds them.
class DocumentFile {
  public:
    struct Hooks {
        // The open rule: the drawing of the file at path, or why there is none. Required.
        std::function<Result<OpenedCursor>(const std::string& path)> open;
        // Deletes a drawing kept over an exit, which a save made needless.
        std::function<void(const std::string& keptPath)> discardKept;
        // After a save into the folder of a set: the saved role's file of the other extension
        // goes.
        std::function<Status(const std::string& setFolder, const std::string& savedPath)>
            keepOneFilePerRole;
        // A file opened or saved, remembered among the recent ones.
        std::function<void(const std::string& path)> noteRecent;
    };

    // What an action did. A failure changed nothing.
    struct Outcome {
        Status status = Status::success();
        // What the user should know of it (what an open converted, what an export could not
        // keep); empty when nothing.
        Text notice{};
        // A save into a set's folder that was made but could not remove the role's other
        // file: why.
        Status tidied = Status::success();
        // The drawing it replaced had unsaved changes, which «Отменить» brings back.
        bool replacedUnsaved = false;

        bool ok() const { return status.ok(); }
    };

    // The session outlives this. A hook left empty, but open, is skipped.
    DocumentFile(Session& session, Hooks hooks);

    // A file into the session, as «Открыть», a drop and FILE on the command line do: by the
    // open rule, as one step of the history; the drawing then belongs to the file (made
    // absolute), which is noted among the recent ones.
    Outcome open(const std::string& path);
    // «Новый»: an empty one-frame drawing without a file in place of the cursor, as one step of
    // the history.
    Outcome startNew();
    // A role of a set to be edited: its file opened as open does, but always as the place to
    // save the drawing back, converted or not; a role without a file (exists false) starts an
    // empty drawing that belongs to path, noted nowhere. From then on a save into that folder
    // keeps one file a role.
    Outcome editRole(const std::string& path, bool exists);
    // Writes the cursor to path, an animated cursor when it has more than one frame; then the
    // drawing is unmodified and belongs to path, the drawing kept over an exit is discarded,
    // path is noted among the recent files, and in the folder of the role edited last the
    // role keeps one file.
    Outcome save(const std::string& path);
    // «Экспорт в Xcursor…»: the cursor as an Xcursor file, with a notice where it had inverse
    // cells, which Xcursor cannot show.
    Outcome exportXcursor(const std::string& path) const;

  private:
    Session& session_;
    Hooks hooks_;
    std::string setFolder_;  // of the role edited last; "" for none
};

}  // namespace curedit
