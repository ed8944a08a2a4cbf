veltora_add_test(tst_OfficeEditSession LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeEditSession.cpp)
