veltora_add_test(tst_HotkeyCenter LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_HotkeyCenter.cpp)
