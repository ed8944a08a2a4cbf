#pragma once

#include "Capture/Web/InjectStyle.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// How in-page translation treats one web site: whether its pages are translated as soon as they
// come to the front, in which style, and a glossary that goes before the configured one whenever
// one of its pages is translated. A rule covers its domain and every host under it.
struct SiteRule {
    QString domain; // as stored; compared without regard to case
    // `auto` in the stored form; a keyword here.
    bool auto_ = false;
    InjectStyle mode = InjectStyle::replace;
    QString glossary;

    bool operator==(const SiteRule&) const = default;

    QJsonObject toJson() const;
    // The four keys are required with their types, and "mode" must name a style; null counts as
    // missing.
    static std::optional<SiteRule> fromJson(const QJsonValue& value);
};

inline size_t qHash(const SiteRule& rule, size_t seed = 0)
{
    return qHashMulti(seed, rule.domain, rule.auto_, rule.mode.rawValue(), rule.glossary);
}

// The stored site rules: one list in the standard preferences, read and decoded anew on every
// call (nothing is cached). Writers replace the whole list. Main thread.
class SiteRuleStore {
public:
    // The list is a data value holding compact UTF-8 JSON: an array of rule objects.
    static inline const QString key = QStringLiteral("qx.siteRules");

    // In stored order. Empty when nothing is stored or when any part of the value does not
    // decode: one bad rule spoils the list, without a word (the panes then start from nothing).
    static QList<SiteRule> rules();
    // Replaces the list; false (nothing stored) when the store refuses the value.
    static bool setRules(const QList<SiteRule>& rules);
    // Reads the stored list afresh, lets `edit` change it and stores the result; false (nothing
    // stored) when the store refuses it. Every editor that shows the list makes its changes
    // through here, so a rule another writer stored since it last read the list is never lost.
    static bool modify(const std::function<void(QList<SiteRule>& rules)>& edit);

    // The rule that governs the page at `url`: the longest stored domain that is the page's host
    // or one of its parent domains, without regard to case, the first stored among rules of one
    // length; returned as stored. None without an address, for one that does not parse, or one
    // without a host.
    static std::optional<SiteRule> rule(const std::optional<QString>& url);
};
