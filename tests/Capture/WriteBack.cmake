veltora_add_test(tst_WriteBackPlan LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_WriteBackPlan.cpp)
veltora_add_test(tst_WriteBackSession LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_WriteBackSession.cpp)
