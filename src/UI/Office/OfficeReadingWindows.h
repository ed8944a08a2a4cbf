#pragma once

#include "UI/Office/OfficeReadingController.h"

#include <memory>

class OfficeHoverTip;
class OfficePageOverlay;
class OfficeReadingBar;

// The windows of Office reading behind the controller's presenter seam: the reading bar, the
// hover tip and the page overlay, each made the first time it is needed and then only moved,
// refilled and hidden. Main thread only.
class OfficeReadingWindows final : public OfficeReadingPanels {
public:
    explicit OfficeReadingWindows(OfficeReadingController& controller);
    ~OfficeReadingWindows() override;

    // Gives the shared controller its windows.
    static void install();

    void showBar(const QRectF& windowFrame, bool pinned) override;
    void orderOutBar() override;
    void orderOutTip() override;
    void orderOutOverlay() override;
    bool barIsKeyWindow() const override;
    bool barContains(const QPointF& point) const override;
    void showOverlay(const QRectF& viewport, const QList<OfficeReadBlock>& blocks, OfficePageLayout layout,
                     bool redraw) override;
    void updateTip(const QPointF& point) override;

    OfficeReadingBar& bar() const { return *m_bar; }
    OfficeHoverTip& tip() const { return *m_tip; }
    OfficePageOverlay& overlay() const { return *m_overlay; }

private:
    OfficeReadingController& m_controller;
    std::unique_ptr<OfficeReadingBar> m_bar;
    std::unique_ptr<OfficeHoverTip> m_tip;
    std::unique_ptr<OfficePageOverlay> m_overlay;
};
