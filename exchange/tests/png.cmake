# The PNG export and image import tests; included from exchange/CMakeLists.txt.
add_executable(png_tests ${CMAKE_CURRENT_LIST_DIR}/png_test.cpp)
target_link_libraries(png_tests PRIVATE exchange curedit_warnings GTest::gtest)
# The fixtures made by data/make_png_fixtures.py, found wherever the build directory is.
target_compile_definitions(png_tests PRIVATE PNG_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
gtest_discover_tests(png_tests TEST_PREFIX "png." PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
