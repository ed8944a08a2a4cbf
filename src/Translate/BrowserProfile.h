#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// One browser the page features know how to script.
struct BrowserProfile {
    enum class Dialect { chromium, safari };

    QString bundleID;
    QString appleScriptName; // the name a script addresses it by
    QString displayName;     // the short name shown in messages
    Dialect dialect = Dialect::chromium;

    bool operator==(const BrowserProfile&) const = default;

    // The known browsers, in the order they are searched. Firefox is listed but never scripted;
    // callers decide when to skip it.
    static const QList<BrowserProfile>& all();
    // The first row whose bundle identifier equals the argument exactly.
    static std::optional<BrowserProfile> profile(const std::optional<QString>& bundleID);

    static inline const QString firefoxBundleID = QStringLiteral("org.mozilla.firefox");
};

inline size_t qHash(const BrowserProfile& p, size_t seed = 0)
{
    return qHashMulti(seed, p.bundleID, p.appleScriptName, p.displayName, int(p.dialect));
}
