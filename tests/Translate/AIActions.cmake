veltora_add_test(tst_ConversationValues LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ConversationValues.cpp)
