veltora_add_test(tst_Boundaries LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Boundaries.cpp)
veltora_add_test(tst_SystemLocale LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SystemLocale.cpp)
veltora_add_test(tst_DesktopSession LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DesktopSession.cpp)
veltora_add_test(tst_SpeechSynthesizer LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeechSynthesizer.cpp)
