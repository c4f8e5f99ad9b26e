#pragma once

// How this library calls libpng, which reports an error by a long jump: for the PNG reader
// and writer only (other layers never see libpng).

#include <png.h>

#include <csetjmp>
#include <utility>

namespace curedit {

// libpng's messages are English and for developers; the reason a user sees is ours.
inline void ignoreLibpngWarning(png_structp, png_const_charp) {}
inline void jumpOnLibpngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Runs step, which calls libpng on png (a struct made with jumpOnLibpngError), and says
// whether it ended without a libpng error. The jump skips what step has on its stack, so step
// touches only plain data and owns nothing that needs a destructor.
template <class Step>
bool withoutLibpngError(png_structp png, Step&& step) {
    if (setjmp(png_jmpbuf(png))) return false;
    std::forward<Step>(step)();
    return true;
}

}  // namespace curedit
