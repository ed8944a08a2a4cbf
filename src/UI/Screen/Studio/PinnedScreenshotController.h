#pragma once

#include "UI/Screen/Studio/PinnedScreenshotActions.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <memory>

class PinnedScreenshotPanel;

// Owns every pinned screenshot on screen, in the order they were pinned. Main thread only.
class PinnedScreenshotController : public QObject {
    Q_OBJECT

public:
    // Made on first use; lives for the process.
    static PinnedScreenshotController& shared();

    PinnedScreenshotController() = default;
    ~PinnedScreenshotController() override;

    // Shows a new pin of `image` over `rect` (y-up space), in front, without activating this
    // application. A region smaller than the smallest pin grows from its lower-left corner.
    PinnedScreenshotPanel* pin(const QImage& image, const QRectF& rect);
    // Hides and removes every pin; their own close actions are not called.
    void closeAll();

    // The pins on screen, oldest first.
    QList<PinnedScreenshotPanel*> panels() const;

    // What the pins' recognition, code, AI and save items run; none until the studio installs it.
    void setActions(std::shared_ptr<PinnedScreenshotActions> actions) { m_actions = std::move(actions); }
    std::shared_ptr<PinnedScreenshotActions> actions() const { return m_actions; }

    // The frame of a pin for a region (both y-up).
    static QRectF initialFrame(const QRectF& rect);

private:
    QList<QPointer<PinnedScreenshotPanel>> m_panels;
    std::shared_ptr<PinnedScreenshotActions> m_actions;
};
