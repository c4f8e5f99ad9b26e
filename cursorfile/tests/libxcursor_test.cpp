/*
 * Tests loading libXcursor at run time: the shared instance from libXcursor() must hold both
 * function pointers and stay one object across calls, while loadLibXcursor, given the name of
 * another library, must fail with a message that says why.
 */
#include "cursorfile/libxcursor.h"

#include <gtest/gtest.h>

#include <string>

namespace curedit {
namespace {

TEST(LibXcursor, IsLoadedWithTheFunctionsTheReaderCalls) {
    const Result<LibXcursor>& library = libXcursor();
    ASSERT_TRUE(library.ok()) << library.message();
    EXPECT_NE(library->loadAllImages, nullptr);
    EXPECT_NE(library->destroyImages, nullptr);
    // Loaded once: the same answer, from the same place.
    EXPECT_EQ(&libXcursor(), &library);
}

TEST(LibXcursor, OneThatCannotBeLoadedIsNamedWithTheLoadersReason) {
    const Result<LibXcursor> missing = loadLibXcursor("libNoSuchXcursor.so.1");
    // With position 0, rfind can match only at the start, so the next check fixes the message's
    // beginning and leaves the loader's own wording after it open.
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.message().rfind("файлы Xcursor читает библиотека libNoSuchXcursor.so.1, а "
                                      "её не удалось загрузить (libNoSuchXcursor.so.1: ",
                                      0),
              0u)
        << missing.message();
}

TEST(LibXcursor, ALibraryWithoutItsFunctionsIsRefused) {
    // libz loads, but holds none of libXcursor's functions.
    const Result<LibXcursor> other = loadLibXcursor("libz.so.1");
    ASSERT_FALSE(other.ok());
    EXPECT_NE(other.message().find("XcursorXcFileLoadAllImages"), std::string::npos)
        << other.message();
}

}  // namespace
}  // namespace curedit
