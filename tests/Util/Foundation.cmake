add_executable(log_probe ${CMAKE_CURRENT_LIST_DIR}/log_probe.cpp)
target_link_libraries(log_probe PRIVATE veltora)

veltora_add_test(tst_Log LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Log.cpp
    ENVIRONMENT "VELTORA_LOG_PROBE=$<TARGET_FILE:log_probe>")
add_dependencies(tst_Log log_probe)
veltora_add_test(tst_UserDefaults LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_UserDefaults.cpp)
veltora_add_test(tst_TextHelpers LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TextHelpers.cpp)
veltora_add_test(tst_Localization LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Localization.cpp)
veltora_add_test(tst_LinuxWording LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_LinuxWording.cpp)
veltora_add_test(tst_PreferencesMerge LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PreferencesMerge.cpp)
