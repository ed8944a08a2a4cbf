veltora_add_test(tst_RegionResults LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RegionResults.cpp)
veltora_add_test(tst_RegionResultViews LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RegionResultViews.cpp)
veltora_add_test(tst_RegionResultsX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RegionResultsX11.cpp)
veltora_add_test(tst_RegionResultView LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RegionResultView.cpp)
