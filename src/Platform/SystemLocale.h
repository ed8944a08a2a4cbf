#pragma once

#include <QStringList>

namespace Platform {

// The user's preferred languages, most preferred first, as BCP 47-style codes ("en-US", "fr",
// "zh-Hans"). Chinese comes back with its script ("zh-Hans", "zh-Hant").
class SystemLocale {
public:
    virtual ~SystemLocale() = default;
    virtual QStringList preferredLanguages() const = 0;
};

// Reads the locale environment: LANGUAGE (a ":"-separated list), then LC_ALL, LC_MESSAGES, LANG.
class LinuxSystemLocale final : public SystemLocale {
public:
    QStringList preferredLanguages() const override;

    // The list the given variable values give; exposed for tests.
    static QStringList fromEnvironment(const QString& language, const QString& lcAll, const QString& lcMessages,
                                       const QString& lang);
    // "zh_TW.UTF-8" -> "zh-Hant", "de_DE@euro" -> "de-DE", "C"/"POSIX"/"" -> "".
    static QString normalizeLocaleName(const QString& name);
};

// A stand-in whose list the test sets.
class FakeSystemLocale final : public SystemLocale {
public:
    explicit FakeSystemLocale(QStringList languages = {})
        : m_languages(std::move(languages))
    {
    }
    QStringList preferredLanguages() const override { return m_languages; }
    void setPreferredLanguages(const QStringList& languages) { m_languages = languages; }

private:
    QStringList m_languages;
};

} // namespace Platform
