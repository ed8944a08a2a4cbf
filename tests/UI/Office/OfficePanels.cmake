veltora_add_test(tst_OfficeBarGeometry LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeBarGeometry.cpp)
veltora_add_test(tst_OfficePageCanvas LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficePageCanvas.cpp)
veltora_add_test(tst_OfficeReadingViews LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeReadingViews.cpp)
