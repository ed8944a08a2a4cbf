# The sink runs over the audio module's real converter, linked directly.
veltora_add_test(tst_SpeechBufferSink LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeechBufferSink.cpp
    LIBRARIES veltora-captionaudio-backend)
target_include_directories(tst_SpeechBufferSink PRIVATE ${CMAKE_SOURCE_DIR}/src/Platform/Modules/CaptionAudio)
veltora_add_test(tst_CaptionStart LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CaptionStart.cpp)
# On a private sound server, with the caption module the application loads.
veltora_add_test(tst_CaptionAudioPulse LABEL integration TIMEOUT 600 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CaptionAudioPulse.cpp)
add_dependencies(tst_CaptionAudioPulse veltora-captionaudio)
