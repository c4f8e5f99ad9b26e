#pragma once

#include <QString>

class QMimeData;

namespace curedit {

// The one local file a drop carries, or "" when it carries anything else: several files, a
// folder, a remote address. What is dropped is opened by the one rule of opening, openDrawing
// (exchange/imageimport.h).
QString droppedFile(const QMimeData* data);

}  // namespace curedit
