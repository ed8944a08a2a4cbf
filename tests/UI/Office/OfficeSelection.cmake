veltora_add_test(tst_OfficeSelectionActions LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeSelectionActions.cpp)
veltora_add_test(tst_OfficeInlineResult LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeInlineResult.cpp)
# LibreOffice Writer and Calc edited through the clipboard and synthetic keys, and from the reading bar.
veltora_add_test(tst_OfficeEditX11 LABEL integration TIMEOUT 500 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeEditX11.cpp)
