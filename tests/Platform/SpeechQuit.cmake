veltora_add_test(tst_SpeechQuit LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeechQuit.cpp)
