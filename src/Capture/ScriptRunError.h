#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failed automation script, or a browser that could not run one.
class ScriptRunError : public std::exception {
public:
    enum class Kind { executionFailed, notRunning, webpageRequired };

    static ScriptRunError executionFailed(const QString& message, qint32 number);
    // The browser (by display name) runs but has no window.
    static ScriptRunError notRunning(const QString& displayName);
    static ScriptRunError webpageRequired();

    Kind kind() const { return m_kind; }
    // executionFailed: the message; notRunning: the display name.
    QString message() const { return m_text; }
    qint32 number() const { return m_number; }

    // The user-facing text, in the interface language.
    QString description() const;
    const char* what() const noexcept override;

    bool operator==(const ScriptRunError& other) const
    {
        return m_kind == other.m_kind && m_text == other.m_text && m_number == other.m_number;
    }

private:
    ScriptRunError(Kind kind, QString text, qint32 number);

    Kind m_kind;
    QString m_text;
    qint32 m_number = 0;
    mutable QByteArray m_what;
};
