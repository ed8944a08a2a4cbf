veltora_add_test(tst_DictionaryLookup LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DictionaryLookup.cpp)
