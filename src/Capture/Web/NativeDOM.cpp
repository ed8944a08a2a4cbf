/*
 * Builds the script texts that install, query and drive the page object in a browser tab; nothing
 * here runs them. The base is the object's source with its style sheet, completed once per
 * interface language with language names, labels and locale. The entry points either put that
 * installation in front of a call, or only address an object that is already there. Most arguments
 * travel as Base64 of UTF-8 and are decoded in the page, so their content cannot break the
 * script's quoting. Guards in the scripts check object, address or ticket at the moment the script
 * runs.
 */
#include "Capture/Web/NativeDOM.h"

#include "Capture/Web/JS.h"
#include "Translate/TargetLanguage.h"
#include "Util/Localization.h"
#include "Util/Text/Uuid.h"

#include <QHash>
#include <QJsonDocument>
#include <QMutex>

#include <cmath>

namespace NativeDOM {

namespace {

QString compact(const QJsonDocument& document)
{
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

// The page object with its style sheet spliced in; the per-language placeholders stay.
const QString& objectTemplate()
{
    // Built on first use and then shared. The sheet is the same for every language, so it is
    // spliced in here and not in install.
    static const QString text = [] {
        QString script = JS::pageResource(QStringLiteral("velto-pro.js"));
        // A JSON string is a valid script string literal, whatever the sheet holds.
        const QJsonArray sheet{JS::pageResource(QStringLiteral("toolbar.css"))};
        QString literal = compact(QJsonDocument(sheet));
        // The sheet was wrapped in an array because a JSON document holds an array or object at
        // its top; cutting the first and last character drops the brackets, so ["a"] becomes "a"
        // with its quotes kept.
        literal = literal.mid(1, literal.size() - 2);
        script.replace(QLatin1String("__VELTO_TOOLBAR_CSS__"), literal);
        return script;
    }();
    return text;
}

} // namespace

// Each entry is both the key the page looks its label up by and the source text handed to
// translation. Leading and trailing spaces belong to the key, so an entry must match the page
// script character for character.
const QList<const char*>& textKeys()
{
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
    for (const char* key : textKeys())
        out.insert(QString::fromUtf8(key), Localization::translate(key, interfaceLanguage));
    return out;
}

QJsonArray languageOptions(const QString& interfaceLanguage)
{
    QJsonArray out;
    for (const TargetLanguage& language : TargetLanguage::catalog()) {
        // Falls back to the catalogue's local name when the system has no name for the language in
        // this interface language.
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
    // Held while a missing text is built too, so threads asking for the same language wait and
    // reuse the result. The return value is a copy, so it stays valid after the lock is released
    // and the table changes.
    QMutexLocker lock(&mutex);
    const auto found = built.constFind(interfaceLanguage);
    if (found != built.constEnd())
        return *found;
    // A copy of the shared template: replacing in it leaves the placeholders in place for the next
    // language.
    QString script = objectTemplate();
    script.replace(QLatin1String("__VELTO_LANGUAGE_OPTIONS__"), compact(QJsonDocument(languageOptions(interfaceLanguage))));
    script.replace(QLatin1String("__VELTO_I18N__"), compact(QJsonDocument(texts(interfaceLanguage))));
    // Uses the same array detour as the style sheet to get one quoted string.
    const QJsonArray locale{interfaceLanguage};
    const QString quoted = compact(QJsonDocument(locale));
    script.replace(QLatin1String("__VELTO_LOCALE__"), quoted.mid(1, quoted.size() - 2));
    built.insert(interfaceLanguage, script);
    return script;
}

QString install()
{
    return install(Localization::currentLanguage());
}

QString decoder()
{
    // atob yields one character per byte, which alone would garble text outside ASCII. Each byte
    // therefore becomes a percent escape and decodeURIComponent joins them again: the bytes C3 A9
    // become %c3%a9 and then é. The padding to two digits turns a byte such as 0A into %0a and not
    // %a.
    return QStringLiteral("function(b){return decodeURIComponent(Array.prototype.map.call(atob(b),function(c){return "
                          "'%'+('00'+c.charCodeAt(0).toString(16)).slice(-2);}).join(''));}");
}

QString base64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString base64(const QJsonObject& object)
{
    // The compact JSON is already UTF-8, so it is encoded directly without a detour through
    // QString.
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

namespace {

// The body follows the decoder's function expression directly, so it must begin with a semicolon
// to end that declaration. The script answers 'ok' whether or not the guarded call inside it ran,
// so the answer does not prove an effect.
QString callForm(const QString& body)
{
    return QStringLiteral("(function(){const decode=") + decoder() + body + QStringLiteral("return 'ok';})()");
}

// Leaves the condition's parenthesis open on purpose: the caller closes it, or first adds a
// further test as failLanguage does. The address is compared in the page, so a call meant for an
// earlier page does nothing after a navigation.
QString addressGuard(const QString& url)
{
    return QStringLiteral(";if(window.__veltoPro && location.href===decode('") + base64(url) + QStringLiteral("')");
}

} // namespace

QString poll()
{
    // The installation runs only where an object already exists, so polling does not put one into
    // an untouched page. The last expression is the script's completion value; without an object
    // it reports the address and an inactive state in the same JSON text form.
    return QStringLiteral("if(window.__veltoPro){\n") + install() + QStringLiteral("\n}\n")
        + QStringLiteral("window.__veltoPro ? window.__veltoPro.poll() : JSON.stringify({url:location.href,active:false})");
}

QString prepare(const QString& ticket, const QString& target, const QString& style)
{
    const QJsonObject argument{{QStringLiteral("ticket"), ticket},
                               {QStringLiteral("target"), target},
                               {QStringLiteral("style"), style}};
    // The installation comes first because the call after it uses the page object without testing
    // for it.
    return install() + QStringLiteral("\n(function(){const decode=") + decoder() + QStringLiteral(",p=JSON.parse(decode('")
        + base64(argument) + QStringLiteral("'));return window.__veltoPro.prepare(p.ticket,p.target,p.style);})()");
}

namespace {

// The ticket goes between single quotes unencoded, so callers may pass only text without quotes or
// backslashes. The two callers keep to this with a checked UUID and a fixed word.
QString collectCall(int max, const QString& ticket)
{
    return install() + QStringLiteral("\nwindow.__veltoPro.collect(") + QString::number(max) + QStringLiteral(", '")
        + ticket + QStringLiteral("')");
}

} // namespace

std::optional<QString> collect(int max, const QString& ticket)
{
    // This check is what allows the ticket to be spliced in as it stands; a refused ticket gives
    // no script at all, and collectForInjection turns that into an error.
    if (!Uuid::isValid(ticket))
        return std::nullopt;
    return collectCall(max, ticket);
}

QString diagnosticCollect(int max)
{
    // The fixed word is not a UUID, so it cannot equal a ticket that passed the check in collect.
    return collectCall(max, QStringLiteral("diagnostic"));
}

QString reopenIfTranslated(const QString& target, const QString& style)
{
    QJsonObject argument{{QStringLiteral("target"), target}};
    // Without a style the member is absent in the page, and the script then leaves the display
    // mode as it is.
    if (!style.isEmpty())
        argument.insert(QStringLiteral("style"), style);
    // All checks come before the first change, so an answer of reopened:false leaves the page
    // object untouched. It takes an active object, the same address and target language, and at
    // least one translated entry whose node is still in the document. The toolbar is created, if
    // missing, before it is synchronised, and the answer carries the number of such entries.
    const QStringList lines = {
        QStringLiteral("(function(){"),
        QStringLiteral("  if(!window.__veltoPro) return JSON.stringify({reopened:false});"),
        QStringLiteral("  const S=window.__veltoPro;"),
        QStringLiteral("  const decode=") + decoder() + QStringLiteral(",p=JSON.parse(decode('") + base64(argument)
            + QStringLiteral("'));"),
        QStringLiteral("  if(!S.active || S.url!==location.href || S.targetLanguage!==p.target) return "
                       "JSON.stringify({reopened:false});"),
        QStringLiteral("  const count=S.entries.filter(function(e){return e.translation && e.node && "
                       "e.node.isConnected;}).length;"),
        QStringLiteral("  if(!count) return JSON.stringify({reopened:false});"),
        QStringLiteral("  S.paused=false;"),
        QStringLiteral("  if(S.mode==='original' && p.style && p.style!=='original') S.setMode(p.style);"),
        QStringLiteral("  S.minimized=false;"),
        QStringLiteral("  S.pinnedOpen=true;"),
        QStringLiteral("  if(!S.bar) S.toolbar();"),
        QStringLiteral("  S.syncToolbar();"),
        QStringLiteral("  S.translationStatus();"),
        QStringLiteral("  return JSON.stringify({reopened:true,count:count,url:location.href});"),
        QStringLiteral("})()"),
    };
    return lines.join(QLatin1Char('\n'));
}

QString updateStatus(const StatusPayload& status)
{
    QJsonObject payload{{QStringLiteral("phase"), status.phase},   {QStringLiteral("text"), status.text},
                        {QStringLiteral("detail"), status.detail}, {QStringLiteral("url"), status.url},
                        {QStringLiteral("ticket"), status.ticket}, {QStringLiteral("progressOnly"), status.progressOnly}};
    // A fraction that is not finite or lies outside 0 to 1 is left out, not clamped: 0.4 is sent,
    // while 1.2 sends the status without a fraction.
    if (status.fraction && std::isfinite(*status.fraction) && *status.fraction >= 0.0 && *status.fraction <= 1.0)
        payload.insert(QStringLiteral("fraction"), *status.fraction);
    return callForm(QStringLiteral(";if(window.__veltoPro)window.__veltoPro.updateStatus(JSON.parse(decode('")
                    + base64(payload) + QStringLiteral("')));"));
}

QString initializeLanguage(const QString& url, const QString& language)
{
    return callForm(addressGuard(url) + QStringLiteral(")window.__veltoPro.initializeLanguage(decode('")
                    + base64(language) + QStringLiteral("'));"));
}

QString setSiteAuto(const QString& url, bool enabled)
{
    // The flag is written as a bare script literal and needs no encoding, unlike the text
    // arguments of the neighbouring calls.
    return callForm(addressGuard(url) + QStringLiteral(")window.__veltoPro.setSiteAuto(")
                    + (enabled ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(");"));
}

QString failLanguage(const QString& url, const QString& ticket, const QString& message)
{
    // The ticket is tested besides the address, because a newer request on the same page would
    // pass the address test alone; its state is then not overwritten by an older failure.
    return callForm(addressGuard(url) + QStringLiteral(" && window.__veltoPro.ticket===decode('") + base64(ticket)
                    + QStringLiteral("'))window.__veltoPro.failLanguage(decode('") + base64(message)
                    + QStringLiteral("'));"));
}

QString restore()
{
    // Without a page object there is nothing to undo, and the script answers 'none' without
    // installing one.
    return QStringLiteral("window.__veltoPro ? window.__veltoPro.restore() : 'none'");
}

} // namespace NativeDOM
