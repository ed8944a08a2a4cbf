veltora_add_test(tst_OfficeClipboardBridge LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeClipboardBridge.cpp)
veltora_add_test(tst_RtfText LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RtfText.cpp)
veltora_add_test(tst_NativeTextMenu LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_NativeTextMenu.cpp)
