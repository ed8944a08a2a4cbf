veltora_add_test(tst_AccountStore LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AccountStore.cpp)
veltora_add_test(tst_AccountSync LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AccountSync.cpp)
veltora_add_test(tst_ManagedCloudGateway LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ManagedCloudGateway.cpp)
