veltora_add_test(tst_OnDeviceTranslateProvider LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OnDeviceTranslateProvider.cpp)
veltora_add_test(tst_TranslationBridge LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TranslationBridge.cpp)
