# The Permissions & About tab and the community import sheet offscreen, over temporary preferences
# and XDG folders, a stand-in privacy service and workspace, and a manual clock; renders in
# $VELTORA_TEST_ARTIFACTS.
veltora_add_test(tst_CommunityImportSheet LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CommunityImportSheet.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
veltora_add_test(tst_PermissionsTab LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PermissionsTab.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
# On the test desktop with the accessibility bus off at the start: the guide, the Permissions tab
# and the status card turn it on where they show it missing, and name the editor opened before.
veltora_add_test(tst_AccessibilityRepairDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AccessibilityRepairDesktop.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
