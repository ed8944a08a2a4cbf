#pragma once

#include <QException>
#include <QString>
#include <QStringList>

// The one failure type of the engines and of every translating feature. description() is the
// message the user sees, in the current interface language.
class TranslateError : public QException {
public:
    enum class Kind { notConfigured, http, badResponse, notJSON, unsupportedPair, allProvidersFailed };

    // `what` names the missing piece (or is a whole sentence), already localised by the caller.
    static TranslateError notConfigured(const QString& what);
    // `body` is the reply's text; the message shows at most its first 300 characters.
    static TranslateError http(int status, const QString& body);
    static TranslateError badResponse(const QString& detail);
    // A successful reply whose body is not JSON (an HTML page of a proxy, a wrong address):
    // `parserDetail` is the JSON reader's own message, for the log only.
    static TranslateError notJSON(const QString& parserDetail);
    // `message` is the complete, already localised message.
    static TranslateError unsupportedPair(const QString& message);
    static TranslateError allProvidersFailed(const QStringList& lines);

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    // The text payload: what is missing, the reply body, the detail or the message.
    QString text() const { return m_text; }
    QStringList lines() const { return m_lines; }

    QString description() const;
    QString errorDescription() const { return description(); }

    const char* what() const noexcept override { return m_what.constData(); }
    void raise() const override { throw *this; }
    TranslateError* clone() const override { return new TranslateError(*this); }

    // The longest body, in user-perceived characters, that an http message shows whole.
    static constexpr int maxBodyLength = 300;

private:
    TranslateError(Kind kind, int status, QString text, QStringList lines);

    Kind m_kind;
    int m_status = 0;
    QString m_text;
    QStringList m_lines;
    QByteArray m_what;
};
