# The forms of the Office checks' lines and their options.
veltora_add_test(tst_OfficeCheckFormats LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeCheckFormats.cpp)
# The Office reading check as a person runs it, against LibreOffice Writer on the desktop.
veltora_add_test(tst_OfficeReadingCheck LABEL integration TIMEOUT 900 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeReadingCheck.cpp)
target_compile_definitions(tst_OfficeReadingCheck PRIVATE VELTORA_TEXT_FIXTURE="$<TARGET_FILE:veltora-text-fixture>")
add_dependencies(tst_OfficeReadingCheck veltora-pro)
