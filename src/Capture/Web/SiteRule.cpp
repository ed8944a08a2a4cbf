/*
 * Turns per-site translation rules into JSON and back, and keeps them as one list under a single
 * preferences key. Lookups and modify() both start from rules(), which decodes the stored bytes
 * again, so each sees the store as it is at that moment. A lookup reduces the page address to its
 * host and tests it against the stored domains, longest first.
 */
#include "Capture/Web/SiteRule.h"

#include "Util/Text/Graphemes.h"
#include "Util/Text/UrlText.h"
#include "Util/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

QJsonObject SiteRule::toJson() const
{
    return QJsonObject{{QStringLiteral("domain"), domain},
                       {QStringLiteral("auto"), auto_},
                       {QStringLiteral("mode"), mode.rawValue()},
                       {QStringLiteral("glossary"), glossary}};
}

std::optional<SiteRule> SiteRule::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue domain = object.value(QStringLiteral("domain"));
    const QJsonValue automatic = object.value(QStringLiteral("auto"));
    const std::optional<InjectStyle> mode = InjectStyle::fromJson(object.value(QStringLiteral("mode")));
    const QJsonValue glossary = object.value(QStringLiteral("glossary"));
    // A missing key reads as an undefined value, so it fails these type tests just as a wrong type
    // does.
    if (!domain.isString() || !automatic.isBool() || !mode || !glossary.isString())
        return std::nullopt;
    return SiteRule{domain.toString(), automatic.toBool(), *mode, glossary.toString()};
}

QList<SiteRule> SiteRuleStore::rules()
{
    const std::optional<QByteArray> data = UserDefaults::standard().dataValue(key);
    if (!data)
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    QList<SiteRule> rules;
    for (const QJsonValue& element : document.array()) {
        const std::optional<SiteRule> rule = SiteRule::fromJson(element);
        if (!rule)
            return {};
        rules.append(*rule);
    }
    return rules;
}

bool SiteRuleStore::setRules(const QList<SiteRule>& rules)
{
    QJsonArray array;
    for (const SiteRule& rule : rules)
        array.append(rule.toJson());
    return UserDefaults::standard().setValue(key, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

bool SiteRuleStore::modify(const std::function<void(QList<SiteRule>& rules)>& edit)
{
    // The edit works on a local copy; the store changes only when setRules() writes the whole list
    // back.
    QList<SiteRule> list = rules();
    edit(list);
    return setRules(list);
}

std::optional<SiteRule> SiteRuleStore::rule(const std::optional<QString>& url)
{
    if (!url)
        return std::nullopt;
    const QString host = UrlText::pageHost(*url);
    if (host.isEmpty())
        return std::nullopt;
    QList<SiteRule> candidates = rules();
    // Stable, so domains of equal length keep their stored order. With example.com stored before
    // docs.example.com, the second is tried first.
    std::stable_sort(candidates.begin(), candidates.end(), [](const SiteRule& a, const SiteRule& b) {
        return Graphemes::count(a.domain) > Graphemes::count(b.domain);
    });
    for (const SiteRule& candidate : candidates) {
        const QString domain = candidate.domain.toLower();
        if (host == domain || host.endsWith(QLatin1Char('.') + domain))
            return candidate;
    }
    return std::nullopt;
}
