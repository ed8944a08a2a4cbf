veltora_add_test(tst_OfficeReadingPage LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeReadingPage.cpp)
veltora_add_test(tst_OfficeReadingController LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeReadingController.cpp)
# LibreOffice Writer read, translated through a loopback chat server and followed as it changes.
veltora_add_test(tst_OfficeReadingX11 LABEL integration TIMEOUT 400 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeReadingX11.cpp)
