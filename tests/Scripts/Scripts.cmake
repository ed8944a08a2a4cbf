veltora_add_test(tst_InstallDeps LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InstallDeps.cpp)
veltora_add_test(tst_DesktopRegistration LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DesktopRegistration.cpp)
