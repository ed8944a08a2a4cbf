veltora_add_test(tst_CapturedPage LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CapturedPage.cpp)
