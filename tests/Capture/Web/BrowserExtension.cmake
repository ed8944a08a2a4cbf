veltora_add_test(tst_BrowserExtensionConnection LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BrowserExtensionConnection.cpp)
# Drives the built executable as a browser starts it; the chat endpoint is a loopback server.
veltora_add_test(tst_BrowserExtensionHost LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BrowserExtensionHost.cpp)
# The host started by a real headless Chromium for an unpacked test extension.
veltora_add_test(tst_BrowserExtensionRoundTrip LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BrowserExtensionRoundTrip.cpp)
