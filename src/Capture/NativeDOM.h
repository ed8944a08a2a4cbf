#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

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

} // namespace NativeDOM
