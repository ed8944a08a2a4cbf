veltora_add_test(tst_SelectionToolbar LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectionToolbar.cpp)
veltora_add_test(tst_CardEntries LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CardEntries.cpp)
veltora_add_test(tst_SelectionToolbarDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectionToolbarDesktop.cpp)
