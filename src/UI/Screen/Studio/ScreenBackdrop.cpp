/*
 * Takes a still image of each screen and pairs it with the screen's frame and scale. The screen
 * list is read once and handed to two passes: the first grabs whole screens by name, and the
 * second, run when the first yields nothing, grabs each screen's rectangle. The first pass is all
 * or nothing, while the second keeps whatever it can get. The functions hold no state between
 * calls, and failures end as log warnings and a shorter or empty list.
 */
#include "UI/Screen/Studio/ScreenBackdrop.h"

#include "Capture/Screen/OCRCapture.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Util/Log.h"

#include <algorithm>
#include <cmath>

namespace {

// A frame in pixels at `scale`, each side rounded half away from zero and at least 1.
QSize pixelSize(const QRectF& frame, double scale)
{
    // A 1280.5 x 720 frame at scale 1.5 is 1920.75 x 1080 and gives 1921 x 1080. The floor of 1
    // keeps a degenerate frame from asking for an empty image.
    return QSize(std::max(1, int(std::lround(frame.width() * scale))),
                 std::max(1, int(std::lround(frame.height() * scale))));
}

QString regionText(const QRect& region)
{
    return QStringLiteral("%1,%2,%3,%4").arg(region.x()).arg(region.y()).arg(region.width()).arg(region.height());
}

} // namespace

QCoro::Task<QList<ScreenBackdrop>> ScreenBackdrop::captureAllScreens()
{
    // Screens are grabbed on the GUI thread; there is nothing to wait for in between.
    co_return captureAllScreensNow();
}

QList<ScreenBackdrop> ScreenBackdrop::captureAllScreensNow()
{
    const QList<ScreenInfo> screens = screenInfos();
    if (auto whole = captureWholeScreens(screens); whole && !whole->isEmpty())
        return *whole;
    return captureScreenRegions(screens);
}

QList<ScreenBackdrop::ScreenInfo> ScreenBackdrop::screenInfos()
{
    QList<ScreenInfo> infos;
    Platform::Screens* screens = Platform::Services::get<Platform::Screens>();
    // With no screen service the list is empty, and both passes then return without a grab or a
    // warning.
    if (!screens)
        return infos;
    for (const Platform::Screens::Screen& screen : screens->screens()) {
        ScreenInfo info;
        info.frame = screen.frame;
        // Also catches a scale that is not a number.
        info.scale = screen.scale >= 1 ? screen.scale : 1.0;
        if (!screen.name.isEmpty())
            info.displayID = screen.name;
        infos.append(info);
    }
    return infos;
}

std::optional<QList<ScreenBackdrop>> ScreenBackdrop::captureWholeScreens(const QList<ScreenInfo>& screens)
{
    if (screens.isEmpty())
        return std::nullopt;
    Platform::ScreenGrabber* grabber = Platform::Services::get<Platform::ScreenGrabber>();
    if (!grabber) {
        Log::warn(QStringLiteral("ScreenCaptureKit backdrop capture failed: no screen grabber is installed"));
        return std::nullopt;
    }
    QList<ScreenBackdrop> backdrops;
    for (const ScreenInfo& screen : screens) {
        // A screen without a name cannot be asked for here; it is passed over and does not count
        // as a failure.
        if (!screen.displayID)
            continue;
        const Platform::ScreenGrabber::ScreenImage grabbed =
            grabber->grabScreen(*screen.displayID, pixelSize(screen.frame, screen.scale));
        if (grabbed.image.isNull()) {
            // All or nothing: the images of the other screens are dropped with this one.
            Log::warn(QStringLiteral("ScreenCaptureKit backdrop capture failed: ") + grabbed.error);
            return std::nullopt;
        }
        backdrops.append(ScreenBackdrop{screen.frame, screen.scale, grabbed.image});
    }
    // Reached when no screen had a name; returning nothing sends the caller on to the region pass.
    if (backdrops.isEmpty())
        return std::nullopt;
    return backdrops;
}

QList<ScreenBackdrop> ScreenBackdrop::captureScreenRegions(const QList<ScreenInfo>& screens)
{
    QList<ScreenBackdrop> backdrops;
    if (screens.isEmpty())
        return backdrops;
    Platform::ScreenGrabber* grabber = Platform::Services::get<Platform::ScreenGrabber>();
    // The top-left space has its origin at the primary screen's top-left corner.
    const double primaryMaxY = screens.first().frame.y() + screens.first().frame.height();
    for (const ScreenInfo& screen : screens) {
        const QRectF frame = screen.frame;
        // Flips y-up into top-left space. With a primary screen 1080 high, a screen at y 280 and
        // 800 high gets 1080 - (280 + 800) = 0, so its top lines up with the primary's. This
        // relies on the primary being first in the list.
        const QRect region =
            OCRCapture::roundedRegion(QRectF(frame.x(), primaryMaxY - (frame.y() + frame.height()), frame.width(), frame.height()));
        std::optional<QImage> image = grabber ? grabber->grab(region) : std::nullopt;
        if (!image) {
            Log::warn(QStringLiteral("Fallback backdrop capture failed: no screen shows the region %1").arg(regionText(region)));
            continue;
        }
        if (image->isNull()) {
            Log::warn(QStringLiteral("Fallback backdrop capture failed: the screens gave no image of the region %1")
                          .arg(regionText(region)));
            continue;
        }
        // One image pixel counts as one unit from here on; the density travels separately in the
        // backdrop's scale.
        image->setDevicePixelRatio(1);
        backdrops.append(ScreenBackdrop{frame, screen.scale, *image});
    }
    return backdrops;
}
