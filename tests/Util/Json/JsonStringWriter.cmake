veltora_add_test(tst_JsonStringWriter LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_JsonStringWriter.cpp)
