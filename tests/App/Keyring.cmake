veltora_add_test(tst_KeyringStore LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_KeyringStore.cpp)
veltora_add_test(tst_KeyringStoreLive LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_KeyringStoreLive.cpp)
