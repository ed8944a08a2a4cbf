# The capsule's expanded quick panel, its status card and files dropped on the capsule.
veltora_add_test(tst_StatusCard LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_StatusCard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h ${CMAKE_CURRENT_LIST_DIR}/QuickPanelFixture.h)
veltora_add_test(tst_QuickPanel LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_QuickPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h ${CMAKE_CURRENT_LIST_DIR}/QuickPanelFixture.h)
# Drops over the real extractor, Office rewriter, PDF exporter and Tesseract.
veltora_add_test(tst_DroppedFiles LABEL unit TIMEOUT 600 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DroppedFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h ${CMAKE_SOURCE_DIR}/tests/support/DocumentsPaneFixture.h
    LIBRARIES veltora-office-backend veltora-pdf-backend veltora-tesseract-backend)
veltora_add_test(tst_CapsulePanelX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CapsulePanelX11.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CapsuleFixture.h ${CMAKE_CURRENT_LIST_DIR}/QuickPanelFixture.h
    ${CMAKE_SOURCE_DIR}/tests/support/DocumentsPaneFixture.h LIBRARIES veltora-office-backend veltora-pdf-backend)
