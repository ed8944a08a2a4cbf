#pragma once

#include "App/Clipboard/ClipboardHistoryStore.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

// What one poll read from the clipboard, or what a direct recording was given: owned values only,
// so it can be prepared on another thread.
struct ClipboardCapture {
    std::optional<QByteArray> png;
    std::optional<QByteArray> tiff;
    std::optional<QString> text;
    std::optional<QString> sourceBundleID;
    std::optional<QString> sourceAppName;
    // The hashes stored when the content was read: a known image is not written again.
    QSet<QString> knownHashes;
    QString imagesDirectory;
};

struct ClipboardHistoryStore::Prepared {
    enum class Kind { refused, text, image };
    Kind kind = Kind::refused;
    // A new record's fields as far as they do not depend on the store: id, kind, text, image
    // fields, sources and hash.
    ClipboardItem item;
    // Whether the PNG file of a new image record was written.
    bool writtenFile = false;
};

// Trims, limits, classifies and hashes a text; decodes, converts, hashes and writes an image.
// Safe on any thread; an image wins over text, and a TIFF that does not decode falls back to it.
ClipboardHistoryStore::Prepared prepareCapture(const ClipboardCapture& capture);
