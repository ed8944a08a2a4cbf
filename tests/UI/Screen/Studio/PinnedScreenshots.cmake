veltora_add_test(tst_PinnedScreenshots LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PinnedScreenshots.cpp)
veltora_add_test(tst_PinnedScreenshotsX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PinnedScreenshotsX11.cpp)
