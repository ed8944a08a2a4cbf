veltora_add_test(tst_BrowserBridgeFake LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BrowserBridgeFake.cpp)
# One headless Chromium serves every case of the binary.
veltora_add_test(tst_BrowserBridge LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BrowserBridge.cpp)
veltora_add_test(tst_BrowserBridgeDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BrowserBridgeDesktop.cpp)
