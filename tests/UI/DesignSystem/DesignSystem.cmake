veltora_add_test(tst_DesignRender LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DesignRender.cpp)
veltora_add_test(tst_DesignTokens LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DesignTokens.cpp)
veltora_add_test(tst_DragSurface LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DragSurface.cpp)
veltora_add_test(tst_FloatingPanelMouse LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_FloatingPanelMouse.cpp)
