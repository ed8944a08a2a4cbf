veltora_add_test(tst_StudioModel LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_StudioModel.cpp)
veltora_add_test(tst_ScreenshotRenderer LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ScreenshotRenderer.cpp)
veltora_add_test(tst_ScreenBackdrop LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ScreenBackdrop.cpp)
# The scanner loads the ZXing module as the application does; the test writes its codes with ZXing.
veltora_add_test(tst_QRScanner LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_QRScanner.cpp
    LIBRARIES veltora-zxing-backend)
veltora_add_test(tst_ScreenBackdropX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ScreenBackdropX11.cpp)
veltora_add_test(tst_StudioCanvas LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_StudioCanvas.cpp)
veltora_add_test(tst_StudioToolbar LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_StudioToolbar.cpp)
veltora_add_test(tst_StudioCanvasX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_StudioCanvasX11.cpp)
