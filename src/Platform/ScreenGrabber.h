#pragma once

#include <QImage>
#include <QList>
#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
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

    // One top-level window's own image at exactly `pixels`: its contents alone, whatever covers
    // it (other windows, this program's panels), without cursor, shadow or frame. Complete only
    // for a window held a moment before (retainWindow): the server keeps the contents of a held
    // window, while one taken cold shows black where it was covered.
    virtual ScreenImage windowImage(quint32 window, const QSize& pixels) = 0;
    // Holds a window's contents from now on (counted: each retain wants one release).
    virtual void retainWindow(quint32 window) = 0;
    virtual void releaseWindow(quint32 window) = 0;
    virtual bool holdsWindow(quint32 window) const = 0;
};

// Grabs in this process from the screens that meet the rectangle (QScreen::grabWindow of the
// root window), with no child process and no file.
class LinuxScreenGrabber final : public ScreenGrabber {
public:
    std::optional<QImage> grab(const QRect& rect) override;
    // QScreen::grabWindow of the root window, on the screen of that name.
    ScreenImage grabScreen(const QString& name, const QSize& pixels) override;
    // XComposite: a held window is redirected (automatic redirection, which needs no compositing
    // manager and lives beside one) on a connection of the grabber's own, and its named pixmap is
    // read. A window not held is redirected for the one image.
    ScreenImage windowImage(quint32 window, const QSize& pixels) override;
    void retainWindow(quint32 window) override;
    void releaseWindow(quint32 window) override;
    bool holdsWindow(quint32 window) const override;

    LinuxScreenGrabber();
    ~LinuxScreenGrabber() override;

private:
    struct Composite;
    std::unique_ptr<Composite> m_composite;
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

    ScreenImage windowImage(quint32 window, const QSize& pixels) override
    {
        windowRequests.append({window, pixels});
        heldAtShot.append(holdsWindow(window));
        if (windowAnswer)
            return windowAnswer(window, pixels);
        return ScreenImage{QImage(), QStringLiteral("no answer for window %1").arg(window)};
    }
    void retainWindow(quint32 window) override { ++held[window]; }
    void releaseWindow(quint32 window) override
    {
        if (--held[window] <= 0)
            held.remove(window);
    }
    bool holdsWindow(quint32 window) const override { return held.value(window) > 0; }

    std::function<ScreenImage(quint32 window, const QSize& pixels)> windowAnswer;
    QList<std::pair<quint32, QSize>> windowRequests;
    // Whether the window was held when each image was asked for.
    QList<bool> heldAtShot;
    QHash<quint32, int> held;

    std::optional<QImage> answer = QImage();
    // When set, answers each rectangle in place of `answer`.
    std::function<std::optional<QImage>(const QRect&)> answerFor;
    QList<QRect> requests;
    // By screen name; a screen without an answer fails.
    QHash<QString, ScreenImage> screenAnswers;
    QList<std::pair<QString, QSize>> screenRequests;
};

} // namespace Platform
