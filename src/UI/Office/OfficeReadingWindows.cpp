/*
 * Forwards the reading controller's presenter calls to three window objects that are created with
 * this one and destroyed with it. They meet in two places: the overlay is told which rectangle the
 * bar occupies, and the tip receives the bar itself along with the controller.
 */
#include "UI/Office/OfficeReadingWindows.h"

#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/Office/OfficeHoverTip.h"
#include "UI/Office/OfficePageCanvas.h"
#include "UI/Office/OfficeReadingBar.h"

OfficeReadingWindows::OfficeReadingWindows(OfficeReadingController& controller)
    : m_controller(controller)
    , m_bar(std::make_unique<OfficeReadingBar>(controller))
    , m_tip(std::make_unique<OfficeHoverTip>())
    , m_overlay(std::make_unique<OfficePageOverlay>())
{
}

OfficeReadingWindows::~OfficeReadingWindows() = default;

void OfficeReadingWindows::install()
{
    // The shared controller holds the windows through a shared pointer, while they keep only a
    // reference back to it.
    OfficeReadingController& controller = OfficeReadingController::shared();
    controller.setPanels(std::make_shared<OfficeReadingWindows>(controller));
}

void OfficeReadingWindows::showBar(const QRectF& windowFrame, bool pinned)
{
    m_bar->show(windowFrame, pinned);
}

void OfficeReadingWindows::orderOutBar()
{
    m_bar->orderOut();
}

void OfficeReadingWindows::orderOutTip()
{
    m_tip->orderOut();
}

void OfficeReadingWindows::orderOutOverlay()
{
    m_overlay->orderOut();
}

bool OfficeReadingWindows::barIsKeyWindow() const
{
    return m_bar->isKeyWindow();
}

bool OfficeReadingWindows::barContains(const QPointF& point) const
{
    return m_bar->contains(point);
}

void OfficeReadingWindows::showOverlay(const QRectF& viewport, const QList<OfficeReadBlock>& blocks,
                                       OfficePageLayout layout, bool redraw)
{
    const VeltoFocusablePanel* bar = m_bar->panel();
    // The bar may have no panel yet, or a hidden one; the overlay then gets an empty rectangle
    // instead of a stale position.
    m_overlay->show(viewport, blocks, layout, redraw, bar && bar->isVisible() ? bar->geometry() : QRect());
}

void OfficeReadingWindows::updateTip(const QPointF& point)
{
    m_tip->update(m_controller, m_bar.get(), point);
}
