// Screen grabs and recognition. Reading order lives in OCRCapture+ReadingOrder.cpp.
#include "Capture/Screen/OCRCapture.h"

#include "Capture/AccessibilityCapture.h"
#include "Capture/CaptureEvents.h"
#include "Capture/ScriptRunner.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Platform/Workspace.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Text/Uuid.h"

#include <QCoroFuture>

#include <algorithm>
#include <cmath>

namespace {

// Below this a rectangle is no window worth reading.
constexpr double minimumSide = 20;
// A window must cover this much of a rectangle for it to count as on screen.
constexpr double minimumOverlap = 40;
// A candidate at exactly this value is kept; ocr() drops those below it.
constexpr float minimumConfidence = 0.25f;

QString noAreaMessage()
{
    return L("No area to take screenshot found.");
}

// Without a registered privacy service the permission counts as granted, and a grab that then
// fails is reported by grab().
bool screenCaptureGranted()
{
    auto* access = Platform::Services::get<Platform::PrivacyAccess>();
    return !access || access->screenCaptureGranted();
}

// Whether some ordinary window on screen covers the rectangle by more than 40 × 40 points: a
// window on another desktop, a minimised one or the bare desktop is never grabbed.
bool isOnCurrentSpace(const QRectF& rect)
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    // When the windows cannot be listed the answer is no, and capture() turns to the screen under
    // the pointer.
    if (!workspace)
        return false;
    const QList<Platform::Workspace::WindowInfo> windows = workspace->onScreenWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const Platform::Workspace::WindowInfo& window) {
        const QRectF overlap = window.bounds.intersected(rect);
        // A single window of layer 0 must cover the area; the overlaps of several are not added
        // up. An overlap of exactly 40 is too small.
        return window.layer == 0 && overlap.width() > minimumOverlap && overlap.height() > minimumOverlap;
    });
}

// The mouse-in-rectangle test of a y-up rectangle: the left and top edges belong to it, the
// right and bottom ones do not.
bool containsPointer(const QRectF& frame, const QPointF& point)
{
    // QRectF::top() is the smallest y, which is the lower edge here. For a frame from (0, 0) to
    // (1440, 900), x = 0 and y = 900 are inside while x = 1440 and y = 0 are outside, so a point
    // on the border of two adjoining screens belongs to just one.
    return point.x() >= frame.left() && point.x() < frame.left() + frame.width() && point.y() > frame.top()
           && point.y() <= frame.top() + frame.height();
}

// The visible frame of the screen under the pointer (else the primary screen), in the top-left
// space; none without screens.
std::optional<QRectF> screenUnderPointer()
{
    auto* screens = Platform::Services::get<Platform::Screens>();
    if (!screens)
        return std::nullopt;
    const QList<Platform::Screens::Screen> list = screens->screens();
    if (list.isEmpty())
        return std::nullopt;
    const QPointF pointer = screens->pointerLocation();
    auto under = std::find_if(list.cbegin(), list.cend(),
                              [&](const Platform::Screens::Screen& screen) { return containsPointer(screen.frame, pointer); });
    const Platform::Screens::Screen& chosen = under != list.cend() ? *under : list.first();
    // The pointer is tested against the full frame, but the visible frame is returned. It is
    // flipped with the top edge of the first screen, whichever was chosen, so that all screens
    // share one origin.
    return ScreenGeometry::flipped(chosen.visibleFrame, list.first().frame.top() + list.first().frame.height());
}

// Throws when there is no grabber or it returns nothing. An image that was returned can still be
// null, which is for the caller to check.
QImage grab(const QRectF& rect)
{
    auto* grabber = Platform::Services::get<Platform::ScreenGrabber>();
    std::optional<QImage> image = grabber ? grabber->grab(OCRCapture::roundedRegion(rect)) : std::nullopt;
    if (!image) {
        // An in-process grab has no exit status; 1 is what a failed screenshot tool reports.
        throw CaptureError::providerUnavailable(
            Lf("screencapture failed (exit code %1$@). Please confirm that \"Screen Recording\" permission has been granted.", 1));
    }
    return *image;
}

// Only builds the error; the caller throws it.
CaptureError recognitionFailed(const QString& reason)
{
    return CaptureError::providerUnavailable(Lf("OCR failed: %1$@", reason));
}

