#pragma once

// What the account tests share: a store of their own over a private defaults suite and an
// in-memory keychain that counts what is written to it.

#include "App/Account/AccountSessionStore.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Util/UserDefaults.h"

#include "support/PreferencesSandbox.h"

#include <QUuid>

#include <functional>
#include <memory>

// The in-memory keychain, counting every change it is asked for (adds, updates, removals), and
// running `beforeWrite` ahead of each add or update.
class CountingSecretStore final : public Platform::SecretStore {
public:
    Result add(const QString& service, const QString& account, const QByteArray& secret) override
    {
        ++writes;
        if (beforeWrite)
            beforeWrite();
        return memory.add(service, account, secret);
    }
    Result update(const QString& service, const QString& account, const QByteArray& secret) override
    {
        ++writes;
        if (beforeWrite)
            beforeWrite();
        return memory.update(service, account, secret);
    }
    Result read(const QString& service, const QString& account, bool allowInteraction) override
    {
        return memory.read(service, account, allowInteraction);
    }
    Result remove(const QString& service, const QString& account) override
    {
        ++writes;
        return memory.remove(service, account);
    }

    Platform::MemorySecretStore memory;
    int writes = 0;
    std::function<void()> beforeWrite;
};

struct AccountStoreRig {
    // First of all: a clean sandbox, before the suite below is opened in it.
    bool sandboxed = (PreferencesSandbox::reset(), true);
    QString suiteName = QStringLiteral("com.brannic.VeltoraPro.account-test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::shared_ptr<CountingSecretStore> secrets = std::make_shared<CountingSecretStore>();
    KeyringStore keychain{suiteName};
    UserDefaults& defaults = UserDefaults::suite(suiteName);
    std::unique_ptr<AccountSessionStore> store;

    AccountStoreRig() { Platform::Services::install<Platform::SecretStore>(secrets); }

    AccountSessionStore& open()
    {
        store = std::make_unique<AccountSessionStore>(defaults, keychain);
        return *store;
    }

    void storeToken(const QString& token) { secrets->memory.setItem(suiteName, AccountSessionStore::accessTokenKey, token.toUtf8()); }
    std::optional<QString> token() const
    {
        const auto data = secrets->memory.item(suiteName, AccountSessionStore::accessTokenKey);
        return data ? std::optional<QString>(QString::fromUtf8(*data)) : std::nullopt;
    }

    static AccountProfile sampleProfile()
    {
        AccountQuota quota;
        quota.usedCharacters = 12000;
        quota.monthlyLimitCharacters = 2000000;
        return AccountProfile{QStringLiteral("usr_1"), QStringLiteral("ada@example.invalid"), QStringLiteral("Ada"), quota};
    }
};
