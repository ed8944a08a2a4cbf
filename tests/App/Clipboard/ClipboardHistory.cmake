veltora_add_test(tst_ClipboardHistoryStore LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ClipboardHistoryStore.cpp)

# Owns CLIPBOARD with several targets at once (text with a password manager's hint).
add_executable(veltora-clipboard-owner ${CMAKE_CURRENT_LIST_DIR}/../../support/programs/ClipboardOwnerApp.cpp)
target_link_libraries(veltora-clipboard-owner PRIVATE Qt6::Gui)

veltora_add_test(tst_ClipboardMonitorX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ClipboardMonitorX11.cpp)
target_compile_definitions(tst_ClipboardMonitorX11 PRIVATE
    VELTORA_TEXT_FIXTURE="$<TARGET_FILE:veltora-text-fixture>"
    VELTORA_CLIPBOARD_OWNER="$<TARGET_FILE:veltora-clipboard-owner>")
add_dependencies(tst_ClipboardMonitorX11 veltora-text-fixture veltora-clipboard-owner)
