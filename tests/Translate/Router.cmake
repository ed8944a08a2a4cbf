veltora_add_test(tst_TranslationCache LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TranslationCache.cpp)
veltora_add_test(tst_TranslateRouter LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TranslateRouter.cpp)
