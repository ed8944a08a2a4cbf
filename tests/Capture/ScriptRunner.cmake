veltora_add_test(tst_ScriptRunner LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ScriptRunner.cpp)
