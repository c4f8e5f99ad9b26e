# The PNG export and image import tests; included from exchange/CMakeLists.txt.
add_executable(png_tests ${CMAKE_CURRENT_LIST_DIR}/png_test.cpp ${CMAKE_CURRENT_LIST_DIR}/bombs_test.cpp)
target_link_libraries(png_tests PRIVATE exchange curedit_warnings GTest::gtest)
# The fixtures made by data/make_png_fixtures.py and by cursorfile/fuzz/make_bombs.py, found
# wherever the build directory is; the cursor file tests' child-process helper serves here too.
target_compile_definitions(png_tests PRIVATE PNG_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data"
  CUREDIT_BOMBS="${PROJECT_SOURCE_DIR}/cursorfile/fuzz/bombs"
  CURSORFILE_TEST_DATA="${PROJECT_SOURCE_DIR}/cursorfile/tests/data")
gtest_discover_tests(png_tests TEST_PREFIX "png." PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
