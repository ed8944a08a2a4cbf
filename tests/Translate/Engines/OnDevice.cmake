veltora_add_test(tst_AppleTranslateProvider LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AppleTranslateProvider.cpp)
veltora_add_test(tst_TranslationBridge LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TranslationBridge.cpp)
