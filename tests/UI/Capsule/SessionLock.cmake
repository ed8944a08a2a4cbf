# The screen locker on the session bus; the capsule resting behind it.
veltora_add_test(tst_SessionLockX11 LABEL integration SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_SessionLockX11.cpp ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h)
