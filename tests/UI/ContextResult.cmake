veltora_add_test(tst_ContextResultPanel LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ContextResultPanel.cpp)
veltora_add_test(tst_RegionResultView LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RegionResultView.cpp)
