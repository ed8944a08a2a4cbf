veltora_add_test(tst_ApplicationIdentities LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ApplicationIdentities.cpp)
veltora_add_test(tst_LinuxWorkspace LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_LinuxWorkspace.cpp)
veltora_add_test(tst_LinuxPrivacyAccess LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_LinuxPrivacyAccess.cpp)
# xdg-open in the test session, with a recorder application named by a temporary mimeapps.list.
veltora_add_test(tst_DesktopOpen LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DesktopOpen.cpp)
