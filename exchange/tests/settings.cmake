# The remembered files and folders against scratch settings files; included from
# exchange/CMakeLists.txt. QtCore only, no display.
add_executable(settings_tests ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp)
target_link_libraries(settings_tests PRIVATE exchange curedit_warnings GTest::gtest_main)
# The child-process helpers of the cursor file tests serve here too.
target_compile_definitions(settings_tests
  PRIVATE CURSORFILE_TEST_DATA="${PROJECT_SOURCE_DIR}/cursorfile/tests/data")
gtest_discover_tests(settings_tests TEST_PREFIX "settings." PROPERTIES TIMEOUT 60)
