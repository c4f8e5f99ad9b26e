#pragma once

#include <filesystem>
#include <optional>

#include "core/cursor.h"
#include "core/status.h"
#include "core/text.h"
#include "cursorfile/files.h"

// Drawings kept over an exit: a drawing with unsaved changes is kept here as the editor ends,
// to be brought back at the next start.
//
// They live in the state folder as pairs: unsaved-N.cur, the drawing as a 326-byte cursor
// (an animation as the animated cursor encodeAnimation writes, under the same name),
// and unsaved-N.path, the path of the file it belongs to as the file system spells it (empty
// when it had none). The largest N is the newest. Every call reads the folder afresh, so two
// editors may keep drawings side by side. An editor holds a claim (a lock on the .cur) on the
// drawing it restored or kept for as long as it runs, so that no other editor shows the same
// drawing and then loses it. None of this is safe inside a signal handler.
namespace curedit::recovery {

// $XDG_STATE_HOME/curedit, or defaultStateFolder() when that variable is unset, empty or not
// an absolute path.
std::filesystem::path stateFolder();
// ~/.local/state/curedit: where a drawing may still go when $XDG_STATE_HOME fails.
std::filesystem::path defaultStateFolder();

// This editor's claim on a kept drawing: a lock on its unsaved-N.cur, let go when this object
// goes (or the process ends, however it ends).
using Claim = FileLock;

struct Keeping {
    std::filesystem::path keptPath;  // the unsaved-N.cur kept; empty when nothing was
    Claim claim;                     // on keptPath, taken before it had that name
    std::filesystem::path folder;    // where it was kept or tried
    Text reason;  // why nothing was kept, e.g. «нет места на диске»
    bool ok() const { return !keptPath.empty(); }
    // "Не удалось сохранить рисунок в «folder»: reason"
    Text failure() const;
};

// As keep below, into folder instead of the state folder, and claimed by this editor from
// the moment it has its name.
Keeping keepIn(const std::filesystem::path& folder, const Cursor& cursor,
               const std::filesystem::path& filePath, const FileOps& ops = systemFileOps());

// Keeps the drawing as a new pair with N one more than the largest N of any unsaved-N.* in
// the folder (damaged ones too), so no kept drawing is ever overwritten, nor its number
// reused while it is there. N runs up to 10^18; a name that holds that (no editor gets
// there, a stray file may) makes the count start again at the lowest free number. Each file
// is created under its name complete, flushed to disk, or not at all, and never replaces
// another. Makes the state folder (mode 0700) if needed. Returns the path of the kept
// unsaved-N.cur, or why nothing was kept, naming the folder. The files are written through
// ops.
Result<std::filesystem::path> keep(const Cursor& cursor, const std::filesystem::path& filePath,
                                   const FileOps& ops = systemFileOps());

struct KeptDrawing {
    Cursor cursor;
    std::filesystem::path filePath;  // the file the drawing belongs to; empty when none
    std::filesystem::path keptPath;  // the unsaved-N.cur it was kept in, for discard()
    Claim claim;                     // on keptPath
};

struct Found {
    std::optional<KeptDrawing> drawing;  // none when nothing usable is kept
    Text notice;  // for the user when damaged pairs were met: how many, and the first
};

// The newest kept drawing that no other editor claims, now claimed by this one; the state
// folder's first, then, when that has none, the default folder's (a drawing may have gone
// there when the state folder failed). A damaged pair (the .cur not a 326-byte cursor the
// reader takes nor an animated cursor that opens as an exact copy, or the .path missing or
// unreadable) is renamed to unsaved-N.cur.damaged and unsaved-N.path.damaged, counted in the
// notice, and the next newest is tried. Nothing is opened that could block: FIFOs and devices
// count as damaged.
Found newest();

// Deletes the kept drawing at keptPath, an unsaved-N.cur, and its unsaved-N.path; only the
// editor that claims it may. A pair that is already gone is no failure; a path of any other
// name is refused and nothing deleted.
Status discard(const std::filesystem::path& keptPath);

}  // namespace curedit::recovery
