#pragma once

#include <QString>
#include <optional>

#include "core/cursor.h"
#include "core/document.h"
#include "core/status.h"
#include "cursorfile/files.h"

// Drawings kept over an exit: the editor ends at once when asked, and a drawing with unsaved
// changes is first kept here, to be brought back at the next start.
//
// They live in the state folder as pairs: unsaved-N.cur, the drawing as a 326-byte cursor
// (an animation as the animated cursor encodeAnimation writes, under the same name),
// and unsaved-N.path, the path of the file it belongs to as the file system spells it (empty
// when it had none). The largest N is the newest. Every call reads the folder afresh, so two
// editors may keep drawings side by side. None of this is safe inside a signal handler.
namespace curedit::recovery {

// $XDG_STATE_HOME/curedit, or ~/.local/state/curedit when that variable is unset, empty or
// not an absolute path.
QString stateFolder();

// Keeps the drawing as a new pair with N one more than the largest N of any unsaved-N.* in
// the folder (damaged ones too), so no kept drawing is ever overwritten, nor its number
// reused while it is there. N runs up to 10^18; a name that holds that (no editor gets
// there, a stray file may) makes the count start again at the lowest free number. Each file
// is created under its name complete, flushed to disk, or not at all, and never replaces
// another. Makes the state folder (mode 0700) if needed. Returns the path of the kept
// unsaved-N.cur, or why nothing was kept, naming the folder. The files are written through
// ops.
Result<QString> keep(const Cursor& cursor, const QString& filePath,
                     const FileOps& ops = systemFileOps());
inline Result<QString> keep(const Document& document, const QString& filePath,
                            const FileOps& ops = systemFileOps()) {
    return keep(Cursor(document), filePath, ops);
}

struct KeptDrawing {
    Document document;          // the first frame's
    std::vector<Frame> frames;  // every frame of an animation; empty for a still drawing
    QString filePath;           // the file the drawing belongs to; empty when none
    QString keptPath;           // the unsaved-N.cur it was kept in, for discard()
};

struct Found {
    std::optional<KeptDrawing> drawing;  // none when nothing usable is kept
    QString notice;  // for the user when damaged pairs were met: how many, and the first
};

// The newest kept drawing. A damaged pair (the .cur not a 326-byte cursor the reader takes
// nor an animated cursor that opens as an exact copy,
// or the .path missing or unreadable) is renamed to unsaved-N.cur.damaged and
// unsaved-N.path.damaged, counted in the notice, and the next newest is tried. Nothing is
// opened that could block: FIFOs and devices count as damaged.
Found newest();

// Deletes the kept drawing at keptPath, an unsaved-N.cur, and its unsaved-N.path. A pair that
// is already gone is no failure; a path of any other name is refused and nothing deleted.
Status discard(const QString& keptPath);

}  // namespace curedit::recovery
