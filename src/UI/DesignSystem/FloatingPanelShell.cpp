#include "UI/DesignSystem/FloatingPanelShell.h"

#include "UI/DesignSystem/PanelOpacity.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Stand-in for the frosted material behind the card surface: there is no blur of what lies
// behind the window, so it is a plain tint of the appearance.
const VeltoTheme::DynamicColor& material()
{
    static const VeltoTheme::DynamicColor color({0.965, 0.965, 0.972, 0.78}, {0.155, 0.16, 0.18, 0.78});
    return color;
}

// What an opaque body is drawn over in place of the desktop.
const VeltoTheme::DynamicColor& opaqueBase()
{
    static const VeltoTheme::DynamicColor color({0.965, 0.965, 0.972, 1}, {0.155, 0.16, 0.18, 1});
    return color;
}

} // namespace

// Draws the glass edge and the inner highlight above the content, and lets every mouse event
// through to what lies beneath.
class FloatingPanelShell::Overlay final : public QWidget {
public:
    explicit Overlay(FloatingPanelShell* shell)
        : QWidget(shell)
        , m_shell(shell)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        const double radius = m_shell->cornerRadius();
        RoundedShape::drawInsideStroke(p, box, radius, 1, VeltoTheme::glassEdge().resolve(box, m_shell));
        RoundedShape::drawInsideStroke(p, highlightRect(box.size()), highlightRadius(radius), 0.5,
                                       VeltoTheme::withOpacity(Qt::white, 0.35));
    }

private:
    FloatingPanelShell* m_shell;
};

FloatingPanelShell::FloatingPanelShell(double cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_layout(new QVBoxLayout(this))
    , m_overlay(new Overlay(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setOpacitySource(PanelOpacitySource::shared());
}

FloatingPanelShell::~FloatingPanelShell() = default;

void FloatingPanelShell::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    if (m_content) {
        m_layout->removeWidget(m_content);
        delete m_content;
    }
    m_content = content;
    if (content)
        m_layout->addWidget(content);
    m_overlay->raise();
    updateShape();
}

void FloatingPanelShell::setOpacitySource(std::shared_ptr<PanelOpacitySource> source)
{
    disconnect(m_sourceConnection);
    m_source = std::move(source);
    if (m_source)
        m_sourceConnection = connect(m_source.get(), &PanelOpacitySource::changed, this, qOverload<>(&QWidget::update));
    update();
}

double FloatingPanelShell::effectiveOpacity() const
{
    return PanelOpacitySource::effectiveOpacity(m_source ? m_source->storedValue() : PanelOpacitySource::defaultValue);
}

double FloatingPanelShell::highlightRadius(double cornerRadius)
{
    return std::max(cornerRadius - 0.5, 0.0);
}

QRectF FloatingPanelShell::highlightRect(const QSizeF& size)
{
    return QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
}

bool FloatingPanelShell::drawsOpaqueBody() const
{
    return !window()->testAttribute(Qt::WA_TranslucentBackground) && coversWindow();
}

void FloatingPanelShell::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setClipRegion(event->region());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const QPainterPath shape = RoundedShape::continuous(box, m_cornerRadius);
    const auto appearance = VeltoTheme::appearanceOf(this);

    if (drawsOpaqueBody()) {
        // The whole rectangle, so the anti-aliased rim blends into the body's own colour and the
        // window shape trims the rest.
        p.fillRect(box, opaqueBase().resolve(appearance));
    }

    // The three layers are one group at the effective opacity: drawn together first, then
    // composited once, so the layers do not show through each other. The group only changes
    // with the size, the scale and the appearance, so small repaints reuse it.
    const double scale = devicePixelRatioF();
    const BodyKey key{size(), scale, appearance.value_or(VeltoTheme::Appearance::Light)};
    if (m_body.isNull() || !(m_bodyKey == key)) {
        m_body = QImage((box.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_body.setDevicePixelRatio(scale);
        m_body.fill(Qt::transparent);
        QPainter layer(&m_body);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.fillPath(shape, material().resolve(appearance));
        layer.fillPath(shape, VeltoTheme::withOpacity(VeltoTheme::cardSurface().resolve(appearance), 0.95));
        layer.fillPath(shape, VeltoTheme::heroWash().resolve(box, appearance));
        m_bodyKey = key;
    }
    p.setOpacity(effectiveOpacity());
    p.drawImage(QPointF(0, 0), m_body);
}

void FloatingPanelShell::resizeEvent(QResizeEvent* event)
{
    m_overlay->setGeometry(rect());
    m_overlay->raise();
    updateShape();
    QWidget::resizeEvent(event);
}

void FloatingPanelShell::showEvent(QShowEvent* event)
{
    updateShape();
    QWidget::showEvent(event);
}

void FloatingPanelShell::moveEvent(QMoveEvent* event)
{
    // A window moving on screen keeps its shape; only a move inside the window changes it.
    if (!isWindow())
        updateShape();
    QWidget::moveEvent(event);
}

void FloatingPanelShell::updateShape()
{
    // Content reaching into the corners is trimmed to the panel's outline.
    if (m_content)
        m_content->setMask(RoundedShape::region(QRectF(-QPointF(m_content->pos()), QSizeF(size())), m_cornerRadius));
    if (!coversWindow())
        return; // embedded in a larger window: the window is not ours to shape
    QWidget* top = window();
    if (!drawsOpaqueBody()) {
        if (!top->mask().isEmpty())
            top->clearMask();
        return;
    }
    const QPoint origin = isWindow() ? QPoint() : mapTo(top, QPoint());
    top->setMask(RoundedShape::region(QRectF(QPointF(origin), QSizeF(size())), m_cornerRadius));
}

bool FloatingPanelShell::coversWindow() const
{
    if (isWindow())
        return true;
    const QWidget* top = window();
    return QRect(mapTo(top, QPoint()), size()).contains(top->rect());
}
#include "moc_FloatingPanelShell.cpp"
