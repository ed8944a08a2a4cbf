veltora_add_test(tst_TranslationHistory LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TranslationHistory.cpp)
veltora_add_test(tst_HistoryCut LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_HistoryCut.cpp)
