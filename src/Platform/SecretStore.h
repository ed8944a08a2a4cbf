#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace Platform {

// A store of secrets kept on this machine only, one item per (service, account), with the
// semantics of a generic-password keychain: add refuses an existing item, update refuses a
// missing one. "No such item" is always told apart from every other failure, so a locked or
// unreachable store is never mistaken for an empty one.
class SecretStore {
public:
    enum class Status {
        Success,
        DuplicateItem, // add: the item exists already
        ItemNotFound,  // update, read, remove: there is no such item
        Failed,        // anything else: store unreachable, locked, refused, ...
    };

    struct Result {
        Status status = Status::Failed;
        QByteArray data; // read: the secret
        // Failed: what went wrong, for the log. Never contains a secret.
        QString error;

        static Result success(QByteArray data = {}) { return {Status::Success, std::move(data), {}}; }
        static Result failure(QString error) { return {Status::Failed, {}, std::move(error)}; }
        bool ok() const { return status == Status::Success; }
    };

    virtual ~SecretStore() = default;

    virtual Result add(const QString& service, const QString& account, const QByteArray& secret) = 0;
    virtual Result update(const QString& service, const QString& account, const QByteArray& secret) = 0;
    // With `allowInteraction` false the store never asks the user anything (such as a password
    // to unlock the keyring); an item that would need it fails instead.
    virtual Result read(const QString& service, const QString& account, bool allowInteraction) = 0;
    virtual Result remove(const QString& service, const QString& account) = 0;
};

// The desktop's Secret Service (gnome-keyring, KWallet) through libsecret, in the default
// collection. Items are found by service and account alone, whichever client stored them
// (secret-tool, say); items this store adds carry its own schema name. A locked item is a
// failure for every operation, never "not found". Each call connects on demand, so installing
// it costs nothing.
class LinuxSecretStore final : public SecretStore {
public:
    Result add(const QString& service, const QString& account, const QByteArray& secret) override;
    Result update(const QString& service, const QString& account, const QByteArray& secret) override;
    Result read(const QString& service, const QString& account, bool allowInteraction) override;
    Result remove(const QString& service, const QString& account) override;
};

// An in-memory stand-in for tests: items live in a table, and a test can make any operation
// fail, or lock the store so that every operation fails as a locked keyring does.
class MemorySecretStore final : public SecretStore {
public:
    enum class Operation { Add, Update, Read, Remove };

    Result add(const QString& service, const QString& account, const QByteArray& secret) override;
    Result update(const QString& service, const QString& account, const QByteArray& secret) override;
    Result read(const QString& service, const QString& account, bool allowInteraction) override;
    Result remove(const QString& service, const QString& account) override;

    // Control interface.
    void failOperation(Operation operation, const QString& error);
    void clearFailures();
    void setLocked(bool locked);
    std::optional<QByteArray> item(const QString& service, const QString& account) const;
    void setItem(const QString& service, const QString& account, const QByteArray& secret);
    qsizetype itemCount() const;
    // The allowInteraction of the last read, if any.
    std::optional<bool> lastReadAllowedInteraction() const;

private:
    using Key = std::pair<QString, QString>;
    std::optional<Result> scriptedFailure(Operation operation) const;

    mutable QMutex m_mutex;
    QHash<Key, QByteArray> m_items;
    std::map<Operation, QString> m_failures;
    bool m_locked = false;
    std::optional<bool> m_lastReadAllowedInteraction;
};

} // namespace Platform
