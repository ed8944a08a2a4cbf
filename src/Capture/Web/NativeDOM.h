#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The page object that translates a web page in place, as the scripts the program sends to a tab.
namespace NativeDOM {

// The installer of window.__veltoPro for the interface language in force: creates the object,
// upgrades an older one in place, or relabels one of this version whose language differs. Built
// once per interface language and reused; running it has no reply.
QString install();
// The installer with the bar's texts and language names in `interfaceLanguage`.
QString install(const QString& interfaceLanguage);

// The bar's text keys, in order; each key is also its English text.
const QList<const char*>& textKeys();
// Each text key mapped to its text in `interfaceLanguage` (the key itself where no table has one).
QJsonObject texts(const QString& interfaceLanguage);
// The catalogue's target languages in catalogue order, as {code, name}, named in `interfaceLanguage`.
QJsonArray languageOptions(const QString& interfaceLanguage);

// What a call script needs to decode its arguments: `decode(b)` turns the Base64 of UTF-8 text
// back into that text exactly.
QString decoder();
// Standard Base64 (padded, one line) of the UTF-8 bytes of `text`: the only form in which text
// from a page or a user reaches a script, so that no quote or line break in it can end a literal.
QString base64(const QString& text);
// The same for the compact JSON text of `object`.
QString base64(const QJsonObject& object);

// Upgrades an object that is there (never creates one) and answers its poll reply, or
// {url, active:false} when the page has none.
QString poll();
// Installs the object and prepares it for the request `ticket`: target language code and style name.
// Answers the page address.
QString prepare(const QString& ticket, const QString& target, const QString& style);
// Installs the object and collects up to `max` segments for `ticket`. The ticket goes into the
// script as it stands, so only a request identifier (a UUID) is taken: none for anything else.
std::optional<QString> collect(int max, const QString& ticket);
// The same for the fixed ticket "diagnostic" of the script dumps, which no page request uses.
QString diagnosticCollect(int max);
// Shows the translations a page still holds for `target` again, without installing anything.
// `style` is the style to show a page in the original view with; empty for none.
QString reopenIfTranslated(const QString& target, const QString& style);

// One status for the bar. `fraction` is sent only when given, finite and within 0…1.
struct StatusPayload {
    QString phase;
    QString text;
    QString detail;
    QString url;
    QString ticket;
    bool progressOnly = false;
    std::optional<double> fraction;
};
QString updateStatus(const StatusPayload& status);
// These act only while the page still shows `url` (and, for failLanguage, holds `ticket`).
QString initializeLanguage(const QString& url, const QString& language);
QString setSiteAuto(const QString& url, bool enabled);
QString failLanguage(const QString& url, const QString& ticket, const QString& message);
// Takes every translation and the bar off the page; answers "none" without an object.
QString restore();

} // namespace NativeDOM
