#pragma once

#include <QString>

class QMimeData;

#include "core/cursor.h"
#include "core/status.h"
#include "core/text.h"

namespace curedit {

// A drawing as the editor takes any file it is given to open.
struct OpenedDrawing {
    Cursor cursor;
    bool converted = false;  // not an exact copy of the file
    Text notice;             // what the conversion did, when it was one; else empty
};

// The one rule of opening, shared by «Открыть», a drop and the set window: a cursor file by
// the cursor readers, exact where it can be; any other file as an image by the import rule,
// which always converts. A refusal is the image reader's message.
Result<OpenedDrawing> openDrawing(const QString& path);

// The one local file a drop carries, or "" when it carries anything else: several files, a
// folder, a remote address.
QString droppedFile(const QMimeData* data);

}  // namespace curedit
