/*
 * Shows the permission card in a floating panel near the desktop's settings window and then opens
 * the matching settings pane. show() looks for the settings window, picks a screen, builds the
 * card, places the panel and asks for the pane; once that call reports back, replaceAfterOpening
 * places the panel again, because the settings window may have appeared or moved meanwhile. The
 * panel is reused between calls, while each call gets a new card. Positions are computed with y
 * growing upwards, and placePanel and panelFrame translate to and from Qt's window coordinates.
 */
#include "UI/Settings/PermissionDropGuide.h"

#include "Platform/FloatingWindowHints.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/Settings/PermissionDropCard.h"

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QList<Platform::Screens::Screen> allScreens()
{
    // A missing service gives an empty list, so callers have one case to test for.
    auto* screens = Platform::Services::get<Platform::Screens>();
    return screens ? screens->screens() : QList<Platform::Screens::Screen>{};
}

// The screen of the application's active window, found by its centre.
std::optional<Platform::Screens::Screen> keyWindowScreen()
{
    const QWidget* active = QApplication::activeWindow();
    if (!active)
        return std::nullopt;
    return PermissionDropGuide::screen(PermissionDropGuide::panelFrame(active));
}

} // namespace

PermissionDropGuide& PermissionDropGuide::shared()
{
    // Created on first use and never deleted, so no destructor runs during static teardown, when
    // the application object may already be gone.
    static auto* guide = new PermissionDropGuide;
    return *guide;
}

PermissionDropGuide::~PermissionDropGuide() = default;

VeltoFocusablePanel* PermissionDropGuide::panel() const
{
    return m_panel;
}

PermissionDropCard* PermissionDropGuide::card() const
{
    return m_card;
}

void PermissionDropGuide::install()
{
    // Both entries call shared() when they run, so registering them does not create the guide yet.
    Permissions::setPermissionGuide({
        [](Permissions::SettingsPane pane, const QUrl& appURL) { shared().show(pane, appURL); },
        [] { shared().hide(); },
    });
}

std::optional<QRectF> PermissionDropGuide::settingsWindowFrame()
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace)
        return std::nullopt;
    const QList<Platform::RunningApplication> running = workspace->runningApplications(settingsBundleIdentifier);
    if (running.isEmpty())
        return std::nullopt;
    const qint64 process = running.first().processIdentifier;
    const QList<Platform::Screens::Screen> screens = allScreens();
    if (screens.isEmpty())
        return std::nullopt;
    // In a y-up rectangle bottom() is the largest y, so this is the upper edge of the first
    // screen, the line about which window bounds are flipped.
    const double firstMaxY = screens.first().frame.bottom();
    for (const Platform::Workspace::WindowInfo& window : workspace->onScreenWindows()) {
        if (window.processIdentifier != process || window.layer != 0)
            continue;
        // Smaller windows of the settings process are passed over; the first one large enough, in
        // the order the workspace lists them, is taken.
        if (window.bounds.width() < minimumSettingsWidth || window.bounds.height() < minimumSettingsHeight)
            continue;
        return ScreenGeometry::flipped(window.bounds, firstMaxY);
    }
    return std::nullopt;
}

std::optional<Platform::Screens::Screen> PermissionDropGuide::screen(const QRectF& rect)
{
    const QPointF centre = rect.center();
    for (const Platform::Screens::Screen& screen : allScreens()) {
        // Half-open like the original frames: a centre on the far edge belongs to the next screen.
        const QRectF& f = screen.frame;
        // With screens spanning 0 to 1920 and 1920 to 3840, a centre at x = 1920 matches just the
        // second. A centre outside every frame matches none.
        if (centre.x() >= f.left() && centre.x() < f.right() && centre.y() >= f.top() && centre.y() < f.bottom())
            return screen;
    }
    return std::nullopt;
}

QPointF PermissionDropGuide::origin(const QSizeF& size, const std::optional<QRectF>& near, const QRectF& visible)
{
    const double left = visible.left() + margin;
    const double bottom = visible.top() + margin; // y-up: the rectangle's top() is its minimum y
    // When the card is wider than the space between the margins, this collapses to the left limit,
    // so the card's left edge stays visible.
    const double right = std::max(left, visible.right() - size.width() - margin);
    if (!near)
        return {right, bottom};
    // Aims for the place to the left of and below the settings window, then clamps it. With a
    // margin of 10, a card 400 wide and a window starting at x = 800, x is 390; a window starting
    // at 300 would give -110, which becomes the left limit.
    return {std::min(std::max(left, near->left() - size.width() - margin), right),
            std::max(bottom, near->top() - size.height() - margin)};
}

