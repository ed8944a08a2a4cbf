// Apart from the rest of the settings: the browser host reads the target language alone, and with
// this file links neither the engine settings nor the account and keychain behind them.
#include "App/AppSettings.h"

#include "Translate/InterfaceLanguage.h"
#include "Util/UserDefaults.h"

namespace AppSettingsKeys {
extern const QString targetLanguageCode = QStringLiteral("qx.targetLanguage");
}

QString AppSettings::storedTargetLanguageCode(const UserDefaults& defaults)
{
    return defaults.stringValue(AppSettingsKeys::targetLanguageCode).value_or(InterfaceLanguage::currentCode());
}
