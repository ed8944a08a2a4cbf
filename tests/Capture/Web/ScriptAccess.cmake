veltora_add_test(tst_BrowserScriptAccess LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BrowserScriptAccess.cpp)
