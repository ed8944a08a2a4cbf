# The first-run guide offscreen on a manual clock, over temporary preferences, an account store of
# its own and stand-ins for the privacy permissions and the workbench; renders of every step in
# $VELTORA_TEST_ARTIFACTS.
veltora_add_test(tst_Onboarding LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Onboarding.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
# The permission guide's placement, card and drag data offscreen, over stand-in screens, window
# list and privacy permissions.
veltora_add_test(tst_PermissionDropGuide LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PermissionDropGuide.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
