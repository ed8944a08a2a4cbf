veltora_add_test(tst_SelectionFamilies LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectionFamilies.cpp
    LIBRARIES veltora-pdf-backend)
