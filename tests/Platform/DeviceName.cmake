# The computer's name from hostnamed (a stand-in on the session's bus), machine-info and the host name.
veltora_add_test(tst_DeviceName LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DeviceName.cpp)
