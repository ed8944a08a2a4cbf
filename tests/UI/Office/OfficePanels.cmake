veltora_add_test(tst_OfficeBarGeometry LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeBarGeometry.cpp)
veltora_add_test(tst_OfficePageCanvas LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficePageCanvas.cpp)
veltora_add_test(tst_OfficeReadingViews LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeReadingViews.cpp)
# LibreOffice Writer with the reading bar, the page overlay and the hover tip over it.
veltora_add_test(tst_OfficePanelsX11 LABEL integration TIMEOUT 400 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficePanelsX11.cpp)
