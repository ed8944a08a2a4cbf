#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The only code that touches stored secrets (engine API keys, the account's access token).
// Secrets live in the platform's secret store, never in preferences or files, and there is no
// fallback to either when the store cannot be reached.
//
// Every operation logs its failures (naming the key and the store's error, never the value)
// and never throws.
class KeyringStore {
public:
    // A read tells "no such item" apart from "could not read": only the first means the secret
    // is absent. A caller that writes back what it read must skip the write on a failure, or a
    // locked keyring would erase the user's secret.
    class Read {
    public:
        enum class Status { Found, Missing, Failed };

        static Read found(QString value) { return Read(Status::Found, std::move(value)); }
        static Read missing() { return Read(Status::Missing, {}); }
        static Read failed() { return Read(Status::Failed, {}); }

        Status status() const { return m_status; }
        bool isFound() const { return m_status == Status::Found; }
        bool isMissing() const { return m_status == Status::Missing; }
        bool isFailed() const { return m_status == Status::Failed; }
        // The stored value when found; none when missing or failed.
        std::optional<QString> value() const {
            return isFound() ? std::optional<QString>(m_value) : std::nullopt;
        }

    private:
        Read(Status status, QString value)
            : m_status(status)
            , m_value(std::move(value)) {}
        Status m_status;
        QString m_value;
    };

    explicit KeyringStore(QString service)
        : m_service(std::move(service)) {}

    // The process-wide store, its service chosen once from the command line.
    static const KeyringStore& shared();
    // The bundle identifier in normal runs; "<bundle identifier>.cli.<pid>" when the arguments
    // hold --regression or --render-workspace, so test processes never see the user's secrets.
    static QString serviceFor(const QStringList& arguments, qint64 processID);

    QString service() const { return m_service; }

    // Stores `value` under `key`, or removes the item when `value` is empty. True on success;
    // on a failure `reason` (when given) receives the store's error, which holds no secret.
    bool set(const QString& value, const QString& key, QString* reason = nullptr) const;
    // The value stored under `key`. In the command-line test modes, and once interaction is
    // turned off, the store never asks the user (for a keyring password, say): such an item
    // reads as failed.
    Read string(const QString& key) const;
    // Turns off questions to the user for the rest of the process, for a process nobody watches
    // (the browser's native-messaging host): a locked keyring then reads as failed at once
    // instead of waiting for a password.
    static void disallowUserInteraction();
    // Deletes the item; true also when there was none. `reason` as for set().
    bool remove(const QString& key, QString* reason = nullptr) const;

private:
    QString m_service;
};
