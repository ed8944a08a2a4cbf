/*
 * Keeps secrets in memory under a pair of service and account, with failures that a test can
 * switch on. The four store operations take the mutex, ask for a scripted failure and touch the
 * items only if there is none. The remaining public methods set up failures or reach the stored
 * state directly, past those failures.
 */
#include "Platform/SecretStore.h"

namespace Platform {

std::optional<SecretStore::Result> MemorySecretStore::scriptedFailure(Operation operation) const {
    // The caller must hold m_mutex, as no lock is taken here. A locked store outranks the failures
    // set per operation, so its message is the one returned when both apply.
    if (m_locked)
        return Result::failure(QStringLiteral("the keyring is locked"));
    const auto it = m_failures.find(operation);
    if (it != m_failures.end())
        return Result::failure(it->second);
    return std::nullopt;
}

SecretStore::Result MemorySecretStore::add(const QString& service, const QString& account,
                                           const QByteArray& secret) {
    QMutexLocker lock(&m_mutex);
    if (auto failure = scriptedFailure(Operation::Add))
        return *failure;
    const Key key{service, account};
    // An existing secret stays as it is; replacing it takes update() or setItem().
    if (m_items.contains(key))
        return {Status::DuplicateItem, {}, {}};
    m_items.insert(key, secret);
    return Result::success();
}

SecretStore::Result MemorySecretStore::update(const QString& service, const QString& account,
                                              const QByteArray& secret) {
    QMutexLocker lock(&m_mutex);
    if (auto failure = scriptedFailure(Operation::Update))
        return *failure;
    const Key key{service, account};
    if (!m_items.contains(key))
        return {Status::ItemNotFound, {}, {}};
    m_items.insert(key, secret);
    return Result::success();
}

SecretStore::Result MemorySecretStore::read(const QString& service, const QString& account,
                                            bool allowInteraction) {
    QMutexLocker lock(&m_mutex);
    // Noted before the failure check, so a read that fails still records the flag, which has no
    // effect on the result.
    m_lastReadAllowedInteraction = allowInteraction;
    if (auto failure = scriptedFailure(Operation::Read))
        return *failure;
    const auto it = m_items.constFind(Key{service, account});
    if (it == m_items.constEnd())
        return {Status::ItemNotFound, {}, {}};
    return Result::success(it.value());
}

SecretStore::Result MemorySecretStore::remove(const QString& service, const QString& account) {
    QMutexLocker lock(&m_mutex);
    if (auto failure = scriptedFailure(Operation::Remove))
        return *failure;
    if (!m_items.remove(Key{service, account}))
        return {Status::ItemNotFound, {}, {}};
    return Result::success();
}

void MemorySecretStore::failOperation(Operation operation, const QString& error) {
    QMutexLocker lock(&m_mutex);
    // The failure stays until clearFailures(), however often the operation runs; a second call for
    // the same operation replaces the message.
    m_failures[operation] = error;
}

void MemorySecretStore::clearFailures() {
    QMutexLocker lock(&m_mutex);
    m_failures.clear();
}

void MemorySecretStore::setLocked(bool locked) {
    QMutexLocker lock(&m_mutex);
    m_locked = locked;
}

std::optional<QByteArray> MemorySecretStore::item(const QString& service, const QString& account) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_items.constFind(Key{service, account});
    if (it == m_items.constEnd())
        return std::nullopt;
    return it.value();
}

void MemorySecretStore::setItem(const QString& service, const QString& account, const QByteArray& secret) {
    QMutexLocker lock(&m_mutex);
    // Adds or replaces without a status, even while the store is locked.
    m_items.insert(Key{service, account}, secret);
}

qsizetype MemorySecretStore::itemCount() const {
    QMutexLocker lock(&m_mutex);
    return m_items.size();
}

std::optional<bool> MemorySecretStore::lastReadAllowedInteraction() const {
    QMutexLocker lock(&m_mutex);
    return m_lastReadAllowedInteraction;
}

} // namespace Platform
