# The text workspace's model over the real router and history (the test's engine behind the
# router, and once the real chat engine against a loopback chat server), its pane and the Home
# pane, offscreen.
veltora_add_test(tst_TextWorkspaceModel LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TextWorkspaceModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextWorkspaceFixture.h)
veltora_add_test(tst_TextWorkspacePane LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TextWorkspacePane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextWorkspaceFixture.h)
veltora_add_test(tst_HomePane LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_HomePane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextWorkspaceFixture.h)
