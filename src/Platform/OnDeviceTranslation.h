#pragma once

#include "Util/Async/CancelToken.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Platform {

// A translation session of the on-device translator for one language pair.
class OnDeviceTranslationSession {
public:
    struct Request {
        QString sourceText;
        QString clientIdentifier;

        bool operator==(const Request&) const = default;
    };
    struct Response {
        QString targetText;
        // The identifier of the request this answers; a translator may leave it out.
        std::optional<QString> clientIdentifier;

        bool operator==(const Response&) const = default;
    };

    virtual ~OnDeviceTranslationSession() = default;

    // Readies the session for translating; fails when the pair cannot be translated.
    virtual QCoro::Task<> prepareTranslation(CancelToken token) = 0;
    // Translates all requests in one call; it fails as a whole, never for single texts.
    virtual QCoro::Task<QList<Response>> translations(QList<Request> requests, CancelToken token) = 0;
};

// The machine's offline translator: which language pairs it can translate and sessions for them.
// Languages are catalogue codes ("en", "es", "pt-BR"). Used from the thread that awaits it.
class OnDeviceTranslation {
public:
    enum class PairStatus {
        installed,   // the pair's data is on this machine
        supported,   // the translator has the pair, but its data is not installed
        unsupported, // the translator has no such pair
    };

    virtual ~OnDeviceTranslation() = default;

    // Whether the translator itself is present; without it nothing else can be asked.
    virtual bool isAvailable() const = 0;
    // Asks anew on every call: packs can be installed while the application runs.
    virtual QCoro::Task<PairStatus> status(QString sourceCode, QString targetCode, CancelToken token) = 0;
    // A new session for a pair; its translations fail when the pair is not installed.
    virtual std::shared_ptr<OnDeviceTranslationSession> makeSession(QString sourceCode, QString targetCode) = 0;

    // What users read about this translator, in the interface language: its name ("Apertium"),
    // what to install to have it ("Install the apertium package"), and what to install so that a
    // pair it supports can be translated ("Install apertium-eng-spa"; empty when nothing known
    // brings the pair). Instructions are short imperative phrases without a final stop.
    virtual QString translatorName() const = 0;
    virtual QString translatorInstallInstruction() const = 0;
    virtual QString pairInstallInstruction(const QString& sourceCode, const QString& targetCode) const = 0;
};

// Fails a session's preparation or translations: the translator could not be run, or ended with
// an error of its own. description() is the user-facing message.
class OnDeviceTranslationError : public std::exception {
public:
    explicit OnDeviceTranslationError(QString detail);

    QString detail() const { return m_detail; }
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_detail;
    QByteArray m_what;
};

} // namespace Platform
