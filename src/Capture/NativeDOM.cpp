/*
 * Builds the script that installs the page object, by filling placeholders in a bundled script.
 * The style sheet is the same for every language and goes in once, into a shared template. install
 * then copies that template, fills in the language list, the interface texts and the locale, and
 * caches the finished script under its language. Everything inserted passes through JSON
 * serialisation, which takes care of quoting and escaping.
 */
#include "Capture/NativeDOM.h"

#include "Capture/JS.h"
#include "Translate/TargetLanguage.h"
#include "Util/Localization.h"

#include <QHash>
#include <QJsonDocument>
#include <QMutex>

namespace NativeDOM {

namespace {

// Compact form adds no line breaks or indentation, so the brackets of an array are exactly the
// first and last characters. Stripping them with mid(1, size - 2) relies on this.
QString compact(const QJsonDocument& document)
{
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

// The page object with its style sheet spliced in; the per-language placeholders stay.
const QString& objectTemplate()
{
    static const QString text = [] {
        QString script = JS::pageResource(QStringLiteral("velto-pro.js"));
        // A JSON string is a valid script string literal, whatever the sheet holds.
        const QJsonArray sheet{JS::pageResource(QStringLiteral("toolbar.css"))};
        // QJsonDocument takes only an array or object at its root, so the string is wrapped in an
        // array and the brackets are cut off afterwards: ["a"] becomes "a" with its quotes kept.
        QString literal = compact(QJsonDocument(sheet));
        literal = literal.mid(1, literal.size() - 2);
        script.replace(QLatin1String("__VELTO_TOOLBAR_CSS__"), literal);
        return script;
    }();
    return text;
}

} // namespace

const QList<const char*>& textKeys()
{
    // Spaces at the start or end belong to the key, as in "Translating to ". The key serves
    // unchanged for the lookup and as the member name in the script's JSON, so altering a
    // character changes both.
    static const QList<const char*> keys = {
        LN(" segments"),
        LN(". Changing it retranslates the current page."),
        LN("Auto for site"),
        LN("Bilingual"),
        LN("Blur"),
        LN("Choose language"),
        LN("Click to expand; drag to move"),
        LN("Connecting to translation service"),
        LN("Drag to move the toolbar"),
        LN("Hide toolbar and keep current page view"),
        LN("Hide toolbar and keep translated text"),
        LN("Hide translation toolbar"),
        LN("Hover"),
        LN("Hover or click to reveal the translation"),
        LN("Keep existing translations and pause new content"),
        LN("Keep the original page and hover over text to see the translation"),
        LN("Veltora Pro web translation"),
        LN("Minimize to a corner capsule; click to expand"),
        LN("Minimize translation toolbar"),
        LN("Off"),
        LN("On"),
        LN("Original"),
        LN("Page changed."),
        LN("Page, tab, or target language changed."),
        LN("Pause new"),
        LN("Reading page again…"),
        LN("Reading page…"),
        LN("Resume new"),
        LN("Retry"),
        LN("Set whether to translate this site automatically next time"),
        LN("Show blurred translation beside original; hover or click to reveal"),
        LN("Show original and translation together on the page"),
        LN("Show translated text in the original page layout"),
        LN("Summarize"),
        LN("Summarize the current page and view the result alongside it"),
        LN("Target language"),
        LN("Target language changed."),
        LN("Target language: "),
        LN("Translate again"),
        LN("Translate the current page again"),
        LN("Translated text appears directly on the page"),
        LN("Translating to "),
        LN("Translating · "),
        LN("Translation"),
        LN("Translation complete · "),
        LN("Translation display mode"),
        LN("Translation failed"),
        LN("Translation paused · "),
        LN("Translation progress"),
        LN("View the original page; switch back to translation anytime"),
        LN("Viewing original · translated "),
    };
    return keys;
}

QJsonObject texts(const QString& interfaceLanguage)
{
    QJsonObject out;
    // QJsonObject sorts its members by key, so the order of textKeys does not carry over into the
    // script.
    for (const char* key : textKeys())
        out.insert(QString::fromUtf8(key), Localization::translate(key, interfaceLanguage));
    return out;
}

QJsonArray languageOptions(const QString& interfaceLanguage)
{
    QJsonArray out;
    for (const TargetLanguage& language : TargetLanguage::catalog()) {
        // Falls back to the language's localName when there is no name for it in the interface
        // language.
        const QString name = language.systemName(interfaceLanguage).value_or(language.localName);
        out.append(QJsonObject{{QStringLiteral("code"), language.code}, {QStringLiteral("name"), name}});
    }
    return out;
}

QString install(const QString& interfaceLanguage)
{
    // The interface language can change while the program runs, so one text per language.
    static QMutex mutex;
    static QHash<QString, QString> built;
    // Held through the whole build, so two threads asking for the same new language do not both
    // build it, and the hash is not read while it changes.
    QMutexLocker lock(&mutex);
    const auto found = built.constFind(interfaceLanguage);
    if (found != built.constEnd())
        return *found;
    // A copy: the replacements below detach it and leave the shared template with its placeholders
    // for the next language.
    QString script = objectTemplate();
    // Each replace scans the whole script, including what the previous ones inserted, so inserted
    // text must not contain a placeholder that is filled later.
    script.replace(QLatin1String("__VELTO_LANGUAGE_OPTIONS__"), compact(QJsonDocument(languageOptions(interfaceLanguage))));
    script.replace(QLatin1String("__VELTO_I18N__"), compact(QJsonDocument(texts(interfaceLanguage))));
    // Quoted through a one-element array like the style sheet, which makes the placeholder a
    // complete string literal with its own quotes.
    const QJsonArray locale{interfaceLanguage};
    const QString quoted = compact(QJsonDocument(locale));
    script.replace(QLatin1String("__VELTO_LOCALE__"), quoted.mid(1, quoted.size() - 2));
    built.insert(interfaceLanguage, script);
    return script;
}

QString install()
{
    // Reads the language on each call, so a switch takes effect at the next install, and switching
    // back finds the cached script.
    return install(Localization::currentLanguage());
}

} // namespace NativeDOM
