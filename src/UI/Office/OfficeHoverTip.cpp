/*
 * Shows the translation of the text block under the pointer in a small floating panel. An update
 * checks the reading state, finds the block and the screen at the pointer, then picks the text,
 * sizes the bubble and places the panel; a check that fails hides the panel instead. The panel is
 * built for the first tip and reused, while the bubble is replaced when its text changes. The text
 * last shown is kept in the controller.
 */
#include "UI/Office/OfficeHoverTip.h"

#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Office/OfficeClickThroughWindow.h"
#include "UI/Office/OfficeReadingBar.h"
#include "UI/Office/OfficeTextLayout.h"
#include "UI/Selection/SelectionCardController.h"
#include "Util/Localization.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double horizontalPadding = 14;
constexpr double verticalPadding = 11;

// Right and bottom edges are excluded, unlike in QRectF::contains, so adjoining screens don't both
// claim a border: with frames 0 to 1920 and 1920 to 3840, x = 1920 belongs to the second.
bool holds(const QRectF& frame, const QPointF& point)
{
    return point.x() >= frame.x() && point.x() < frame.x() + frame.width() && point.y() >= frame.y()
        && point.y() < frame.y() + frame.height();
}

} // namespace

// ---- Bubble ----

namespace {

class BubbleText final : public QWidget {
public:
    BubbleText(const QString& text, QWidget* parent)
        : QWidget(parent)
        , m_text(text)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(VeltoTheme::textPrimary().resolve(this));
        // The horizontal padding must match what size() subtracts before measuring, or lines would
        // wrap differently from the height computed for them.
        const QRectF box = QRectF(rect()).adjusted(horizontalPadding, verticalPadding, -horizontalPadding,
                                                  -verticalPadding);
        OfficeTextLayout::draw(painter, m_text, OfficeHoverBubble::textFont(), box, OfficeHoverBubble::lineSpacing);
    }

private:
    QString m_text;
};

} // namespace

OfficeHoverBubble::OfficeHoverBubble(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setObjectName(QStringLiteral("officeHoverBubble"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BubbleText(text, this));
}

QFont OfficeHoverBubble::textFont()
{
    return VeltoTypography::systemFont(13, QFont::Normal);
}

QSizeF OfficeHoverBubble::size(const QString& text, const QSizeF& visible)
{
    // A visible width of 1920 gives 380, one of 300 gives 276.
    const double width = std::clamp(visible.width() - 24, 180.0, 380.0);
    const double measured = OfficeTextLayout::height(text, textFont(), width - 2 * horizontalPadding, lineSpacing);
    // The 24 covers both vertical paddings of 11 plus 2 spare. Text measured at 100.3 gives 125; a
    // visible height of 400 caps the bubble at 368.
    const double height = std::min(std::max(visible.height() - 32, 45.0),
                                   std::max(std::ceil(measured + 24), 45.0));
    return {width, height};
}

// ---- Tip ----

OfficeHoverTip::~OfficeHoverTip()
{
    // The panel has no parent to free it; deleting null is harmless if no tip was shown.
    delete m_panel.data();
}

QString OfficeHoverTip::preparingText()
{
    return L("This translation is being prepared…");
}

QString OfficeHoverTip::failedText()
{
    return L("This section is not completed yet, please try again in the control bar.");
}

QString OfficeHoverTip::text(const OfficeReadBlock& block, OfficeReadingController::Phase phase)
{
    // A finished translation wins over the phase, so it still shows after a failure.
    if (block.translation)
        return *block.translation;
    return phase == OfficeReadingController::Phase::failed ? failedText() : preparingText();
}

std::optional<QRectF> OfficeHoverTip::usableArea(const QPointF& pointer, const QList<Platform::Screens::Screen>& screens)
{
    for (const Platform::Screens::Screen& screen : screens) {
        // The full frame is tested but the visible part returned, so a pointer over a taskbar
        // still finds its screen.
        if (holds(screen.frame, pointer))
            return screen.visibleFrame;
    }
    return std::nullopt;
}

QRectF OfficeHoverTip::frame(const QPointF& pointer, const QSizeF& size, const QRectF& usable)
{
    // Coordinates are y-up, so this lies below the pointer: at y = 700 with height 125, it spans
    // 557 to 682.
    const QRectF wanted(pointer.x() + 12, pointer.y() - size.height() - 18, size.width(), size.height());
    return SelectionCardController::clamped(wanted, usable.adjusted(6, 6, -6, -6));
}

QWidget* OfficeHoverTip::ensurePanel()
{
    if (m_panel)
        return m_panel;
    QWidget* panel = OfficeClickThroughWindow::make(QStringLiteral("officeHoverTip"));
    panel->setWindowTitle(L("Veltora Pro Hover Translation"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Otherwise the layout would impose its minimum size on the panel, against the geometry
    // update() sets.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_shell = new FloatingPanelShell(10, panel);
    m_shell->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_shell);
    m_panel = panel;
    return panel;
}

void OfficeHoverTip::orderOut()
{
    if (m_panel)
        m_panel->hide();
}

void OfficeHoverTip::update(OfficeReadingController& controller, const OfficeReadingBar* bar, const QPointF& pointer)
{
    using Mode = OfficeReadingController::Mode;
    if (controller.mode() != Mode::hover || controller.dirty() || controller.selectionActive()
        || (bar && bar->contains(pointer))) {
        orderOut();
        return;
    }
    auto* service = Platform::Services::get<Platform::Screens>();
    const QList<Platform::Screens::Screen> screens = service ? service->screens() : QList<Platform::Screens::Screen>();
    // In y-up coordinates bottom() is the screen's upper edge. With a first screen from 0 to 1080,
    // pointer y 700 becomes 380, measured down from the top.
    const double top = screens.isEmpty() ? 0 : screens.first().frame.bottom();
    const std::optional<OfficeReadBlock> block = controller.page().hit(QPointF(pointer.x(), top - pointer.y()));
    if (!block) {
        orderOut();
        return;
    }
    // A pointer that no screen holds (the far edge of the last one) has nowhere to show a tip.
    const std::optional<QRectF> usable = usableArea(pointer, screens);
    if (!usable) {
        orderOut();
        return;
    }
    const QString text = OfficeHoverTip::text(*block, controller.phase());
    ensurePanel();
    // The bubble is checked too, since the controller may already hold this text while the tip has
    // none.
    if (text != controller.tipText() || !m_bubble) {
        controller.setTipText(text);
        auto* bubble = new OfficeHoverBubble(text);
        m_shell->setContent(bubble);
        m_bubble = bubble;
    }
    const QRectF place = frame(pointer, OfficeHoverBubble::size(text, usable->size()), *usable);
    const QRect onScreen = ScreenGeometry::fromYUp(place, ScreenGeometry::primaryGeometry()).toRect();
    // Placed before showing, so a hidden panel doesn't appear at its old position first.
    if (m_panel->geometry() != onScreen)
        m_panel->setGeometry(onScreen);
    if (!m_panel->isVisible()) {
        m_panel->show();
        m_panel->raise();
    }
}
#include "moc_OfficeHoverTip.cpp"
