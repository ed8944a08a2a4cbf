# The AI assistant's model on the real chat engine against a loopback chat server.
veltora_add_test(tst_AIAssistantModel LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AIAssistantModel.cpp)
