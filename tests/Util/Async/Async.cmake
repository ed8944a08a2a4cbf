veltora_add_test(tst_Async LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Async.cpp)
