# Headless Chromium, one per binary; each case opens its own tab.
veltora_add_test(tst_PageObject LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PageObject.cpp)
veltora_add_test(tst_PageToolbar LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PageToolbar.cpp)