// Never returns null: a backend module that fails to load and a missing recogniser both end as a
// CaptureError. The shared pointer lets the caller keep the engine alive across an await.
std::shared_ptr<Platform::TextRecognizer> recognizer()
{
    std::shared_ptr<Platform::TextRecognizer> found;
    try {
        found = Platform::Services::shared<Platform::TextRecognizer>();
    } catch (const Platform::BackendModuleError& error) {
        throw recognitionFailed(error.description());
    }
    if (!found)
        throw recognitionFailed(L("Text recognition is not installed"));
    return found;
}

} // namespace

// Position and size are rounded separately: x = -10.5 becomes -11 and a width of 20.4 becomes 20.
QRect OCRCapture::roundedRegion(const QRectF& rect)
{
    // std::lround rounds halves away from zero, as the region must be.
    return QRect(int(std::lround(rect.x())), int(std::lround(rect.y())), int(std::lround(rect.width())),
                 int(std::lround(rect.height())));
}

// The recognition step behind both captureLines() and positionedLines(). The image is taken by
// value, so it lives in the coroutine's frame for as long as the recogniser works on it. The lines
// come back in row order with frames in fractions of the image, y counted from the top.
QCoro::Task<QList<OCRCapture::OCRLine>> OCRCapture::ocr(QImage image, RequestContext ctx)
{
    ctx.throwIfCancelled();
    // Held as a local so that the engine outlasts the await.
    const std::shared_ptr<Platform::TextRecognizer> engine = recognizer();
    CancelToken token = ctx.token;
    // Made before the await: g++ 12 destroys the temporaries of an awaited expression twice, and
    // the cancellation test holds a reference-counted token.
    QFuture<Platform::RecognitionResult> recognition = engine->recognize(image, [token] { return token.isCancelled(); });
    const Platform::RecognitionResult result = co_await recognition;

    using Status = Platform::RecognitionResult::Status;
    // Any status but ok leaves by an exception. Cancellation has its own type, so callers can tell
    // it from a failure; for the other two the detail goes to the log.
    switch (result.status) {
    case Status::ok:
        break;
    case Status::cancelled:
        throw CancellationError();
    case Status::missingLanguageData:
        Log::warn(QStringLiteral("text recognition: no language data for %1 in %2")
                      .arg(result.missing.join(QStringLiteral(", ")), result.detail));
        throw recognitionFailed(
            Lf("the language data for %1$@ is not installed (%2$@)", result.missing.join(QStringLiteral(", ")), result.detail));
    case Status::failed:
        Log::warn(QStringLiteral("text recognition failed: %1").arg(result.detail));
        throw recognitionFailed(L("the text recogniser stopped with an error"));
    }
    // A cancellation may arrive just as recognition succeeds, so it is checked again before the
    // result is used.
    ctx.throwIfCancelled();

    QList<OCRLine> lines;
    for (const Platform::RecognizedText& candidate : result.candidates) {
        if (candidate.confidence < minimumConfidence)
            continue;
        const QString text = trimmedWhitespace(candidate.text);
        if (text.isEmpty())
            continue;
        const QRectF& box = candidate.boundingBox;
        // The recogniser's boxes count y from the bottom. A box at y = 0.7 with height 0.1 gets
        // its top at 1 - 0.8 = 0.2.
        lines.append(OCRLine{QRectF(box.x(), 1.0 - (box.y() + box.height()), box.width(), box.height()), text,
                             candidate.confidence});
    }
    sortInLineOrder(lines);
    co_return lines;
}

QCoro::Task<QList<OCRCapture::OCRLine>> OCRCapture::captureLines(QRectF region, RequestContext ctx)
{
    // Checked before the grab, so that a missing permission is reported as such. The event goes
    // out before the throw, since nothing after it would run.
    if (!screenCaptureGranted()) {
        CaptureEvents::screenRecordingMissing();
        throw CaptureError::permissionMissing(
            L("Screen Recording permission is needed for OCR. Enable Veltora Pro in System Settings, then restart the app."));
    }
    const QImage image = grab(region);
    if (image.isNull())
        throw CaptureError::providerUnavailable(L("Screenshot reading failed."));
    co_return co_await ocr(image, ctx);
}

