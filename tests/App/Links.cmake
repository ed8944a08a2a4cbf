veltora_add_test(tst_DesktopLinks LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DesktopLinks.cpp TIMEOUT 120)
