veltora_add_test(tst_CdpConnection LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CdpConnection.cpp)
