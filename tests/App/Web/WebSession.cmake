veltora_add_test(tst_WebSessionWatcher LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_WebSessionWatcher.cpp)
veltora_add_test(tst_WebSessionDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_WebSessionDesktop.cpp)
