# The caption module's recogniser on real speech, its code linked directly.
veltora_add_test(tst_PocketsphinxRecognizer LABEL integration TIMEOUT 600 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PocketsphinxRecognizer.cpp
    LIBRARIES veltora-captionaudio-backend)
target_include_directories(tst_PocketsphinxRecognizer PRIVATE ${CMAKE_SOURCE_DIR}/src/Platform/Modules/CaptionAudio)
