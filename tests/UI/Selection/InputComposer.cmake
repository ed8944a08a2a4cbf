veltora_add_test(tst_InputComposer LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InputComposer.cpp)
veltora_add_test(tst_InputComposerDesktop LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InputComposerDesktop.cpp)
target_compile_definitions(tst_InputComposerDesktop PRIVATE VELTORA_TEXT_FIXTURE="$<TARGET_FILE:veltora-text-fixture>")
add_dependencies(tst_InputComposerDesktop veltora-text-fixture)
