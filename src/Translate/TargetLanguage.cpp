/*
 * Holds the fixed list of languages and finds their display names, JSON form and hash. A name is
 * looked up in ICU under the full identifier, then under the bare language, and displayName falls
 * back to the entry's own localName. The ICU objects are costly enough to keep, so they sit in one
 * process-wide cache, one per interface language, behind a mutex. The catalogue itself is built
 * once and then only read.
 */
#include "Translate/TargetLanguage.h"

#include "Util/Localization.h"

#include <QMutex>

#include <map>
#include <memory>
#include <string>

#include <unicode/locdspnm.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// Display names from ICU's locale data. Without substitution ICU reports "no name" instead of
// echoing the code back, which is what lets the fallbacks below apply.
class LanguageNames {
public:
    static std::optional<QString> fullName(const QString& interfaceLanguage, const QString& code)
    {
        return lookup(interfaceLanguage, code, false);
    }
    static std::optional<QString> languageName(const QString& interfaceLanguage, const QString& code)
    {
        return lookup(interfaceLanguage, code, true);
    }

private:
    // Both public lookups end here. An absent name comes back as nullopt, never as an empty
    // string, so callers can chain fallbacks by testing the optional alone.
    static std::optional<QString> lookup(const QString& interfaceLanguage, const QString& code,
                                         bool bareLanguage)
    {
        if (code.isEmpty())
            return std::nullopt;
        static QMutex mutex;
        static std::map<std::string, std::unique_ptr<icu::LocaleDisplayNames>> cache;
        // Held until return, so it covers the use of the cached ICU object as well as the search
        // and insertion in the map.
        QMutexLocker lock(&mutex);
        const std::string key = interfaceLanguage.toStdString();
        auto it = cache.find(key);
        if (it == cache.end()) {
            UErrorCode status = U_ZERO_ERROR;
            const icu::Locale locale = icu::Locale::forLanguageTag(key, status);
            UDisplayContext contexts[]
                = {UDISPCTX_STANDARD_NAMES, UDISPCTX_NO_SUBSTITUTE, UDISPCTX_CAPITALIZATION_FOR_STANDALONE};
            // An interface language that ICU cannot parse gets English names, stored under the
            // original key so that it is not parsed again. The factory hands over ownership, which
            // the unique_ptr takes. The last argument must equal the number of entries in
            // contexts.
            std::unique_ptr<icu::LocaleDisplayNames> names(icu::LocaleDisplayNames::createInstance(
                U_SUCCESS(status) ? locale : icu::Locale::getEnglish(), contexts, 3));
            it = cache.emplace(key, std::move(names)).first;
        }
        // A failed creation stays in the cache as a null pointer, so later calls stop here without
        // trying again.
        if (!it->second)
            return std::nullopt;

        icu::UnicodeString result;
        if (bareLanguage) {
            // The language subtag alone: "pt" of "pt-BR", "zh" of "zh-Hans".
            UErrorCode status = U_ZERO_ERROR;
            const icu::Locale parsed = icu::Locale::forLanguageTag(code.toStdString(), status);
            // The pointer belongs to parsed, so it must be used before this block ends.
            const char* language = U_SUCCESS(status) ? parsed.getLanguage() : "";
            if (!*language)
                return std::nullopt;
            it->second->languageDisplayName(language, result);
        } else {
            QString identifier = code;
            // ICU locale identifiers separate their parts with underscores: "zh-Hans" is looked up
            // as "zh_Hans".
            identifier.replace(QLatin1Char('-'), QLatin1Char('_'));
            it->second->localeDisplayName(identifier.toStdString().c_str(), result);
        }
        // With substitution off, an unknown name shows up as a bogus or empty string.
        if (result.isBogus() || result.isEmpty())
            return std::nullopt;
        std::string utf8;
        result.toUTF8String(utf8);
        return QString::fromStdString(utf8);
    }
};

TargetLanguage entry(const char* code, const char* name, const char* localName)
{
    // The literals hold UTF-8 text such as "日本語", so they are decoded explicitly.
    return {QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(localName)};
}

} // namespace

QString TargetLanguage::displayName() const
{
    // "auto" is not a language tag and has no catalogue entry, so it is answered before ICU is
    // asked.
    if (code == QLatin1String("auto"))
        return L("Auto detect");
    // The interface language is read on each call, so the name follows a change of language.
    return systemName(Localization::currentLanguage()).value_or(localName);
}

std::optional<QString> TargetLanguage::systemName(const QString& interfaceLanguage) const
{
    if (auto full = LanguageNames::fullName(interfaceLanguage, code))
        return full;
    return LanguageNames::languageName(interfaceLanguage, code);
}

const QList<TargetLanguage>& TargetLanguage::catalog()
{
    // The order matters beyond the pickers, since LanguageDetector takes the first entry that
    // matches. The returned reference stays valid because the list is a function-local static.
    static const QList<TargetLanguage> languages = {
        entry("zh-Hans", "Chinese (Simplified)", "Chinese (Simplified)"),
        entry("zh-Hant", "Chinese (Traditional)", "Chinese (Traditional)"),
        entry("en", "English", "English"),
        entry("ja", "Japanese", "日本語"),
        entry("ko", "Korean", "한국어"),
        entry("fr", "French", "Français"),
        entry("de", "German", "Deutsch"),
        entry("es", "Spanish", "Español"),
        entry("pt-BR", "Portuguese (Brazil)", "Português (BR)"),
        entry("ru", "Russian", "Русский"),
        entry("it", "Italian", "Italiano"),
        entry("ar", "Arabic", "العربية"),
        entry("th", "Thai", "ไทย"),
        entry("vi", "Vietnamese", "Tiếng Việt"),
        entry("id", "Indonesian", "Indonesia"),
        entry("tr", "Turkish", "Türkçe"),
        entry("nl", "Dutch", "Nederlands"),
        entry("pl", "Polish", "Polski"),
    };
    return languages;
}

std::optional<TargetLanguage> TargetLanguage::find(const QString& code)
{
    for (const TargetLanguage& language : catalog()) {
        if (language.code == code)
            return language;
    }
    return std::nullopt;
}

QJsonObject TargetLanguage::toJson() const
{
    return QJsonObject{
        {QStringLiteral("code"), code},
        {QStringLiteral("name"), name},
        {QStringLiteral("localName"), localName},
    };
}

std::optional<TargetLanguage> TargetLanguage::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue code = object.value(QLatin1String("code"));
    const QJsonValue name = object.value(QLatin1String("name"));
    const QJsonValue localName = object.value(QLatin1String("localName"));
    // A missing key reads as an undefined value, which is not a string, so it is refused here too.
    // The code is not checked against the catalogue, and empty strings pass.
    if (!code.isString() || !name.isString() || !localName.isString())
        return std::nullopt;
    return TargetLanguage{code.toString(), name.toString(), localName.toString()};
}

size_t qHash(const TargetLanguage& language, size_t seed) noexcept
{
    // Mixes the same three fields that the defaulted operator== compares, so equal languages have
    // equal hashes.
    return qHashMulti(seed, language.code, language.name, language.localName);
}
