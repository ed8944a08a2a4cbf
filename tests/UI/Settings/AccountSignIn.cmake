# The sign-in sheet offscreen, against the https portal fake: its button rules, a failing and a
# succeeding attempt, the browser links, and renders in light and dark.
veltora_add_test(tst_AccountSignInView LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AccountSignInView.cpp)
