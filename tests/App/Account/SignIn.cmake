# The browser sign-in on a manual clock with an in-memory keychain: states, callbacks, gateways.
veltora_add_test(tst_BrowserSignIn LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BrowserSignIn.cpp)
# The password sign-in against the https portal fake as the trusted portal.
veltora_add_test(tst_PasswordSignIn LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PasswordSignIn.cpp)
# A sign-in link handed to the running application by a second launch, the token in the keyring.
veltora_add_test(tst_SignInDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SignInDesktop.cpp TIMEOUT 120)
