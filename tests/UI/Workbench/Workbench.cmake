veltora_add_test(tst_VeltoActions LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_VeltoActions.cpp)
veltora_add_test(tst_Workbench LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Workbench.cpp)
veltora_add_test(tst_WorkbenchX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_WorkbenchX11.cpp)
