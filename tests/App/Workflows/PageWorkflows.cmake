veltora_add_test(tst_PageTranslation LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PageTranslation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PageWorkflowFixture.h)
veltora_add_test(tst_PageSummary LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PageSummary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PageWorkflowFixture.h)
veltora_add_test(tst_InjectBilingual LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InjectBilingual.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPageFixture.h ${CMAKE_CURRENT_LIST_DIR}/PageWorkflowFixture.h)
veltora_add_test(tst_PageRestoreSmart LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PageRestoreSmart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPageFixture.h ${CMAKE_CURRENT_LIST_DIR}/PageWorkflowFixture.h)
veltora_add_test(tst_InPageEndToEnd LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InPageEndToEnd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PageWorkflowFixture.h)
