#pragma once

#include "Platform/RunningApplication.h"

// What the pasteboard guard needs to know of the Office or WPS document it reads or writes: which
// application shows it, whether it is still the one in front, and whether it is a word-processor
// document. The document identity of the Office code implements it.
class GuardedDocument {
public:
    virtual ~GuardedDocument() = default;

    // True while the application runs and still shows the same window, title and document.
    virtual bool matchesCurrent() const = 0;
    virtual Platform::RunningApplication application() const = 0;
    // A word-processor document (docx, doc, wps, rtf), whose copies carry exact RTF text.
    virtual bool isWriter() const = 0;
};
