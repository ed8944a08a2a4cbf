# The suite's ten page tests on real headless Chromium, each run alone through the runner.
veltora_add_test(tst_PageFamilies LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PageFamilies.cpp)
