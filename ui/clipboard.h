#pragma once

#include <string>

#include "core/selection.h"
#include "core/status.h"

class QMimeData;

namespace curedit {

// The clipboard, shared with other programs. A copy holds two forms of the same cells: the
// editor's own (core/selection.h, kPatchMimeType), exact, and a PNG in the editor's
// convention (cursorfile/picture.h: four indexed colours, transparent as alpha 0) that any image
// program takes.

// The mime data a copy of patch puts on the clipboard.
QMimeData* clipboardData(const Patch& patch);
void copyToClipboard(const Patch& patch);

struct Pasted {
    Patch patch;
    // Empty when taken exactly; otherwise a Russian sentence saying it was converted.
    std::string notice;
};

// What data holds as cells: the editor's own form exactly; else an image, exactly where it
// is in the editor's convention and no larger than the drawing, otherwise by the import rule
// (exchange/imageimport.h) as a whole drawing, with a notice. The image's bytes as offered
// (PNG first, else any other image type) go through the import's decoders and limits, as
// an opened file's do, after more than kMaxOpenFileBytes is refused undecoded. Refused,
// with a Russian message saying why, when it holds neither (or only a damaged own form), an
// image too large, or one the import refuses.
Result<Pasted> cellsFrom(const QMimeData* data);
Result<Pasted> pasteFromClipboard();

}  // namespace curedit
