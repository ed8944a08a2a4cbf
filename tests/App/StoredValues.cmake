veltora_add_test(tst_SettingValues LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SettingValues.cpp)
veltora_add_test(tst_StoredRecords LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_StoredRecords.cpp)
veltora_add_test(tst_FullDisk LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_FullDisk.cpp)
