veltora_add_test(tst_OfficeSelectionActions LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeSelectionActions.cpp)
veltora_add_test(tst_OfficeInlineResult LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeInlineResult.cpp)
