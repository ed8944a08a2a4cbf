#pragma once

#include <QByteArray>
#include <QJsonParseError>
#include <QString>

#include <exception>

// A reply or file that should hold JSON does not. Passed on unchanged by the engines, like a
// transport failure; the detail (the parser's own message and offset) is for the log.
class JSONReadError : public std::exception {
public:
    explicit JSONReadError(const QJsonParseError& error);

    QString detail() const { return m_detail; }
    // The user-facing message.
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_detail;
    QByteArray m_what;
};
