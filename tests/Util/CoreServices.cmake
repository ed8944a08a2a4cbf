veltora_add_test(tst_AppRelauncher LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AppRelauncher.cpp)
