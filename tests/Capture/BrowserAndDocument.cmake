veltora_add_test(tst_BrowserScriptCapture LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BrowserScriptCapture.cpp)
veltora_add_test(tst_DocumentCapture LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DocumentCapture.cpp)