QCoro::Task<CapturedPage> OCRCapture::capture(int maxBlocks, std::optional<QRectF> region, bool smartUnwrap,
                                              RequestContext ctx)
{
    // Read before the first await: the page then names the app that was in front when the capture
    // began, even if the user switches during recognition.
    const auto app = ScriptRunner::frontmostApp();
    const QString appName = app && app->localizedName && !app->localizedName->isEmpty() ? *app->localizedName : L("screen");
    const QString bundleID = app && app->bundleIdentifier ? *app->bundleIdentifier : QString();

    // A region given by the caller wins over the front window. Either must pass the size and
    // window tests below, else the visible part of the screen under the pointer is read instead.
    const std::optional<QRectF> candidate = region ? region : AccessibilityCapture::frontWindowRect();
    std::optional<QRectF> rect;
    if (candidate && candidate->width() >= minimumSide && candidate->height() >= minimumSide
        && isOnCurrentSpace(*candidate))
        rect = candidate;
    else if (const auto screen = screenUnderPointer())
        rect = screen;
    else
        rect = candidate;
    // Without any screen, the candidate that failed the tests above, or none at all, arrives here,
    // so the size is checked again. Written as a negated comparison, the test also turns away NaN.
    if (!rect || !(rect->width() > minimumSide) || !(rect->height() > minimumSide))
        throw CaptureError::providerUnavailable(noAreaMessage());

    const QList<OCRLine> lines = co_await captureLines(*rect, ctx);
    // With a region from the caller even single characters count; for a window or screen, texts of
    // one character are dropped.
    const QStringList texts = mergeLines(lines, smartUnwrap, region ? 1 : 2);
    if (texts.isEmpty())
        throw CaptureError::emptyContent(appName);

    CapturedPage page;
    page.kind = CaptureKind::ocr;
    page.appName = appName;
    page.appBundleID = bundleID;
    page.title = Lf("%1$@ (screen text)", appName);
    // A negative maxBlocks counts as zero. With 12 texts and a limit of 10 the page gets 10 blocks
    // and a truncatedTotal of 2; with fewer texts than the limit it is 0.
    const int limit = std::max(0, maxBlocks);
    for (int i = 0; i < std::min<qsizetype>(limit, texts.size()); ++i)
        page.blocks.append(CapturedBlock{i, texts.at(i)});
    page.capturedAt = QDateTime::currentDateTime();
    page.truncatedTotal = std::max<int>(0, int(texts.size()) - limit);
    page.partial = true;
    co_return page;
}

// The image must show just the area of rect, because the fractions of the image are scaled to it.
// The result is in the coordinate space of rect.
QCoro::Task<QList<OCRCapture::PositionedLine>> OCRCapture::positionedLines(QImage image, QRectF rect,
                                                                            RequestContext ctx)
{
    const QList<OCRLine> lines = co_await ocr(image, ctx);
    QList<PositionedLine> out;
    out.reserve(lines.size());
    for (const OCRLine& line : lines) {
        const QRectF& f = line.frame;
        // With rect at x = 100 and 800 wide, a line at 0.25 with width 0.5 lands at x = 300, 400
        // wide.
        out.append(PositionedLine{line.text, QRectF(rect.x() + rect.width() * f.x(), rect.y() + rect.height() * f.y(),
                                                    rect.width() * f.width(), rect.height() * f.height())});
    }
    co_return out;
}

QCoro::Task<QList<OCRCapture::PositionedLine>> OCRCapture::positionedLines(QRectF rect, RequestContext ctx)
{
    // The overlay asks every 2 s: no settings are opened from here.
    if (!screenCaptureGranted())
        throw CaptureError::permissionMissing(L("Screen recording permission is required to use OCR compatibility mode."));
    const QImage image = grab(rect);
    // A null image gives an empty list here, where captureLines() throws; a grab that fails
    // outright still throws from grab().
    if (image.isNull())
        co_return QList<PositionedLine>{};
    co_return co_await positionedLines(image, rect, ctx);
}

// Hands over the picture itself, with no recognition. Cancellation is checked once, before the
// grab, as nothing is awaited afterwards.
QCoro::Task<ExplanationAttachment> OCRCapture::conversationAttachment(QRectF rect, QString name, RequestContext ctx)
{
    if (!screenCaptureGranted()) {
        CaptureEvents::screenRecordingMissing();
        throw CaptureError::permissionMissing(L("\"Screen recording\" permission is required to add screenshots to "
                                                "explanations. Please take a screenshot again after authorization."));
    }
    ctx.throwIfCancelled();
    co_return ExplanationAttachment::prepared(grab(rect), name);
}
