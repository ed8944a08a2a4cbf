# The engine drafts on a manual clock over a counting in-memory keyring; the Translation Backend
# and Account tabs offscreen over temporary preferences, the chat endpoint on the loopback
# server; the browser, extension, update and privacy sections over a stand-in bridge, workspace
# and browser opener with a temporary HOME.
veltora_add_test(tst_EngineDrafts LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EngineDrafts.cpp)
veltora_add_test(tst_BackendTab LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BackendTab.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
veltora_add_test(tst_AccountTab LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AccountTab.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
veltora_add_test(tst_AboutSections LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AboutSections.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
# The Chromium row against the driven browser on the test desktop.
veltora_add_test(tst_BrowserSwitchRowDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BrowserSwitchRowDesktop.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsFixture.h)
