#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The language the interface is shown in: English, Simplified Chinese, Traditional Chinese,
// Japanese or Korean, either picked in settings or following the system.
namespace InterfaceLanguage {

// The user-defaults key of the saved choice: a supported code, or "system".
inline const QString selectionKey = QStringLiteral("velto.interfaceLanguage");
inline const QString followSystem = QStringLiteral("system");

// "en", "zh-Hans", "zh-Hant", "ja", "ko", compared exactly.
const QStringList& supported();

// A row of the language picker: the code and the language's own name, shown untranslated.
struct Option {
    QString id;
    QString name;
};
const QList<Option>& options();

// The saved choice when it is a supported code, else "system".
QString selection();

// Maps a language identifier as the system gives it ("zh_TW", "en-GB") to a supported code.
std::optional<QString> normalized(const QString& identifier);

// The code of the first identifier that maps to a supported code, in order, or "en" when none does.
QString preferredCode(const QStringList& identifiers);

// The code in force: a forced code, else "zh-Hans" under --regression, else the saved choice,
// else the first of the system's preferred languages that maps to a supported code, else "en".
QString currentCode();

// Forces `code` for the rest of the process when it is supported; does nothing otherwise.
void forceForRegression(const QString& code);

// Puts currentCode() in force for every L()/Lf() lookup, and keeps it there whenever the saved
// choice is written. The entry calls this once in every mode that shows text, after any code
// has been forced.
void applyAtLaunch();

// Forgets a forced code (tests).
void resetForTesting();

} // namespace InterfaceLanguage
