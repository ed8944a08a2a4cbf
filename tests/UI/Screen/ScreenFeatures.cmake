veltora_add_test(tst_GlobalOverlay LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_GlobalOverlay.cpp)
veltora_add_test(tst_ScreenPane LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ScreenPane.cpp)
veltora_add_test(tst_ConversationScreenshot LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ConversationScreenshot.cpp)

# A Qt Widgets window with labels, buttons, a check box and a line edit, read over AT-SPI.
add_executable(veltora-overlay-fixture ${CMAKE_SOURCE_DIR}/tests/support/programs/OverlayFixtureApp.cpp)
target_link_libraries(veltora-overlay-fixture PRIVATE Qt6::Widgets)
veltora_add_test(tst_OverlayAtspi LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OverlayAtspi.cpp)
target_compile_definitions(tst_OverlayAtspi PRIVATE VELTORA_OVERLAY_FIXTURE="$<TARGET_FILE:veltora-overlay-fixture>")
add_dependencies(tst_OverlayAtspi veltora-overlay-fixture)
veltora_add_test(tst_ConversationScreenshotX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ConversationScreenshotX11.cpp)
