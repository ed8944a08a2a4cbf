# The Tesseract backend's own test links its code directly; the desktop test loads the module.
veltora_add_test(tst_TesseractRecognizer LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TesseractRecognizer.cpp
    LIBRARIES veltora-tesseract-backend)
