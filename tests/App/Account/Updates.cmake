veltora_add_test(tst_UpdateCheck LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_UpdateCheck.cpp)
veltora_add_test(tst_ProductTelemetry LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProductTelemetry.cpp)
