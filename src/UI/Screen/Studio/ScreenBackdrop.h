#pragma once

#include <QCoro/QCoroTask>

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// The frozen picture of one screen, taken before the studio covers the screens, which then shows
// and crops these pictures instead of the live screen.
//
// X11 cannot leave windows out of a grab: the caller takes the application's own windows off the
// screen (the capsule suspended, panels hidden) before capturing.
struct ScreenBackdrop {
    // The screen's frame in the y-up space (points, origin at the primary screen's lower-left).
    QRectF frame;
    // Device pixels per point, at least 1.
    double scale = 1;
    // Normally frame × scale pixels.
    QImage image;

    // The backdrops of every screen, in the order of Platform::Screens (the primary first); empty
    // when nothing could be captured, which the caller treats as a failure. Never fails.
    //
    // Each screen is first grabbed whole (ScreenGrabber::grabScreen), all or nothing: one failure
    // drops every image taken. Then, screen by screen, a grab of its rectangle in the top-left
    // space stands in, and a screen that fails there is left out.
    static QCoro::Task<QList<ScreenBackdrop>> captureAllScreens();
    // The same, done at once (main thread).
    static QList<ScreenBackdrop> captureAllScreensNow();

private:
    struct ScreenInfo {
        QRectF frame;
        double scale = 1;
        // The screen's name, by which it is grabbed; none for a screen without one.
        std::optional<QString> displayID;
    };

    static QList<ScreenInfo> screenInfos();
    static std::optional<QList<ScreenBackdrop>> captureWholeScreens(const QList<ScreenInfo>& screens);
    static QList<ScreenBackdrop> captureScreenRegions(const QList<ScreenInfo>& screens);
};
