veltora_add_test(tst_KeyCodeTable LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_KeyCodeTable.cpp)
veltora_add_test(tst_GlobalHotkeys LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_GlobalHotkeys.cpp
    LIBRARIES PkgConfig::XCB)
