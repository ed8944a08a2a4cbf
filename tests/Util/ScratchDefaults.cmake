veltora_add_test(tst_ScratchDefaults LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ScratchDefaults.cpp)
