# The first-run guide offscreen on a manual clock, over temporary preferences, an account store of
# its own and stand-ins for the privacy permissions and the workbench; renders of every step in
# $VELTORA_TEST_ARTIFACTS.
veltora_add_test(tst_Onboarding LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Onboarding.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
# The permission guide's placement, card and drag data offscreen, over stand-in screens, window
# list and privacy permissions.
veltora_add_test(tst_PermissionDropGuide LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PermissionDropGuide.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
# On the test desktop: the guide's panel never takes the focus, and its tile drags the
# application into a window of another process.
add_executable(veltora-drop-target ${CMAKE_SOURCE_DIR}/tests/support/programs/DropTargetApp.cpp)
target_link_libraries(veltora-drop-target PRIVATE Qt6::Widgets)
veltora_add_test(tst_PermissionGuideDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PermissionGuideDesktop.cpp)
target_compile_definitions(tst_PermissionGuideDesktop PRIVATE VELTORA_DROP_TARGET="$<TARGET_FILE:veltora-drop-target>")
add_dependencies(tst_PermissionGuideDesktop veltora-drop-target)
