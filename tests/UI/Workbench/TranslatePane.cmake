# The Page results pane over a run state whose runs the test scripts, and its renders.
veltora_add_test(tst_TranslatePane LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TranslatePane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TranslatePaneFixture.h)
veltora_add_test(tst_TranslatePaneRender LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TranslatePaneRender.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TranslatePaneFixture.h)
# On the test desktop with no browser window of ours open: Page results' "Open Veltora Pro's
# browser window" starts the driven Chromium, and the in-page run reaches the page there.
veltora_add_test(tst_OwnBrowserWindowDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OwnBrowserWindowDesktop.cpp)
