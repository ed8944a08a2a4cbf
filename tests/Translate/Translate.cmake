veltora_add_test(tst_Chunker LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Chunker.cpp)
veltora_add_test(tst_LanguageDetector LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_LanguageDetector.cpp)
veltora_add_test(tst_ReplyLimits LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ReplyLimits.cpp)
