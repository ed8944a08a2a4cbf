veltora_add_test(tst_RegressionLog LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RegressionLog.cpp)
veltora_add_test(tst_RegressionRunner LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RegressionRunner.cpp)

add_executable(regression_probe ${CMAKE_CURRENT_LIST_DIR}/regression_probe.cpp)
target_link_libraries(regression_probe PRIVATE veltora)
veltora_add_test(tst_RegressionExit LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RegressionExit.cpp)
target_compile_definitions(tst_RegressionExit PRIVATE VELTORA_REGRESSION_PROBE="$<TARGET_FILE:regression_probe>")
add_dependencies(tst_RegressionExit regression_probe)

veltora_add_test(tst_RegressionIsolation LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RegressionIsolation.cpp)

# The application's own suite, as CI runs it: the build machine's deadline and phase lines, and
# a window of another program open for the activation test.
veltora_add_test(regression_suite LABEL regression APPLICATION ARGUMENTS --regression
    LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/with-other-window
    ENVIRONMENT GITHUB_ACTIONS=true TIMEOUT 240 FAIL_REGULAR_EXPRESSION "FAIL: ")
