pkg_check_modules(CHECKS_GLIB REQUIRED IMPORTED_TARGET glib-2.0)
veltora_add_test(tst_CheckFrame LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CheckFrame.cpp
    LIBRARIES PkgConfig::CHECKS_GLIB)
veltora_add_test(tst_SelfTest LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelfTest.cpp)
veltora_add_test(tst_SelfTestDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelfTestDesktop.cpp)
