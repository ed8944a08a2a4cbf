# The settings pane and its tabs offscreen, over temporary preferences, the real site rule store,
# translation cache and hotkey registry (with hotkeys that register nowhere); renders in
# $VELTORA_TEST_ARTIFACTS.
veltora_add_test(tst_SettingsPane LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SettingsPane.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
veltora_add_test(tst_GeneralTab LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_GeneralTab.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
veltora_add_test(tst_CustomActionsEditor LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CustomActionsEditor.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
veltora_add_test(tst_SiteRulesEditor LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SiteRulesEditor.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
veltora_add_test(tst_HotkeyTab LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_HotkeyTab.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
