/*
 * Holds a fixed table of browsers and finds a row in it by bundle identifier. The search walks the
 * table from the top and hands back the matching row, or nothing when the identifier is absent or
 * unknown.
 */
#include "Translate/BrowserProfile.h"

const QList<BrowserProfile>& BrowserProfile::all()
{
    using D = Dialect;
    // Built once, on the first call, so the returned reference stays valid afterwards. Firefox
    // carries the chromium dialect too, so the dialect alone does not tell a caller to skip it.
    static const QList<BrowserProfile> rows{
        {QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"), QStringLiteral("Safari"), D::safari},
        {QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome"), QStringLiteral("Chrome"), D::chromium},
        {QStringLiteral("com.google.Chrome.canary"), QStringLiteral("Google Chrome Canary"), QStringLiteral("Chrome Canary"),
         D::chromium},
        {QStringLiteral("com.microsoft.edgemac"), QStringLiteral("Microsoft Edge"), QStringLiteral("Edge"), D::chromium},
        {QStringLiteral("com.brave.Browser"), QStringLiteral("Brave Browser"), QStringLiteral("Brave"), D::chromium},
        {QStringLiteral("company.thebrowser.Browser"), QStringLiteral("Arc"), QStringLiteral("Arc"), D::chromium},
        {QStringLiteral("com.vivaldi.Vivaldi"), QStringLiteral("Vivaldi"), QStringLiteral("Vivaldi"), D::chromium},
        {QStringLiteral("com.operasoftware.Opera"), QStringLiteral("Opera"), QStringLiteral("Opera"), D::chromium},
        {QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), QStringLiteral("Firefox"), D::chromium},
        // The Chromium-family browser Linux distributions ship.
        {QStringLiteral("org.chromium.Chromium"), QStringLiteral("Chromium"), QStringLiteral("Chromium"), D::chromium},
    };
    return rows;
}

std::optional<BrowserProfile> BrowserProfile::profile(const std::optional<QString>& bundleID)
{
    if (!bundleID)
        return std::nullopt;
    // The comparison is case-sensitive: "com.apple.safari" finds no row.
    for (const BrowserProfile& row : all()) {
        if (row.bundleID == *bundleID)
            return row;
    }
    return std::nullopt;
}
