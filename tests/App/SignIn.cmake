veltora_add_test(tst_BrowserSignIn LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BrowserSignIn.cpp)
veltora_add_test(tst_PasswordSignIn LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PasswordSignIn.cpp)
