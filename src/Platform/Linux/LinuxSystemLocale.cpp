/*
 * Turns the locale names in the environment variables into a list of language codes, most
 * preferred first. The variables are read in one place and handed on as plain strings, and each
 * name is normalized before duplicates are dropped.
 */
#include "Platform/SystemLocale.h"

namespace Platform {

QString LinuxSystemLocale::normalizeLocaleName(const QString& name)
{
    QString base = name.trimmed();
    const qsizetype at = base.indexOf(QLatin1Char('@'));
    if (at >= 0)
        base.truncate(at);
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    // Tested after the encoding is cut off, so that C.UTF-8 counts as no language too.
    if (base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX"))
        return QString();
    base.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QStringList parts = base.split(QLatin1Char('-'));
    const QString language = parts.first().toLower();
    // Chinese is reduced to its script: zh_TW.UTF-8 gives zh-Hant, while zh_CN and a bare zh give
    // zh-Hans.
    if (language == QLatin1String("zh")) {
        const QString region = parts.size() > 1 ? parts.at(1).toUpper() : QString();
        if (region == QLatin1String("TW") || region == QLatin1String("HK") || region == QLatin1String("MO")
            || region == QLatin1String("HANT"))
            return QStringLiteral("zh-Hant");
        return QStringLiteral("zh-Hans");
    }
    if (parts.size() > 1 && !parts.at(1).isEmpty())
        return language + QLatin1Char('-') + parts.at(1).toUpper();
    return language;
}

QStringList LinuxSystemLocale::fromEnvironment(const QString& language, const QString& lcAll,
                                               const QString& lcMessages, const QString& lang)
{
    QStringList out;
    // The first mention keeps its place: de:en with a LANG of de_DE.UTF-8 gives de, en, de-DE.
    auto add = [&out](const QString& raw) {
        const QString code = normalizeLocaleName(raw);
        if (!code.isEmpty() && !out.contains(code))
            out.append(code);
    };
    for (const QString& item : language.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        add(item);
    add(lcAll);
    add(lcMessages);
    add(lang);
    return out;
}

QStringList LinuxSystemLocale::preferredLanguages() const
{
    return fromEnvironment(qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                           qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));
}

} // namespace Platform
