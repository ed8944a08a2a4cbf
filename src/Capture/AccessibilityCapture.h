#pragma once

#include "Capture/CapturedPage.h"
#include "Util/Async/RequestContext.h"

#include <QCoro/QCoroTask>
#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

namespace Platform {
class Accessibility;
}

// Reading the front application's window: its text through the accessibility interface, cut into
// blocks at the edges of container elements, and where the window lies on screen.
class AccessibilityCapture {
public:
    // The roles whose value (else title) is read, the roles whose edges close a block, and the
    // roles whose subtree is never entered.
    static const QSet<QString>& textRoles();
    static const QSet<QString>& blockRoles();
    static const QSet<QString>& skipRoles();

    static constexpr double messagingTimeoutSeconds = 2.0;
    static constexpr int deepestDepth = 59;
    static constexpr int elementLimit = 30000;
    static constexpr int flushAbove = 600;
    static constexpr int shortestBlock = 2;

    // The text of the front application's focused window as a page of kind accessibility, with at
    // most `maxBlocks` blocks. The walk runs on a worker thread; the caller resumes once. Throws
    // CaptureError::permissionMissing when this process may not read other applications,
    // noTarget without a front application, emptyContent (the application's name) when no block
    // is found.
    QCoro::Task<CapturedPage> capture(int maxBlocks, RequestContext ctx = {}) const;

    // The walk itself, synchronous, on the caller's thread: the application of that process, its
    // focused window (else its first window, else the application itself). Throws emptyContent.
    static CapturedPage runSync(Platform::Accessibility& accessibility, qint64 processIdentifier, const QString& appName,
                                const QString& bundleID, int maxBlocks);

    // What the user does when reading other applications is not allowed, in the interface language.
    static QString permissionMessage();

    // The front application's main window with its frame, in points, origin at the primary
    // screen's top-left corner, y down: the first on-screen window, front to back, of the
    // process of ScriptRunner::frontmostApp() at layer 0 that is more than 40 points wide
    // and high. None without a front application or such a window. Main thread.
    static std::optional<QRectF> frontWindowRect();
};
