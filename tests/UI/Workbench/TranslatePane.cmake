# The Page results pane over a run state whose runs the test scripts, and its renders.
veltora_add_test(tst_TranslatePane LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TranslatePane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TranslatePaneFixture.h)
veltora_add_test(tst_TranslatePaneRender LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TranslatePaneRender.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TranslatePaneFixture.h)
