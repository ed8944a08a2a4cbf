# The Qt application that selection tests drive as "another application".
add_executable(veltora-text-fixture ${CMAKE_CURRENT_LIST_DIR}/../support/programs/TextFixtureApp.cpp)
target_link_libraries(veltora-text-fixture PRIVATE Qt6::Widgets)

veltora_add_test(tst_SelectionInput LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectionInput.cpp
    LIBRARIES PkgConfig::XCB)
target_compile_definitions(tst_SelectionInput PRIVATE VELTORA_TEXT_FIXTURE="$<TARGET_FILE:veltora-text-fixture>")
add_dependencies(tst_SelectionInput veltora-text-fixture)
veltora_add_test(tst_SyntheticKeyLedger LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SyntheticKeyLedger.cpp)
