#pragma once

#include <QSet>
#include <QString>

// This application and its sibling editions: none of them is ever the user's target.
namespace ProductIdentity {
inline const QSet<QString> familyBundleIDs{QStringLiteral("com.brannic.VeltoraPro"), QStringLiteral("com.brannic.Veltora"),
                                           QStringLiteral("com.brannic.Quillet")};
} // namespace ProductIdentity
