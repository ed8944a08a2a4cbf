veltora_add_test(tst_CaptionTranscript LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CaptionTranscript.cpp)
veltora_add_test(tst_LiveCaptionsIssue LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_LiveCaptionsIssue.cpp)
veltora_add_test(tst_LiveCaptionsController LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_LiveCaptionsController.cpp)
veltora_add_test(tst_CaptionEngines LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CaptionEngines.cpp)
