#pragma once

#include <QFont>
#include <QString>

// The type scale of every view: ten roles whose sizes are a little larger when the interface
// language is Chinese, Japanese or Korean. Sizes are in points, and one point is one
// device-independent pixel, so a role's font has exactly that pixel size at any DPI setting.
//
// Nothing is cached: each read looks at the interface language again, so a view picks up a
// language switch the next time it draws.
namespace VeltoTypography {

enum class Role { PageTitle, CardTitle, SectionTitle, Body, BodyMedium, Control, Caption, Micro, Mono, MonoCaption };

// True for the languages that take the larger sizes: codes beginning with "zh-", and "ja", "ko".
bool usesLargerSizes(const QString& languageCode);

double pointSize(Role role, const QString& languageCode);
QFont::Weight weight(Role role);
bool isMonospaced(Role role);

// The role's font for an interface language, and for the one in force.
QFont font(Role role, const QString& languageCode);
QFont font(Role role);

// The system font (or the system's fixed-width font) at a size given in points, a weight.
QFont systemFont(double points, QFont::Weight weight, bool monospaced = false);
// The pixel size a font set by systemFont() draws at on an ordinary screen.
double pixelSizeOf(const QFont& font);

inline QFont pageTitle() { return font(Role::PageTitle); }
inline QFont cardTitle() { return font(Role::CardTitle); }
inline QFont sectionTitle() { return font(Role::SectionTitle); }
inline QFont body() { return font(Role::Body); }
inline QFont bodyMedium() { return font(Role::BodyMedium); }
inline QFont control() { return font(Role::Control); }
inline QFont caption() { return font(Role::Caption); }
inline QFont micro() { return font(Role::Micro); }
inline QFont mono() { return font(Role::Mono); }
inline QFont monoCaption() { return font(Role::MonoCaption); }

} // namespace VeltoTypography
