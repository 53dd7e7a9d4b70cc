# Whole-game tests of the puzzle screen: the real screen on the headless
# engine, a virtual clock and touches injected at design coordinates.
add_executable(play_screen_tests screen_harness.cpp screen_test.cpp screen_matrix_test.cpp dialogs_test.cpp)
target_include_directories(play_screen_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(play_screen_tests PRIVATE velvane_game GTest::gtest_main)
target_compile_definitions(play_screen_tests PRIVATE PLAY_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/shots")
gtest_discover_tests(play_screen_tests PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
                     DISCOVERY_TIMEOUT 60)

# Texts in both languages through the driver.
if(TARGET velvane-drive)
  add_executable(play_texts_tests texts_drive_test.cpp drive_open_test.cpp)
  target_include_directories(play_texts_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(play_texts_tests PRIVATE GTest::gtest_main)
  target_compile_definitions(play_texts_tests PRIVATE VELVANE_DRIVE="$<TARGET_FILE:velvane-drive>"
                             PLAY_DRIVE_OUT="${CMAKE_CURRENT_BINARY_DIR}/drive")
  add_dependencies(play_texts_tests velvane-drive)
  gtest_discover_tests(play_texts_tests)
endif()
