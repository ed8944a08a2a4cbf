#pragma once

// A clean start for tests of the preferences and the account store: no stored preferences in any
// domain, an empty in-memory keychain, a pinned list of system languages and the plain command
// line. Call reset() in init(); it drops the shared stores so the next shared() starts afresh.

#include "App/Account/AccountSessionStore.h"
#include "App/AppSettings.h"
#include "App/KeyringStore.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Platform/SystemLocale.h"
#include "Translate/InterfaceLanguage.h"
#include "Util/AppPaths.h"
#include "Util/CommandLine.h"
#include "Util/UserDefaults.h"

#include <QDir>

#include <memory>

namespace PreferencesSandbox {

inline std::shared_ptr<Platform::MemorySecretStore> reset(const QStringList& systemLanguages = {QStringLiteral("en-US")},
                                                          const QStringList& arguments = {QStringLiteral("veltora-pro")})
{
    AppSettings::resetForTesting();
    AccountSessionStore::resetForTesting();
    UserDefaults::resetForTesting();
    QDir(AppPaths::configDir()).removeRecursively();
    CommandLine::setArguments(arguments);
    InterfaceLanguage::resetForTesting();
    Platform::Services::install<Platform::SystemLocale>(std::make_shared<Platform::FakeSystemLocale>(systemLanguages));
    auto keychain = std::make_shared<Platform::MemorySecretStore>();
    Platform::Services::install<Platform::SecretStore>(keychain);
    return keychain;
}

// The item the shared keychain store keeps under `key`, if any.
inline std::optional<QString> keychainItem(const Platform::MemorySecretStore& store, const QString& key)
{
    const auto data = store.item(KeyringStore::shared().service(), key);
    if (!data)
        return std::nullopt;
    return QString::fromUtf8(*data);
}

inline void setKeychainItem(Platform::MemorySecretStore& store, const QString& key, const QString& value)
{
    store.setItem(KeyringStore::shared().service(), key, value.toUtf8());
}

} // namespace PreferencesSandbox
