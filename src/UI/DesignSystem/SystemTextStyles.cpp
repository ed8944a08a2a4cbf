/*
 * Each style is a fixed size and weight passed to VeltoTypography::systemFont, returned as a fresh
 * font.
 */
#include "UI/DesignSystem/SystemTextStyles.h"

#include "UI/DesignSystem/VeltoTypography.h"

namespace SystemTextStyles {

QFont headline()
{
    return VeltoTypography::systemFont(13, QFont::Bold);
}

QFont body()
{
    return VeltoTypography::systemFont(13, QFont::Normal);
}

QFont callout()
{
    return VeltoTypography::systemFont(12, QFont::Normal);
}

QFont caption()
{
    return VeltoTypography::systemFont(10, QFont::Normal);
}

QFont caption2()
{
    return VeltoTypography::systemFont(10, QFont::Normal);
}

QFont weighted(QFont font, QFont::Weight weight)
{
    // The font came in by value, so the caller's own stays unchanged.
    font.setWeight(weight);
    return font;
}

} // namespace SystemTextStyles
