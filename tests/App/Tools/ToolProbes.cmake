veltora_add_test(tst_ToolProbes LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ToolProbes.cpp TIMEOUT 240)
target_compile_definitions(tst_ToolProbes PRIVATE VELTORA_TEXT_FIXTURE="$<TARGET_FILE:veltora-text-fixture>")
add_dependencies(tst_ToolProbes veltora-text-fixture)
