veltora_add_test(tst_PDFPageRendering LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PDFPageRendering.cpp
    LIBRARIES veltora-pdf-backend)
# Real PDFs from LibreOffice and QPdfWriter, real Tesseract on a scanned page, the qpdf and Poppler
# command lines to turn, lock and read back.
veltora_add_test(tst_PDFExporter LABEL integration NO_DISPLAY TIMEOUT 600
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PDFExporter.cpp)
