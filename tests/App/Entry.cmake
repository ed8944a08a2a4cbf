veltora_add_test(tst_LaunchMode LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_LaunchMode.cpp)
veltora_add_test(tst_InterfaceLanguage LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InterfaceLanguage.cpp)