void PermissionDropGuide::placePanel(QWidget* panel, const QPointF& yUpOrigin)
{
    // A y-up origin is the lower left corner, while move() wants the upper left, so the conversion
    // needs the height. The panel must therefore have its final size before this is called.
    const QRectF frame = ScreenGeometry::fromYUp(QRectF(yUpOrigin, QSizeF(panel->size())),
                                                 ScreenGeometry::primaryGeometry());
    panel->move(frame.topLeft().toPoint());
}

QRectF PermissionDropGuide::panelFrame(const QWidget* panel)
{
    return ScreenGeometry::toYUp(QRectF(panel->frameGeometry()), ScreenGeometry::primaryGeometry());
}

void PermissionDropGuide::ensurePanel()
{
    if (m_panel)
        return;
    // Floating, and never taking the focus: a click on the card leaves the settings application
    // (or whatever the user works in) active.
    m_panel = new VeltoFocusablePanel(Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    m_panel->setObjectName(QStringLiteral("permissionDropGuidePanel"));
    m_panel->setAttribute(Qt::WA_ShowWithoutActivating);
    m_panel->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PermissionDropGuide::show(Permissions::SettingsPane pane, const QUrl& appURL)
{
    const std::optional<QRectF> settingsFrame = settingsWindowFrame();
    // The screen is chosen in order: the one holding the settings window, the one with the
    // application's active window, then the first one listed. With no screen at all the card is
    // still shown, but not placed.
    std::optional<Platform::Screens::Screen> chosen = settingsFrame ? screen(*settingsFrame) : std::nullopt;
    if (!chosen)
        chosen = keyWindowScreen();
    if (!chosen) {
        const QList<Platform::Screens::Screen> screens = allScreens();
        if (!screens.isEmpty())
            chosen = screens.first();
    }
    const double width = chosen ? std::min(chosen->visibleFrame.width() - 2 * margin, cardWidth) : cardWidth;

    ensurePanel();
    m_panel->setWindowTitle(Permissions::displayName(pane));
    // The old card is hidden at once so it does not show beside the new one, and deleted later,
    // when control is back in the event loop and none of its own handlers is still running.
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
    }
    QPointer<VeltoFocusablePanel> panel = m_panel;
    m_card = new PermissionDropCard(pane, appURL, std::nullopt, [panel] {
        if (panel)
            panel->hide();
    });
    // Measured before the card joins the panel, because the height depends on the width and the
    // same size is then fixed on both.
    const QSize size = m_card->fittingSize(int(width));
    m_card->setFixedSize(size);
    m_panel->layout()->addWidget(m_card);
    m_panel->setFixedSize(size);
    if (chosen)
        placePanel(m_panel, origin(QSizeF(size), settingsFrame, chosen->visibleFrame));

    // The handle is null until a native window exists. A panel kept from an earlier call may sit
    // on another virtual desktop, so it is brought over before being shown.
    if (m_panel->windowHandle())
        Platform::moveToCurrentDesktop(m_panel->windowHandle());
    m_panel->show();
    m_panel->raise();
    // Read after show(), as the reference for telling later whether the panel has been moved.
    const QPoint shownAt = m_panel->pos();
    QPointer<PermissionDropCard> card = m_card;
    Permissions::openSettings(pane, [this, panel, card, shownAt, size] {
        if (!panel || !card || !panel->isVisible() || m_card != card)
            return; // closed by the user, or a later show replaced the card
        replaceAfterOpening(shownAt, QSizeF(size));
    });
}

void PermissionDropGuide::replaceAfterOpening(QPoint shownAt, QSizeF size)
{
    if (m_panel->pos() != shownAt)
        return; // the user moved it
    const std::optional<QRectF> settingsFrame = settingsWindowFrame();
    if (!settingsFrame)
        return;
    // If the settings window or its screen cannot be found, the panel keeps the place show() gave
    // it.
    const std::optional<Platform::Screens::Screen> where = screen(*settingsFrame);
    if (!where)
        return;
    placePanel(m_panel, origin(size, settingsFrame, where->visibleFrame));
}

void PermissionDropGuide::hide()
{
    // Panel and card are kept for the next show(). A callback still pending from openSettings
    // finds the panel hidden and does nothing.
    if (m_panel)
        m_panel->hide();
}
#include "moc_PermissionDropGuide.cpp"
