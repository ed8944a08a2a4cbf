# The caption regression cases on a hand-driven clock, and the caption audio check as a user runs
# it: a recording made here, the real recogniser, and a chat server on the loopback interface.
veltora_add_test(tst_CaptionRegression LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CaptionRegression.cpp)
veltora_add_test(tst_CaptionAudioCheck LABEL integration TIMEOUT 900 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CaptionAudioCheck.cpp)
# The check runner of the selection checks' rig, whose fixture program this test never starts.
target_compile_definitions(tst_CaptionAudioCheck PRIVATE VELTORA_TEXT_FIXTURE="$<TARGET_FILE:veltora-text-fixture>")
add_dependencies(tst_CaptionAudioCheck veltora-pro)
