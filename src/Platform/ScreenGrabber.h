#pragma once

#include <QImage>
#include <QList>
#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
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

    // The whole of one screen, by its name (Screens::Screen::name).
    struct ScreenImage {
        QImage image; // null when the grab failed
        QString error; // why it failed
    };
    // The whole screen called `name` at exactly `pixels` (its frame × its scale).
    virtual ScreenImage grabScreen(const QString& name, const QSize& pixels) = 0;
};

// Grabs in this process from the screens that meet the rectangle (QScreen::grabWindow of the
// root window), with no child process and no file.
class LinuxScreenGrabber final : public ScreenGrabber {
public:
    std::optional<QImage> grab(const QRect& rect) override;
    // QScreen::grabWindow of the root window, on the screen of that name.
    ScreenImage grabScreen(const QString& name, const QSize& pixels) override;
};

// A grabber whose answer the test sets and which records the rectangles asked for.
class FakeScreenGrabber final : public ScreenGrabber {
public:
    std::optional<QImage> grab(const QRect& rect) override
    {
        requests.append(rect);
        return answerFor ? answerFor(rect) : answer;
    }

    ScreenImage grabScreen(const QString& name, const QSize& pixels) override
    {
        screenRequests.append({name, pixels});
        if (auto it = screenAnswers.constFind(name); it != screenAnswers.cend())
            return *it;
        return ScreenImage{QImage(), QStringLiteral("no answer for screen %1").arg(name)};
    }

    std::optional<QImage> answer = QImage();
    // When set, answers each rectangle in place of `answer`.
    std::function<std::optional<QImage>(const QRect&)> answerFor;
    QList<QRect> requests;
    // By screen name; a screen without an answer fails.
    QHash<QString, ScreenImage> screenAnswers;
    QList<std::pair<QString, QSize>> screenRequests;
};

} // namespace Platform
