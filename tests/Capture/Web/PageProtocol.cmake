veltora_add_test(tst_NativeDOM LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_NativeDOM.cpp)
# Headless Chromium, one per binary; each case opens its own tab.
veltora_add_test(tst_PageProtocol LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PageProtocol.cpp)
