#pragma once

#include <QString>

// Identifiers the application keeps on every platform: other programs, stored files and the
// keychain find it by these, so they never change with the build.
namespace AppIdentity {
inline const QString bundleIdentifier = QStringLiteral("com.brannic.VeltoraPro");
inline const QString urlScheme = QStringLiteral("veltorapro");
inline const QString applicationName = QStringLiteral("Veltora Pro");
inline const QString executableName = QStringLiteral("veltora-pro");
inline const QString organizationName = QStringLiteral("Brannic");
inline const QString organizationDomain = QStringLiteral("brannic.com");
// The companion browser extension's origin: browsers start the native-messaging host with it as
// argument 1, and the host manifest allows exactly this origin.
inline const QString browserExtensionOrigin = QStringLiteral("chrome-extension://lphkfojdhnpekjlhlnfjmmhkehpncgko/");
} // namespace AppIdentity
