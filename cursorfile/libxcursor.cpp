/*
 * Binds libXcursor at run time through the dynamic loader, giving callers either both function
 * pointers or a reason carrying the loader's error.
 */
#include "cursorfile/libxcursor.h"

#include <dlfcn.h>

#include <string>

namespace curedit {

namespace {

// The cast's type is deduced from the field passed in, so nothing checks it against the library's
// real signature.
template <class Function>
bool find(void* library, const char* symbol, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, symbol));
    return function != nullptr;
}

Result<LibXcursor> missing(const char* name) {
    // Reading the error also clears it, so this must directly follow the failed call.
    const char* why = ::dlerror();
    return Result<LibXcursor>::failure(
        Text(CUREDIT_TEXT("LibXcursor",
                          "файлы Xcursor читает библиотека %1, а её не удалось загрузить (%2)"),
             {Text::verbatim(name), Text::verbatim(why ? why : "")}));
}

}  // namespace

Result<LibXcursor> loadLibXcursor(const char* name) {
    // Kept for the rest of the program: what it returns is used until the end.
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) return missing(name);
    LibXcursor functions;
    if (!find(library, "XcursorXcFileLoadAllImages", functions.loadAllImages) ||
        !find(library, "XcursorImagesDestroy", functions.destroyImages)) {
        // Built before dlclose, which could replace the pending error.
        Result<LibXcursor> failed = missing(name);
        ::dlclose(library);
        return failed;
    }
    return functions;
}

const Result<LibXcursor>& libXcursor() {
    // A failure is kept too, so loading is never retried here.
    static const Result<LibXcursor> loaded = loadLibXcursor(kLibXcursorName);
    return loaded;
}

}  // namespace curedit
