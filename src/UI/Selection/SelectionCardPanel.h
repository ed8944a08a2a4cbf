#pragma once

#include "Platform/Screens.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardView.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <memory>


// The one floating panel that shows the active result card beside the pointer. It is made with
// the first card and then only shown and hidden; each card gets a view of its own inside it. It
// floats above other windows on every desktop and appears without taking the focus, so the
// application the user selected in stays active; clicking into the card (its text editor) gives
// it the keyboard. Main thread only.
class SelectionCardPanel final : public SelectionCardPresenter {
public:
    static constexpr QSizeF creationSize{360, 220};
    static constexpr QSizeF minimumSize{400, 260};
    static constexpr QSizeF hoverSize{400, 340};
    static constexpr QSizeF conversationSize{SelectionCardController::conversationMinimumWidth,
                                             SelectionCardController::conversationHeight};
    static constexpr QSizeF defaultSize{460, 480};
    // Used when no screen is attached.
    static constexpr QRectF fallbackVisibleFrame{0, 0, 1440, 900};

    explicit SelectionCardPanel(SelectionCardController& controller);
    ~SelectionCardPanel() override;

    // SelectionCardPresenter
    void orderOut() override;
    void show(std::shared_ptr<SelectionCardModel> model, bool isHover) override;
    void orderFront() override;
    bool isVisible() const override;
    QRectF frame() const override;
    void setFrame(const QRectF& frame) override;
    std::optional<QRectF> visibleScreenFrame() const override;

    // The panel, made on first use and kept for the life of this object.
    VeltoFocusablePanel* ensurePanel();
    VeltoFocusablePanel* panel() const { return m_panel.data(); }
    // The view of the card shown now.
    SelectionCardView* view() const { return m_view.data(); }

    // Sizes and places the panel beside the pointer (y-up space of Platform::Screens).
    void positionNearCursor(VeltoFocusablePanel* panel, bool isHover);

    // The card's size before the screen caps it: the hover size wins over the conversation size.
    static QSizeF preferredSize(bool isHover, bool conversationReady);
    // The visible frame of the first screen whose frame holds `pointer`, else of the first
    // screen, else the fallback frame.
    static QRectF visibleFrameFor(const QPointF& pointer, const QList<Platform::Screens::Screen>& screens);
    // The card's frame: its top-left corner just below and right of the pointer, capped at and
    // kept inside the visible frame, whose far edges win.
    static QRectF frameNearPointer(const QPointF& pointer, const QList<Platform::Screens::Screen>& screens,
                                   bool isHover, bool conversationReady);

private:
    SelectionCardController& m_controller;
    QPointer<VeltoFocusablePanel> m_panel;
    QPointer<SelectionCardView> m_view;
};
