/*
 * Lays a small painted symbol beside a text view and paints a tinted, edged background behind
 * both. The tone picks the colour through toneColor and, when no icon was given, the symbol
 * through defaultSymbol. The symbol widget keeps no copy of either; it asks the banner, its
 * parent, for them at each paint.
 */
#include "UI/DesignSystem/VeltoInlineBanner.h"

#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTypography.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr double symbolPointSize = 13.5;
constexpr double symbolTopInset = 1.5;

// The symbol, a glyph of the system font at 13.5 points (semibold), 1.5 below the top.
class BannerSymbol final : public QWidget {
public:
    explicit BannerSymbol(const VeltoInlineBanner* banner)
        : m_banner(banner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // Rounded up to whole pixels: 13.5 wide becomes 14, and 13.5 plus the inset of 1.5 becomes
        // 15.
        return QSize(int(std::ceil(symbolPointSize)), int(std::ceil(symbolPointSize + symbolTopInset)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPointF centre(width() / 2.0, symbolTopInset + symbolPointSize / 2);
        VeltoSymbols::paintAt(p, m_banner->symbol(), centre, symbolPointSize,
                              VeltoInlineBanner::toneColor(m_banner->tone()).resolve(this), QFont::DemiBold);
    }

private:
    const VeltoInlineBanner* m_banner;
};

} // namespace

QString VeltoInlineBanner::defaultSymbol(Tone tone)
{
    switch (tone) {
    case Tone::Info:
        return QStringLiteral("info.circle.fill");
    case Tone::Warning:
        return QStringLiteral("exclamationmark.triangle.fill");
    case Tone::Success:
        return QStringLiteral("checkmark.circle.fill");
    case Tone::Danger:
        return QStringLiteral("exclamationmark.octagon.fill");
    }
    // Reached only for a value outside the enumerators. The switch has no default, so compilers
    // can warn when a new tone is left out.
    return QStringLiteral("info.circle.fill");
}

const VeltoTheme::DynamicColor& VeltoInlineBanner::toneColor(Tone tone)
{
    switch (tone) {
    case Tone::Info:
        return VeltoTheme::accent();
    case Tone::Warning:
        return VeltoTheme::warning();
    case Tone::Success:
        return VeltoTheme::success();
    case Tone::Danger:
        return VeltoTheme::danger();
    }
    return VeltoTheme::accent();
}

// The symbol is built while the banner is still under construction and before m_message exists, so
// its constructor may store the pointer but must not read the message through it.
VeltoInlineBanner::VeltoInlineBanner(Tone tone, const QString& message, std::optional<QString> icon, QWidget* parent)
    : QWidget(parent)
    , m_tone(tone)
    , m_icon(std::move(icon))
    , m_symbol(new BannerSymbol(this))
    , m_message(new VeltoText(message, VeltoTypography::Role::Caption, VeltoTheme::textPrimary()))
{
    m_message->setLineSpacing(3);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(9);
    // Adding both widgets to the banner's own layout makes them its children, so they are deleted
    // with it. The stretch of 1 gives the message the spare width, while the symbol keeps its
    // fixed size.
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    row->addWidget(m_message, 1, Qt::AlignTop);
    setAccessibleName(message);
}

QString VeltoInlineBanner::message() const
{
    return m_message->text();
}

void VeltoInlineBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const QColor tone = toneColor(m_tone).resolve(this);
    p.fillPath(RoundedShape::continuous(box, 10), VeltoTheme::withOpacity(tone, 0.08));
    RoundedShape::drawInsideStroke(p, box, 10, 1, VeltoTheme::withOpacity(tone, 0.22));
}
#include "moc_VeltoInlineBanner.cpp"
