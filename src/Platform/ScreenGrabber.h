#pragma once

#include <QImage>
#include <QList>
#include <QRect>

#include <optional>

namespace Platform {

// Grabs what the screens show. X11 cannot leave windows out of a grab: callers take their own
// windows off the screen first. Main thread only.
class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;
    // The pixels of `rect` (top-left space of ScreenGeometry, points) in device pixels; none
    // when the grab failed (no screen meets the rectangle). An image the screens could not
    // give comes back null.
    virtual std::optional<QImage> grab(const QRect& rect) = 0;
};

// Grabs in this process from the screens that meet the rectangle (QScreen::grabWindow of the
// root window), with no child process and no file.
class LinuxScreenGrabber final : public ScreenGrabber {
public:
    std::optional<QImage> grab(const QRect& rect) override;
};

// A grabber whose answer the test sets and which records the rectangles asked for.
class FakeScreenGrabber final : public ScreenGrabber {
public:
    std::optional<QImage> grab(const QRect& rect) override
    {
        requests.append(rect);
        return answer;
    }

    std::optional<QImage> answer = QImage();
    QList<QRect> requests;
};

} // namespace Platform
