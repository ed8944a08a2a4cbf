veltora_add_test(tst_NumberedLinePrompt LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_NumberedLinePrompt.cpp)
veltora_add_test(tst_ChatEndpointClient LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ChatEndpointClient.cpp)
veltora_add_test(tst_OpenAICompatibleProvider LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OpenAICompatibleProvider.cpp)
