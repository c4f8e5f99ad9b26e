# The theme installer's tests; included from exchange/CMakeLists.txt.
# libXcursor's own theme lookup checks what the installer wrote.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCURSOR_LOOKUP REQUIRED IMPORTED_TARGET xcursor)
add_executable(theme_tests ${CMAKE_CURRENT_LIST_DIR}/theme_test.cpp)
target_link_libraries(theme_tests
  PRIVATE exchange core curedit_warnings GTest::gtest_main PkgConfig::XCURSOR_LOOKUP)
# The child-process helpers of the cursor file tests serve here too.
target_compile_definitions(theme_tests
  PRIVATE CURSORFILE_TEST_DATA="${PROJECT_SOURCE_DIR}/cursorfile/tests/data")
gtest_discover_tests(theme_tests PROPERTIES TIMEOUT 60)
