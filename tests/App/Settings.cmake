veltora_add_test(tst_AppSettings LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AppSettings.cpp)
veltora_add_test(tst_EngineConfiguration LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EngineConfiguration.cpp)
veltora_add_test(tst_AccountAddresses LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AccountAddresses.cpp)
veltora_add_test(tst_AppSettingsKeyring LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AppSettingsKeyring.cpp)
