#include "UI/DesignSystem/VeltoTypography.h"

#include "Util/Localization.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace VeltoTypography {

namespace {

struct Spec {
    double larger; // Chinese, Japanese, Korean
    double other;
    QFont::Weight weight;
    bool monospaced;
};

const Spec& specOf(Role role)
{
    static const Spec table[] = {
        {20, 18.5, QFont::DemiBold, false}, // PageTitle
        {15, 14, QFont::DemiBold, false},   // CardTitle
        {12.5, 11.5, QFont::DemiBold, false}, // SectionTitle
        {13.5, 13, QFont::Normal, false},   // Body
        {13.5, 13, QFont::Medium, false},   // BodyMedium
        {13, 12.5, QFont::Medium, false},   // Control
        {12, 11.5, QFont::Normal, false},   // Caption
        {11, 10.5, QFont::Medium, false},   // Micro
        {12.5, 12, QFont::Normal, true},    // Mono
        {11, 10.5, QFont::Medium, true},    // MonoCaption
    };
    return table[int(role)];
}

// Qt sizes fonts in typographic points at the device's logical DPI; a design point is one
// device-independent pixel, so the point size is scaled by 72/DPI (fractional sizes such as
// 18.5 rule out whole pixel sizes).
double logicalDpi()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen())
            return screen->logicalDotsPerInchY();
    }
    return 96.0;
}

} // namespace

bool usesLargerSizes(const QString& code)
{
    return code.startsWith(QLatin1String("zh-")) || code == QLatin1String("ja") || code == QLatin1String("ko");
}

double pointSize(Role role, const QString& languageCode)
{
    const Spec& spec = specOf(role);
    return usesLargerSizes(languageCode) ? spec.larger : spec.other;
}

QFont::Weight weight(Role role)
{
    return specOf(role).weight;
}

bool isMonospaced(Role role)
{
    return specOf(role).monospaced;
}

QFont systemFont(double points, QFont::Weight weight, bool monospaced)
{
    QFont font = QFontDatabase::systemFont(monospaced ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
    if (monospaced) {
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    font.setPointSizeF(points * 72.0 / logicalDpi());
    font.setWeight(weight);
    return font;
}

double pixelSizeOf(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * logicalDpi() / 72.0;
}

QFont font(Role role, const QString& languageCode)
{
    return systemFont(pointSize(role, languageCode), weight(role), isMonospaced(role));
}

QFont font(Role role)
{
    return font(role, Localization::currentLanguage());
}

} // namespace VeltoTypography
