veltora_add_test(tst_OfficeIdentity LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeIdentity.cpp)
veltora_add_test(tst_OfficePageCapture LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficePageCapture.cpp)
