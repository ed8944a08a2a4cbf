veltora_add_test(tst_KeychainStore LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_KeychainStore.cpp)
veltora_add_test(tst_KeychainStoreLive LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_KeychainStoreLive.cpp)
