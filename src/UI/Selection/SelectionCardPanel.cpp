/*
 * Keeps a single top-level window and swaps a fresh view into it for each card. show() builds the
 * view, sizes the window and places it, but visibility comes from orderFront(), so a caller needs
 * both, in that order. Placement is worked out in y-up screen space by static functions that touch
 * no widget, and converted to Qt's y-down space when the window's geometry is set. While no panel
 * exists, hiding, raising and moving do nothing, and the queries return false or empty values.
 */
#include "UI/Selection/SelectionCardPanel.h"

#include "Platform/FloatingWindowHints.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/Selection/SelectionCardView.h"
#include "Util/Localization.h"

#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// QRectF::contains also accepts the far edges, and the first match wins in visibleFrameFor. With
// screens spanning x 0 to 1440 and 1440 to 2880, x = 1440 must pick the second.
bool holds(const QRectF& frame, const QPointF& point)
{
    // The far edges belong to the neighbouring screen.
    return point.x() >= frame.x() && point.x() < frame.x() + frame.width() && point.y() >= frame.y()
        && point.y() < frame.y() + frame.height();
}

} // namespace

SelectionCardPanel::SelectionCardPanel(SelectionCardController& controller)
    : m_controller(controller)
{
}

SelectionCardPanel::~SelectionCardPanel()
{
    // The panel has no parent, so it is deleted here and takes the current view with it. If Qt has
    // already destroyed it, the QPointer is null and the delete does nothing.
    delete m_panel.data();
}

VeltoFocusablePanel* SelectionCardPanel::ensurePanel()
{
    if (m_panel)
        return m_panel;
    auto* panel = new VeltoFocusablePanel(Qt::WindowStaysOnTopHint);
    panel->setObjectName(QStringLiteral("selectionCardPanel"));
    // Shown beside the application the user selected in, which must stay the active one.
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setWindowTitle(L("Veltora Pro word translation"));
    panel->resize(creationSize.toSize());
    // The creation size of 360 by 220 is below this minimum, so Qt enlarges the window to 400 by
    // 260 here, until positionNearCursor sets the real size.
    panel->setMinimumSize(minimumSize.toSize());
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The card decides nothing about the panel's size: only placement and the user do.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_panel = panel;
    return panel;
}

void SelectionCardPanel::orderOut()
{
    if (m_panel)
        m_panel->hide();
}

void SelectionCardPanel::show(std::shared_ptr<SelectionCardModel> model, bool isHover)
{
    VeltoFocusablePanel* panel = ensurePanel();
    // A new model always gets a new view, so nothing of the previous card's view state (an
    // expanded source, say) carries over.
    if (SelectionCardView* old = m_view) {
        // Possibly the sender of what led here: taken out now, deleted once its event is over.
        old->hide();
        // Losing its parent also takes the old view out of the panel's layout, so the new view has
        // the whole panel to itself.
        old->setParent(nullptr);
        old->deleteLater();
    }
    auto* view = new SelectionCardView(std::move(model), m_controller, panel);
    panel->layout()->addWidget(view);
    m_view = view;
    // The size depends on the controller's active model, not on the model passed in, so the
    // controller must have made the new card active before this call.
    positionNearCursor(panel, isHover);
}

void SelectionCardPanel::orderFront()
{
    if (!m_panel)
        return;
    // A widget that was never shown has no QWindow yet. Asking for the id creates it, so the
    // handle below is not null and the desktop hint is set before the window first appears.
    m_panel->winId();
    Platform::keepOnEveryDesktop(m_panel->windowHandle());
    m_panel->show();
    m_panel->raise();
}

bool SelectionCardPanel::isVisible() const
{
    return m_panel && m_panel->isVisible();
}

QRectF SelectionCardPanel::frame() const
{
    if (!m_panel)
        return {};
    return ScreenGeometry::toYUp(QRectF(m_panel->geometry()), ScreenGeometry::primaryGeometry());
}

void SelectionCardPanel::setFrame(const QRectF& frame)
{
    if (!m_panel)
        return;
    // Rounds to whole pixels, so frame() may return slightly different values from those passed
    // in.
    m_panel->setGeometry(ScreenGeometry::fromYUp(frame, ScreenGeometry::primaryGeometry()).toRect());
    m_panel->update();
}

std::optional<QRectF> SelectionCardPanel::visibleScreenFrame() const
{
    if (!m_panel)
        return std::nullopt;
    auto* screens = Platform::Services::get<Platform::Screens>();
    const QList<Platform::Screens::Screen> list = screens ? screens->screens() : QList<Platform::Screens::Screen>();
    // visibleFrameFor would answer an empty list with its fallback rectangle. Callers of this
    // method get nothing instead, and can tell that no screen is known.
    if (list.isEmpty())
        return std::nullopt;
    // The screen that holds the panel's centre is the panel's.
    return visibleFrameFor(frame().center(), list);
}

// Runs for every new card, so a size the user gave the previous one is replaced. Without a screen
// service the pointer counts as (0, 0) on the fallback frame, which puts a default card at (12,
// 0).
void SelectionCardPanel::positionNearCursor(VeltoFocusablePanel* panel, bool isHover)
{
    auto* screens = Platform::Services::get<Platform::Screens>();
    const QPointF pointer = screens ? screens->pointerLocation() : QPointF();
    const QList<Platform::Screens::Screen> list = screens ? screens->screens() : QList<Platform::Screens::Screen>();
    const std::shared_ptr<SelectionCardModel> active = m_controller.activeModel();
    const QRectF place = frameNearPointer(pointer, list, isHover, active && active->conversationReady());
    const QRectF onScreen = ScreenGeometry::fromYUp(place, ScreenGeometry::primaryGeometry());
    panel->setGeometry(onScreen.toRect());
    panel->update();
}

QSizeF SelectionCardPanel::preferredSize(bool isHover, bool conversationReady)
{
    if (isHover)
        return hoverSize;
    return conversationReady ? conversationSize : defaultSize;
}

QRectF SelectionCardPanel::visibleFrameFor(const QPointF& pointer, const QList<Platform::Screens::Screen>& screens)
{
    for (const Platform::Screens::Screen& screen : screens) {
        // The full frame is tested but the visible one returned, so a pointer over an area that
        // windows should not cover still finds its screen.
        if (holds(screen.frame, pointer))
            return screen.visibleFrame;
    }
    return screens.isEmpty() ? fallbackVisibleFrame : screens.first().visibleFrame;
}

QRectF SelectionCardPanel::frameNearPointer(const QPointF& pointer, const QList<Platform::Screens::Screen>& screens,
                                            bool isHover, bool conversationReady)
{
    const QRectF visible = visibleFrameFor(pointer, screens);
    const QSizeF preferred = preferredSize(isHover, conversationReady);
    // Capping the size first keeps the far limit from falling before the near one in the clamps
    // below.
    const double width = std::min(preferred.width(), visible.width());
    const double height = std::min(preferred.height(), visible.height());
    const double wantedX = pointer.x() + 12;
    // In y-up space y is the bottom edge, hence the height is subtracted. For a 460 by 480 card, a
    // pointer at (1300, 700) and a visible frame of 1440 by 900 at the origin, y is 212 and the
    // top edge 692, 8 below the pointer. The wanted x of 1312 is pulled back to 980.
    const double wantedY = pointer.y() - height - 8;
    const double x = std::min(visible.x() + visible.width() - width, std::max(visible.x(), wantedX));
    const double y = std::min(visible.y() + visible.height() - height, std::max(visible.y(), wantedY));
    return {x, y, width, height};
}
