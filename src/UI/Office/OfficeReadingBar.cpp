/*
 * Builds, sizes and places the floating panel that carries the reading toolbar and a selection's
 * result. show() is the way in: it creates the panel once, asks placement() for a target frame and
 * hands it to setFrame(), which writes the window's geometry. placement() takes the document
 * window in top-left space but answers in y-up space, where a QRectF's bottom() is the upper edge
 * on screen. The height comes from panelHeight(), which measures the result's text, and a pinned
 * bar keeps its upper edge while that height changes.
 */
#include "UI/Office/OfficeReadingBar.h"

#include "Platform/FloatingWindowHints.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Office/OfficeReadingToolbar.h"
#include "UI/Office/OfficeTextLayout.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "Util/Localization.h"

#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// One shared slot for the measuring function. It is returned by reference so that the test setter
// replaces the same object measureResultText() reads; while it is empty, the real text layout is
// used.
OfficeReadingBar::TextMeasure& textMeasure()
{
    static OfficeReadingBar::TextMeasure measure;
    return measure;
}

// The far edges belong to the neighbouring screen.
bool holds(const QRectF& frame, const QPointF& point)
{
    // With screens spanning x 0 to 1920 and 1920 to 3840, a point at x = 1920 is held by the
    // second alone; QRectF::contains() would accept it in both.
    return point.x() >= frame.x() && point.x() < frame.x() + frame.width() && point.y() >= frame.y()
        && point.y() < frame.y() + frame.height();
}

QList<Platform::Screens::Screen> currentScreens()
{
    auto* screens = Platform::Services::get<Platform::Screens>();
    return screens ? screens->screens() : QList<Platform::Screens::Screen>();
}

} // namespace

double OfficeReadingBar::measureResultText(const QString& text, double width)
{
    if (const TextMeasure& measure = textMeasure())
        return measure(text, width);
    return OfficeTextLayout::height(text, VeltoTypography::systemFont(14, QFont::Normal), width, 4);
}

void OfficeReadingBar::setTextMeasureForTesting(TextMeasure measure)
{
    textMeasure() = std::move(measure);
}

OfficeReadingBar::OfficeReadingBar(OfficeReadingController& controller)
    : m_controller(controller)
{
}

OfficeReadingBar::~OfficeReadingBar()
{
    // The panel has no parent widget, so it is deleted here; the shell and the toolbar are its
    // descendants and go with it.
    delete m_panel.data();
}

