#pragma once

#include "Capture/CaptureKind.h"
#include "Capture/CapturedBlock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One captured page, window, screen or document: numbered text blocks in reading order and what
// is known about where they came from. A plain value: copies are independent, and a copy keeps
// the `id` of the capture it came from.
struct CapturedPage {
    QString id;                              // upper-case UUID, fresh for every capture
    CaptureKind kind = CaptureKind::browserScript;
    QString appName;                         // display name of the source application
    QString appBundleID;                     // empty when the application has none
    QString title;                           // page, window or file title; may be empty
    std::optional<QString> url;              // page address, or the file path of a document
    std::optional<QString> detectedLanguage; // the language code the page declares
    QList<CapturedBlock> blocks;
    QDateTime capturedAt;
    int truncatedTotal = 0; // blocks left out because of a limit
    bool partial = false;   // only the part rendered on screen could be read
    std::optional<QString> warning;

    // A page with a fresh identifier, built now.
    CapturedPage();

    // The block texts in block order.
    QStringList texts() const;
    // The block texts joined with a single line feed.
    QString fullText() const;

    // A copy whose blocks have runs of short neighbours merged, so short labels and list items
    // reach the engine as one request line: consecutive blocks of at most `shortThreshold`
    // characters are grouped while the group stays within `maxMerged` characters (separators not
    // counted) and joined with an ideographic space. The result is renumbered from 0.
    CapturedPage consolidatingShortBlocks(int shortThreshold, int maxMerged) const;

    bool operator==(const CapturedPage&) const = default;
};
