veltora_add_test(tst_OfficeIdentity LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeIdentity.cpp)
veltora_add_test(tst_OfficePageCapture LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficePageCapture.cpp)

# A window classed as LibreOffice Calc that paints a sheet's cells without grid lines.
add_executable(veltora-office-sheet-fixture ${CMAKE_SOURCE_DIR}/tests/support/programs/OfficeSheetFixtureApp.cpp)
target_link_libraries(veltora-office-sheet-fixture PRIVATE Qt6::Gui)
veltora_add_test(tst_OfficeWindowX11 LABEL integration TIMEOUT 400 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeWindowX11.cpp)
target_compile_definitions(tst_OfficeWindowX11 PRIVATE VELTORA_OFFICE_SHEET_FIXTURE="$<TARGET_FILE:veltora-office-sheet-fixture>")
add_dependencies(tst_OfficeWindowX11 veltora-office-sheet-fixture)
