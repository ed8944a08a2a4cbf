veltora_add_test(tst_PrivateFiles LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PrivateFiles.cpp)
