veltora_add_test(tst_ClipboardPanel LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ClipboardPanel.cpp)
veltora_add_test(tst_ClipboardPanelX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ClipboardPanelX11.cpp)
