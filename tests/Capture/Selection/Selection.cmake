veltora_add_test(tst_SelectionSnapshot LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectionSnapshot.cpp)
veltora_add_test(tst_SelectionDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectionDesktop.cpp)
target_compile_definitions(tst_SelectionDesktop PRIVATE VELTORA_TEXT_FIXTURE="$<TARGET_FILE:veltora-text-fixture>")
add_dependencies(tst_SelectionDesktop veltora-text-fixture)