VeltoFocusablePanel* OfficeReadingBar::ensurePanel()
{
    if (m_panel)
        return m_panel;
    // Above the page overlay and the document; never activated by showing, only by a click.
    auto* panel = new VeltoFocusablePanel(Qt::WindowStaysOnTopHint);
    panel->setObjectName(QStringLiteral("officeReadingBar"));
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setWindowTitle(L("Veltora Pro document reading"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // By default the layout would impose its own minimum size on the window, which could override
    // the heights placement() works out.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    auto* shell = new FloatingPanelShell(14, panel);
    m_toolbar = new OfficeReadingToolbar(m_controller, m_controller.page(), shell);
    shell->setContent(m_toolbar);
    layout->addWidget(shell);
    m_panel = panel;
    return panel;
}

QRectF OfficeReadingBar::screenFor(const QRectF& rect, const QList<Platform::Screens::Screen>& screens)
{
    if (screens.isEmpty())
        return {};
    // In y-up space bottom() is the first screen's upper edge, and subtracting a top-left y from
    // it flips the point. With that edge at 1080, y = 300 becomes 780.
    const double top = screens.first().frame.bottom();
    const QPointF centre(rect.center().x(), top - rect.center().y());
    for (const Platform::Screens::Screen& screen : screens) {
        if (holds(screen.frame, centre))
            return screen.visibleFrame;
    }
    return screens.first().visibleFrame;
}

double OfficeReadingBar::panelHeight(double width, const SelectionCardModel* result)
{
    const double base = width < narrowWidth ? narrowBaseHeight : wideBaseHeight;
    if (!result)
        return base;
    if (result->conversationReady() || result->operation() == SelectionAction::explain)
        return base + conversationExtra;
    // At width 660 a text measured at 90.2 gives a body of 91 + 80 = 171, so the bar is 120 + 171
    // + 52 = 343 high. The body stops growing at 330, which makes a wide bar 502 at most here.
    const double measured = measureResultText(result->translation(), std::max(width - 36, 240.0));
    const double body = std::max(std::ceil(measured) + 80, result->editingTranslation() ? 220.0 : 100.0);
    return base + std::min(body, 330.0) + resultFooter;
}

QRectF OfficeReadingBar::clamped(const QRectF& rect, const QRectF& bounds)
{
    return SelectionCardController::clamped(rect, bounds);
}

std::optional<QRectF> OfficeReadingBar::placement(const QRectF& windowFrame,
                                                  const QList<Platform::Screens::Screen>& screens, bool pinned,
                                                  const QRectF& current, const SelectionCardModel* result)
{
    const QRectF visible = screenFor(windowFrame, screens);
    // Without a usable screen there is no frame to give, and show() leaves the panel's geometry as
    // it is.
    if (visible.isEmpty())
        return std::nullopt;
    const double width = std::min({windowFrame.width() - windowMargin, visible.width() - screenMarginWidth, maximumWidth});
    const double height = std::min(panelHeight(width, result), visible.height() - screenMarginHeight);
    // The window keeps whole pixels: a width within half a point is the same width.
    if (pinned && !current.isEmpty() && std::abs(current.width() - width) < 0.5) {
        if (std::abs(current.height() - height) <= heightTolerance)
            return std::nullopt;
        // The top edge stays where the user or the last placement left it.
        return clamped(QRectF(current.x(), current.bottom() - height, width, height), visible);
    }
    const double top = screens.isEmpty() ? 0 : screens.first().frame.bottom();
    const double x = windowFrame.center().x() - width / 2;
    // For a window whose top is at 50 on a first screen with its upper edge at 1080, a bar 120
    // high gets y = 1080 - 50 - 145 - 120 = 765. Its upper edge is then at 885, which is 145 below
    // the window's.
    const double y = top - windowFrame.top() - topOffset - height;
    return clamped(QRectF(x, y, width, height), visible);
}

void OfficeReadingBar::show(const QRectF& windowFrame, bool pinned)
{
    VeltoFocusablePanel* panel = ensurePanel();
    const std::shared_ptr<SelectionCardModel> result = m_controller.result();
    const QRectF current = panel->isVisible() || pinned ? frame() : QRectF();
    if (const std::optional<QRectF> place = placement(windowFrame, currentScreens(), pinned, current, result.get()))
        setFrame(*place);
    if (!panel->isVisible()) {
        // winId() forces the native window into being. Until then windowHandle() is null, and the
        // desktop hint would have no window to act on.
        panel->winId();
        Platform::keepOnEveryDesktop(panel->windowHandle());
        panel->show();
        panel->raise();
    }
}

void OfficeReadingBar::setFrame(const QRectF& yUpFrame)
{
    const QRect onScreen = ScreenGeometry::fromYUp(yUpFrame, ScreenGeometry::primaryGeometry()).toRect();
    if (m_panel->geometry() != onScreen)
        m_panel->setGeometry(onScreen);
}

void OfficeReadingBar::orderOut()
{
    if (m_panel)
        m_panel->hide();
}

bool OfficeReadingBar::isKeyWindow() const
{
    return m_panel && m_panel->isVisible() && m_panel->isActiveWindow();
}

bool OfficeReadingBar::contains(const QPointF& yUpPoint) const
{
    return m_panel && m_panel->isVisible() && frame().contains(yUpPoint);
}

QRectF OfficeReadingBar::frame() const
{
    if (!m_panel)
        return {};
    return ScreenGeometry::toYUp(QRectF(m_panel->geometry()), ScreenGeometry::primaryGeometry());
}
