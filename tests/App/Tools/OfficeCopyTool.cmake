veltora_add_test(tst_OfficeCopyTool LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeCopyTool.cpp TIMEOUT 180)
