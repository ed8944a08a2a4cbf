veltora_add_test(tst_SelectionCard LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectionCard.cpp)
