veltora_add_test(tst_SurfaceTable LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SurfaceTable.cpp)
veltora_add_test(tst_RenderHarness LABEL integration TIMEOUT 600 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RenderHarness.cpp)
