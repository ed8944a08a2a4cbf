veltora_add_test(tst_UpdatePrompt LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_UpdatePrompt.cpp)
