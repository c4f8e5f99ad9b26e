#pragma once

#include "core/status.h"

// libXcursor's own types, as its header names them; only pointers pass through here.
struct _XcursorFile;
struct _XcursorImages;

namespace curedit {

// libXcursor reads Xcursor files, and only they need it: it is loaded (with the X libraries
// it pulls in) the first time one is read, so that every other start is spared the mapping.
inline constexpr const char* kLibXcursorName = "libXcursor.so.1";

// The functions of libXcursor the reader calls.
struct LibXcursor {
    _XcursorImages* (*loadAllImages)(_XcursorFile* file) = nullptr;
    void (*destroyImages)(_XcursorImages* images) = nullptr;
};

// The library of that name loaded and its functions found, or why not: a reason naming the
// library and the loader's own words (not a whole sentence, the caller names the file).
Result<LibXcursor> loadLibXcursor(const char* name);

// loadLibXcursor(kLibXcursorName), done once for the whole program; the same answer after.
const Result<LibXcursor>& libXcursor();

}  // namespace curedit
