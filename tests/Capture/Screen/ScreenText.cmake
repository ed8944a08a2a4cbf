veltora_add_test(tst_ReadingOrder LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ReadingOrder.cpp)
veltora_add_test(tst_OCRCapture LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OCRCapture.cpp)
veltora_add_test(tst_ScreenTextX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ScreenTextX11.cpp)
