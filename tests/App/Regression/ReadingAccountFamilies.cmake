# The suite's families of captions, Office reading, the permission guide and the account, each
# run alone through the regression runner in the desktop session.
veltora_add_test(tst_ReadingAccountFamilies LABEL integration
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ReadingAccountFamilies.cpp)
