veltora_add_test(tst_SelectionCard LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectionCard.cpp)
veltora_add_test(tst_SelectionCardSides LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectionCardSides.cpp)
veltora_add_test(tst_SelectionCardView LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectionCardView.cpp)
veltora_add_test(tst_SelectionCardDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectionCardDesktop.cpp)
