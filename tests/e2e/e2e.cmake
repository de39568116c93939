# End-to-end tests: the real programs in a tmux pane (tests/e2e/tmux_drive.sh).
# Every tests/e2e/*.sh except the driver itself is one scenario; it exits 77
# (skipped) when tmux (or another tool it needs) is missing.
add_executable(fitledger_keyecho ${CMAKE_CURRENT_LIST_DIR}/keyecho.cpp)
target_link_libraries(fitledger_keyecho PRIVATE fitcore)
add_executable(fitledger_screen_looks ${CMAKE_CURRENT_LIST_DIR}/screen_looks.cpp
               ${CMAKE_CURRENT_LIST_DIR}/../ecma48.cpp)
target_include_directories(fitledger_screen_looks PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(fitledger_screen_looks PRIVATE fitcore)

file(GLOB E2E_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.sh)
list(REMOVE_ITEM E2E_SCENARIOS ${CMAKE_CURRENT_LIST_DIR}/tmux_drive.sh)
foreach(scenario ${E2E_SCENARIOS})
  get_filename_component(name ${scenario} NAME_WE)
  add_test(NAME e2e_${name} COMMAND bash ${scenario})
  set_tests_properties(e2e_${name} PROPERTIES
    ENVIRONMENT "FITLEDGER=$<TARGET_FILE:fitledger>;FITLEDGER_KEYECHO=$<TARGET_FILE:fitledger_keyecho>;FITLEDGER_SCREEN_LOOKS=$<TARGET_FILE:fitledger_screen_looks>;FITLEDGER_PROGFILES=${CMAKE_BINARY_DIR}/progfiles;FITLEDGER_BUILD=${CMAKE_BINARY_DIR}"
    SKIP_RETURN_CODE 77
    TIMEOUT 90
    LABELS e2e)
endforeach()
