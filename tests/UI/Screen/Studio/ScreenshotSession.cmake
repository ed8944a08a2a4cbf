veltora_add_test(tst_StudioSession LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_StudioSession.cpp)
veltora_add_test(tst_StudioSessionX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_StudioSessionX11.cpp)
