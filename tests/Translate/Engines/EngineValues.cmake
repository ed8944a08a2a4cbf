veltora_add_test(tst_EngineValues LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EngineValues.cpp)
