veltora_add_test(tst_QuickActionStatus LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_QuickActionStatus.cpp)
veltora_add_test(tst_RunState LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RunState.cpp)
