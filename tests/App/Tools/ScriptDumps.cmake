veltora_add_test(tst_ScriptDumps LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ScriptDumps.cpp)
