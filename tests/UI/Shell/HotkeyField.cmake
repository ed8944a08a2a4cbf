veltora_add_test(tst_HotkeyField LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_HotkeyField.cpp LIBRARIES PkgConfig::XCB)
