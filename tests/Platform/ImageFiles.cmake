veltora_add_test(tst_ImageFiles LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ImageFiles.cpp)
add_dependencies(tst_ImageFiles veltora-heif)
