# The caption window, its bar and the Live pane offscreen, on two screens, over a controller with
# a hand-driven clock; renders go to $VELTORA_TEST_ARTIFACTS.
veltora_add_test(tst_CaptionWindow LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CaptionWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptionsViewFixture.h)
veltora_add_test(tst_LivePane LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_LivePane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptionsViewFixture.h)
# In the desktop session: an xterm under the bar, xdotool drags, and captions on a private sound
# server with the caption module the application loads and a loopback chat server.
veltora_add_test(tst_CaptionWindowX11 LABEL integration TIMEOUT 600 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CaptionWindowX11.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptionsViewFixture.h)
add_dependencies(tst_CaptionWindowX11 veltora-captionaudio)
