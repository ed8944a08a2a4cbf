veltora_add_test(tst_BuildLayout LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BuildLayout.cpp)
