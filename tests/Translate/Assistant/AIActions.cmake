veltora_add_test(tst_ConversationValues LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ConversationValues.cpp)
veltora_add_test(tst_AIActions LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AIActions.cpp)
veltora_add_test(tst_CapabilityProbe LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CapabilityProbe.cpp)
