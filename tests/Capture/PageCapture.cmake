veltora_add_test(tst_AccessibilityCapture LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AccessibilityCapture.cpp)
veltora_add_test(tst_CaptureRouter LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CaptureRouter.cpp)
veltora_add_test(tst_FrontWindowRect LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_FrontWindowRect.cpp)
# Firefox, Chromium and a Qt window of its own, read over the accessibility bus.
veltora_add_test(tst_AccessibilityDesktop LABEL integration TIMEOUT 600 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AccessibilityDesktop.cpp)
