/*
 * Stores, reads and deletes text secrets through the platform's SecretStore, filed under a service
 * name fixed when the object is made. set() turns an empty value into a removal, so clearing a
 * secret and deleting it are the same operation. string() keeps "missing" apart from "failed",
 * which callers need so as not to treat an unreadable secret as absent. Failures are logged with
 * the key and the error, without the secret itself.
 */
#include "App/KeyringStore.h"

#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Util/AppIdentity.h"
#include "Util/CommandLine.h"
#include "Util/Log.h"

#include <QStringDecoder>

#include <atomic>

#include <unistd.h>

namespace {

using Platform::SecretStore;

const QString noStore = QStringLiteral("no secret store is available");

// Shared by the whole process and one-way: disallowUserInteraction() sets it, and nothing sets it
// back.
std::atomic<bool> userInteractionDisallowed{false};

bool inCommandLineTestMode(const QStringList& arguments) {
    return CommandLine::contains(arguments, QStringLiteral("--regression")) ||
           CommandLine::contains(arguments, QStringLiteral("--render-workspace"));
}

// `reason` receives the same text as the log and may be null; string() passes none and reports
// through its result instead.
void logFailure(const char* what, const QString& key, const QString& error, QString* reason = nullptr) {
    Log::warn(QStringLiteral("Keychain %1 failed (%2): %3").arg(QLatin1String(what), key, error));
    if (reason)
        *reason = error;
}

} // namespace

const KeyringStore& KeyringStore::shared() {
    static const KeyringStore store(serviceFor(CommandLine::arguments(), qint64(::getpid())));
    return store;
}

// In a test mode the process id is part of the name: process 4242 uses the bundle identifier
// followed by ".cli.4242". Test runs therefore do not touch the secrets of the normal application.
QString KeyringStore::serviceFor(const QStringList& arguments, qint64 processID) {
    if (inCommandLineTestMode(arguments))
        return AppIdentity::bundleIdentifier + QStringLiteral(".cli.") + QString::number(processID);
    return AppIdentity::bundleIdentifier;
}

bool KeyringStore::set(const QString& value, const QString& key, QString* reason) const {
    if (value.isEmpty())
        return remove(key, reason);
    SecretStore* store = Platform::Services::get<SecretStore>();
    if (!store) {
        logFailure("write", key, noStore, reason);
        return false;
    }
    const QByteArray data = value.toUtf8();
    // Adding comes first and an existing item is then updated, which avoids a separate lookup. If
    // the item vanishes between the two calls, set() fails without trying to add it again.
    const SecretStore::Result added = store->add(m_service, key, data);
    if (added.ok())
        return true;
    if (added.status == SecretStore::Status::DuplicateItem) {
        const SecretStore::Result updated = store->update(m_service, key, data);
        if (updated.ok())
            return true;
        logFailure("update", key,
                   updated.status == SecretStore::Status::ItemNotFound
                       ? QStringLiteral("the item disappeared while it was updated")
                       : updated.error,
                   reason);
        return false;
    }
    logFailure("write", key, added.error, reason);
    return false;
}

KeyringStore::Read KeyringStore::string(const QString& key) const {
    SecretStore* store = Platform::Services::get<SecretStore>();
    if (!store) {
        logFailure("read", key, noStore);
        return Read::failed();
    }
    // Worked out on every read, so a call to disallowUserInteraction() takes effect from the next
    // one. Test modes never allow interaction.
    const bool allowInteraction = !userInteractionDisallowed && !inCommandLineTestMode(CommandLine::arguments());
    const SecretStore::Result result = store->read(m_service, key, allowInteraction);
    switch (result.status) {
    case SecretStore::Status::Success: {
        // Stateless makes a sequence cut off at the end count as an error instead of being held
        // back for more input.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() converts lazily, when its result is assigned to a QString; hasError() is
        // meaningful only after that, so the type must not become auto.
        const QString text = decoder.decode(result.data);
        if (decoder.hasError()) {
            // An item exists but holds no text; reading it as absent would let a write-back erase it.
            logFailure("read", key, QStringLiteral("the stored data is not UTF-8 text"));
            return Read::failed();
        }
        return Read::found(text);
    }
    case SecretStore::Status::ItemNotFound:
        return Read::missing();
    case SecretStore::Status::DuplicateItem:
    case SecretStore::Status::Failed:
        break;
    }
    logFailure("read", key, result.error);
    return Read::failed();
}

void KeyringStore::disallowUserInteraction() {
    userInteractionDisallowed = true;
}

bool KeyringStore::remove(const QString& key, QString* reason) const {
    SecretStore* store = Platform::Services::get<SecretStore>();
    if (!store) {
        logFailure("delete", key, noStore, reason);
        return false;
    }
    const SecretStore::Result result = store->remove(m_service, key);
    // An item that was not there counts as removed, so deleting twice, or setting an empty value
    // for an unknown key, succeeds.
    if (result.ok() || result.status == SecretStore::Status::ItemNotFound)
        return true;
    logFailure("delete", key, result.error, reason);
    return false;
}
