# The scanner loads the ZXing module as the application does.
veltora_add_test(tst_ScreenFamilies LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ScreenFamilies.cpp
    LIBRARIES veltora-zxing-backend)
