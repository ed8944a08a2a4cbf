veltora_add_test(tst_OfficeBarGeometry LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeBarGeometry.cpp)
