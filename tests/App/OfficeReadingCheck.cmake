# The forms of the Office checks' lines and their options.
veltora_add_test(tst_OfficeCheckFormats LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeCheckFormats.cpp)
