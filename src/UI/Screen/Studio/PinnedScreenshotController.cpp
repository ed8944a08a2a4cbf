/*
 * Creates pins and keeps a weak list of them in pinning order. Each panel gets two callbacks: one
 * drops it from the list when it closes, the other closes all pins. Both check that the controller
 * still exists.
 */
#include "UI/Screen/Studio/PinnedScreenshotController.h"

#include "UI/Screen/Studio/PinnedScreenshotPanel.h"

#include <algorithm>

PinnedScreenshotController& PinnedScreenshotController::shared()
{
    // Allocated once and never deleted, so no pins are destroyed during static destruction at
    // exit.
    static PinnedScreenshotController* const controller = new PinnedScreenshotController;
    return *controller;
}

PinnedScreenshotController::~PinnedScreenshotController()
{
    // A controller made for a while (tests) takes its pins with it; the shared one never ends.
    for (const QPointer<PinnedScreenshotPanel>& panel : std::as_const(m_panels))
        delete panel.data();
}

// x and y stay put, so in y-up space a small region grows upwards and to the right.
QRectF PinnedScreenshotController::initialFrame(const QRectF& rect)
{
    return {rect.x(), rect.y(), std::max(rect.width(), PinnedScreenshotPanel::minimumSide),
            std::max(rect.height(), PinnedScreenshotPanel::minimumSide)};
}

PinnedScreenshotPanel* PinnedScreenshotController::pin(const QImage& image, const QRectF& rect)
{
    // The pins hold their owner weakly: a pin closed after its controller has gone is simply gone.
    const QPointer<PinnedScreenshotController> self(this);
    auto* panel = new PinnedScreenshotPanel(
        image, initialFrame(rect),
        [self](PinnedScreenshotPanel* closed) {
            if (!self)
                return;
            self->m_panels.removeIf([closed](const QPointer<PinnedScreenshotPanel>& p) { return p == closed; });
        },
        [self] {
            if (self)
                self->closeAll();
        });
    m_panels.append(panel);
    panel->orderFrontRegardless();
    return panel;
}

void PinnedScreenshotController::closeAll()
{
    // The list is emptied first, so a callback arriving during the loop finds nothing to remove
    // and cannot disturb the iteration.
    const QList<QPointer<PinnedScreenshotPanel>> taken = std::exchange(m_panels, {});
    for (const QPointer<PinnedScreenshotPanel>& panel : taken) {
        if (!panel)
            continue;
        panel->hide();
        // This can run from a pin's own menu item, so deletion waits for the event loop; hiding
        // first makes the pin vanish at once.
        panel->deleteLater();
    }
}

QList<PinnedScreenshotPanel*> PinnedScreenshotController::panels() const
{
    QList<PinnedScreenshotPanel*> live;
    for (const QPointer<PinnedScreenshotPanel>& panel : m_panels) {
        // A panel destroyed elsewhere leaves a null entry, which is skipped here but stays in the
        // list.
        if (panel)
            live.append(panel.data());
    }
    return live;
}
#include "moc_PinnedScreenshotController.cpp"
