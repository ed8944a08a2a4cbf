veltora_add_test(tst_SystemDictionary LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SystemDictionary.cpp
    LIBRARIES ZLIB::ZLIB)
