# The page harness on real headless Chromium; the probe is a regression run with one page test,
# which the harness's test ends normally and by the deadline.
add_executable(dom_probe ${CMAKE_CURRENT_LIST_DIR}/dom_probe.cpp)
target_link_libraries(dom_probe PRIVATE veltora)
veltora_add_test(tst_DOMTests LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DOMTests.cpp)
target_compile_definitions(tst_DOMTests PRIVATE VELTORA_DOM_PROBE="$<TARGET_FILE:dom_probe>")
add_dependencies(tst_DOMTests dom_probe)
veltora_add_test(tst_ToolbarRequest LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ToolbarRequest.cpp)
