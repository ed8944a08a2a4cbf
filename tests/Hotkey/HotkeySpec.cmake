veltora_add_test(tst_HotkeySpec LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_HotkeySpec.cpp)
