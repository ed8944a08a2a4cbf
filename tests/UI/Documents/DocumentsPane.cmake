# The Documents pane over the real extractor, Office rewriter and PDF exporter.
veltora_add_test(tst_DocumentsPane LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DocumentsPane.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/DocumentsPaneFixture.h LIBRARIES veltora-office-backend veltora-pdf-backend)
veltora_add_test(tst_DocumentsPaneRender LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DocumentsPaneRender.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/DocumentsPaneFixture.h LIBRARIES veltora-office-backend veltora-pdf-backend)
# The real desktop backend: a file manager the test owns on the session bus, and xdg-open with a
# recorder application named by a temporary mimeapps.list.
veltora_add_test(tst_DesktopReveal LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DesktopReveal.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/DocumentsPaneFixture.h LIBRARIES veltora-office-backend veltora-pdf-backend)
