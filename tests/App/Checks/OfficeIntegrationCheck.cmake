# The Office integration check as a person runs it: LibreOffice Writer showing the fixture document
# on the test desktop and a chat server on the loopback interface.
veltora_add_test(tst_OfficeIntegrationCheck LABEL integration TIMEOUT 900 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeIntegrationCheck.cpp)
# The check runner of the selection checks' rig, whose fixture program this test never starts.
target_compile_definitions(tst_OfficeIntegrationCheck PRIVATE VELTORA_TEXT_FIXTURE="$<TARGET_FILE:veltora-text-fixture>")
add_dependencies(tst_OfficeIntegrationCheck veltora-pro)
# What the unified panel check puts back at its end or at the deadline.
veltora_add_test(tst_OfficeIntegrationRestore LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeIntegrationRestore.cpp)
