veltora_add_test(tst_AppleScriptRunner LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/../Capture/tst_AppleScriptRunner.cpp)
veltora_add_test(tst_BrowserScriptAccess LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/../Capture/Web/tst_BrowserScriptAccess.cpp)
veltora_add_test(tst_TargetTracking LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/../App/Capsule/tst_TargetTracking.cpp)
veltora_add_test(tst_AppRelauncher LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AppRelauncher.cpp)
