veltora_add_test(tst_ToolReports LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ToolReports.cpp)
