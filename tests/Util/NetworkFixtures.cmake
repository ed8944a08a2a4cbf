veltora_add_test(tst_NetworkFixtures LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_NetworkFixtures.cpp)
veltora_add_test(tst_ReplyLimit LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ReplyLimit.cpp)
