/*
 * Measures and paints a wrapped subtitle beside a small accent bar. layoutText() breaks the lines
 * for both heightForWidth() and paintEvent(), which pass it the same column, the width less bar
 * and gap, so the height reported to the parent layout matches what is drawn. Language and font
 * are read again on each pass, and no layout is kept between calls.
 */
#include "UI/DesignSystem/WorkspaceHeading.h"

#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/Localization.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr double barWidth = 3;
constexpr double barHeight = 16;
constexpr double barTopInset = 1;
constexpr double spacing = 9;

} // namespace

WorkspaceHeading::WorkspaceHeading(const QString& eyebrow, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_eyebrow(eyebrow)
    , m_title(title)
    , m_subtitle(subtitle)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

double WorkspaceHeading::lineSpacing(const QString& languageCode)
{
    return VeltoTypography::usesLargerSizes(languageCode) ? 3 : 2;
}

double WorkspaceHeading::layoutText(double width, QTextLayout& layout) const
{
    const QString language = Localization::currentLanguage();
    layout.setText(m_subtitle);
    layout.setFont(VeltoTypography::font(VeltoTypography::Role::Body, language));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double extra = lineSpacing(language);
    double y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A widget narrower than bar and gap gives a negative column, for example 10 - 3 - 9 = -2,
        // so the line width is held at 1 or more.
        line.setLineWidth(std::max(width, 1.0));
        // createLine() has already counted the new line, so the gap goes in before the second and
        // later lines and not above the first.
        if (layout.lineCount() > 1)
            y += extra;
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

int WorkspaceHeading::heightForWidth(int width) const
{
    QTextLayout layout;
    const double text = layoutText(width - barWidth - spacing, layout);
    // However short the subtitle, the height leaves room for the bar: 1 + 16 = 17.
    return int(std::ceil(std::max(text, barTopInset + barHeight)));
}

QSize WorkspaceHeading::sizeHint() const
{
    const int width = 480;
    return QSize(width, heightForWidth(width));
}

QSize WorkspaceHeading::minimumSizeHint() const
{
    return QSize(int(barWidth + spacing + 40), heightForWidth(int(barWidth + spacing + 40)));
}

void WorkspaceHeading::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, barTopInset, barWidth, barHeight);
    p.fillPath(RoundedShape::continuous(bar, barWidth / 2), VeltoTheme::gradient().resolve(bar, this));

    QTextLayout layout;
    layoutText(width() - barWidth - spacing, layout);
    p.setPen(VeltoTheme::textSecondary().resolve(this));
    layout.draw(&p, QPointF(barWidth + spacing, 0));
}
#include "moc_WorkspaceHeading.cpp"
