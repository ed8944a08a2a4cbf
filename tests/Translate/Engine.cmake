veltora_add_test(tst_NumberedLinePrompt LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_NumberedLinePrompt.cpp)
