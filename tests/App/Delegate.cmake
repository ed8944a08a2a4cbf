veltora_add_test(tst_AppDelegate LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AppDelegate.cpp)
veltora_add_test(tst_SingleInstance LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SingleInstance.cpp)
veltora_add_test(tst_AppLaunch LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AppLaunch.cpp TIMEOUT 120)
