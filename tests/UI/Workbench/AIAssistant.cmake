# The AI assistant's model on the real chat engine against a loopback chat server.
veltora_add_test(tst_AIAssistantModel LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AIAssistantModel.cpp)
# The AI pane offscreen: its states, its list, a long reply in the workbench, and renders.
veltora_add_test(tst_AIPane LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AIPane.cpp)
# The real X clipboard held by xclip and real key presses from xdotool.
veltora_add_test(tst_AIPaneX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AIPaneX11.cpp)
