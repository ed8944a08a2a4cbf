veltora_add_test(tst_PageTranslation LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PageTranslation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PageWorkflowFixture.h)
veltora_add_test(tst_PageSummary LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PageSummary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PageWorkflowFixture.h)
