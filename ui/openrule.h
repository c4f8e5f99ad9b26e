#pragma once

#include <QString>

class QMimeData;

#include "core/status.h"
#include "usecases/documentfile.h"

namespace curedit {

// The one rule of opening, shared by «Открыть», a drop and the set window: a cursor file by
// the cursor readers, exact where it can be; any other file as an image by the import rule,
// which always converts. A refusal is the image reader's message.
Result<OpenedDrawing> openDrawing(const QString& path);

// The one local file a drop carries, or "" when it carries anything else: several files, a
// folder, a remote address.
QString droppedFile(const QMimeData* data);

}  // namespace curedit
