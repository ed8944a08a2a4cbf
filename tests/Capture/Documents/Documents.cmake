veltora_add_test(tst_OfficeText LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeText.cpp
    LIBRARIES veltora-office-backend)
veltora_add_test(tst_DocumentExtraction LABEL integration NO_DISPLAY TIMEOUT 600
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DocumentExtraction.cpp)
veltora_add_test(tst_OfficeRewriter LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeRewriter.cpp
    LIBRARIES veltora-office-backend)
# LibreOffice makes the documents and re-opens the rewritten copies.
veltora_add_test(tst_OfficeRewriterFiles LABEL integration NO_DISPLAY TIMEOUT 600
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OfficeRewriterFiles.cpp LIBRARIES veltora-office-backend)
veltora_add_test(tst_DocumentResolution LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DocumentResolution.cpp)
veltora_add_test(tst_DocumentWorkflows LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DocumentWorkflows.cpp
    LIBRARIES veltora-office-backend veltora-pdf-backend)
veltora_add_test(tst_FrontDocumentX11 LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_FrontDocumentX11.cpp
    LIBRARIES veltora-office-backend)
# The in-place rollback on a docx LibreOffice made, within a session and across a restart.
veltora_add_test(tst_InPlaceRollbackFiles LABEL integration NO_DISPLAY TIMEOUT 600
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InPlaceRollbackFiles.cpp LIBRARIES veltora-office-backend)
