veltora_add_test(tst_Permissions LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Permissions.cpp)
