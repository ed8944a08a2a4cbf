veltora_add_test(tst_TargetTracking LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TargetTracking.cpp)
