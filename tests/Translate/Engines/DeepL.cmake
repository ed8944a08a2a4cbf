veltora_add_test(tst_DeepLProvider LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DeepLProvider.cpp)
