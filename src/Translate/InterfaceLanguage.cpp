/*
 * Works out which of the supported languages the interface uses and passes it to Localization. A
 * forced code wins, then the regression switch, then the saved choice, then the system's preferred
 * languages, with English as the last resort. applyAtLaunch sets the result and keeps it current
 * when the saved choice changes.
 */
#include "Translate/InterfaceLanguage.h"

#include "Platform/Services.h"
#include "Platform/SystemLocale.h"
#include "Util/CommandLine.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include <QMutex>
#include <QPointer>

namespace {

// Guards forcedCode; forced() hands out a copy, so callers use the value after the lock is
// released.
QMutex mutex;
std::optional<QString> forcedCode;

std::optional<QString> forced() {
    QMutexLocker lock(&mutex);
    return forcedCode;
}

} // namespace

namespace InterfaceLanguage {

const QStringList& supported() {
    static const QStringList codes{QStringLiteral("en"), QStringLiteral("zh-Hans"), QStringLiteral("zh-Hant"),
                                   QStringLiteral("ja"), QStringLiteral("ko")};
    return codes;
}

const QList<Option>& options() {
    static const QList<Option> rows{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("zh-Hans"), QStringLiteral("简体中文")},
        {QStringLiteral("zh-Hant"), QStringLiteral("繁體中文")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
    };
    return rows;
}

// A saved code that is no longer supported reads as following the system, so callers get either a
// supported code or followSystem.
QString selection() {
    const QString saved = UserDefaults::standard().stringValue(selectionKey).value_or(followSystem);
    return supported().contains(saved) ? saved : followSystem;
}

// Maps a system locale name to a supported code, or to nothing. Case and the separator do not
// matter: "zh_TW" becomes the pieces "zh" and "tw" and gives "zh-Hant", a bare "zh" gives
// "zh-Hans", and "en-US" gives "en".
std::optional<QString> normalized(const QString& identifier) {
    QString text = identifier;
    text.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QStringList pieces = text.toLower().split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    if (pieces.first() == QLatin1String("zh")) {
        static const QStringList traditional{QStringLiteral("hant"), QStringLiteral("tw"),
                                             QStringLiteral("hk"), QStringLiteral("mo")};
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            if (traditional.contains(pieces.at(i)))
                return QStringLiteral("zh-Hant");
        }
        return QStringLiteral("zh-Hans");
    }
    // The pieces are lower case and hold no hyphen, so only "en", "ja" and "ko" can match here;
    // Chinese was settled above.
    if (supported().contains(pieces.first()))
        return pieces.first();
    return std::nullopt;
}

QString currentCode() {
    if (const auto code = forced())
        return *code;
    if (CommandLine::contains(QStringLiteral("--regression")))
        return QStringLiteral("zh-Hans");
    const QString saved = selection();
    if (saved != followSystem)
        return saved;
    if (const auto* locale = Platform::Services::get<Platform::SystemLocale>())
        return preferredCode(locale->preferredLanguages());
    return QStringLiteral("en");
}

// The first identifier that maps wins and unsupported ones are skipped: "fr-FR" followed by
// "ja-JP" gives "ja".
QString preferredCode(const QStringList& identifiers) {
    for (const QString& identifier : identifiers) {
        if (const auto code = normalized(identifier))
            return *code;
    }
    return QStringLiteral("en");
}

// An unsupported code is ignored and leaves any earlier forced one in place. Localization is not
// told here; it picks the code up when currentCode() is next applied.
void forceForRegression(const QString& code) {
    if (!supported().contains(code))
        return;
    QMutexLocker lock(&mutex);
    forcedCode = code;
}

void applyAtLaunch() {
    Localization::setCurrentLanguage(currentCode());
    // The lookups follow a choice changed in settings at once; one connection per store instance.
    static QPointer<UserDefaults> followed;
    // The QPointer clears itself when its store is destroyed, so a new store gets its own
    // connection even at the same address. Repeated calls with one store only set the language
    // again.
    UserDefaults* defaults = &UserDefaults::standard();
    if (followed == defaults)
        return;
    followed = defaults;
    QObject::connect(defaults, &UserDefaults::changed, defaults, [](const QString& key) {
        if (key == selectionKey)
            Localization::setCurrentLanguage(currentCode());
    });
}

void resetForTesting() {
    QMutexLocker lock(&mutex);
    forcedCode.reset();
}

} // namespace InterfaceLanguage
