veltora_add_test(tst_CoreFamilies LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CoreFamilies.cpp)
