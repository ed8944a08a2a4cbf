#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Finding the document behind the front window: the window-title helpers and the tables of
// document applications and readable extensions.
class DocumentCapture {
public:
    // The document applications.
    static const QSet<QString>& officeBundleIDs();
    // The document extensions, in the order filenameFromTitle looks for them.
    static const QStringList& supportedExtensions();

    // The document file name a window title names, or none.
    static std::optional<QString> filenameFromTitle(const QString& title);

    // The title of the focused window of the first running application with that bundle
    // identifier, as the accessibility interface reports it; none when it cannot be read or is
    // empty. Answered by the source installed with setFocusedWindowTitleSource (none until the
    // accessibility layer installs one).
    static std::optional<QString> focusedWindowTitle(const QString& bundleID);
    using FocusedWindowTitleSource = std::function<std::optional<QString>(const QString& bundleID)>;
    static void setFocusedWindowTitleSource(FocusedWindowTitleSource source);
};
