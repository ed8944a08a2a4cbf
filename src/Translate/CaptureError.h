#pragma once

#include "Translate/BrowserProfile.h"

#include <QByteArray>
#include <QString>

#include <exception>

// Why a capture method could not read the user's page or window.
class CaptureError : public std::exception {
public:
    enum class Kind { javascriptFromAppleEventsDisabled, permissionMissing, emptyContent, providerUnavailable, noTarget };

    // `instructions`: how to run page scripts after all (BrowserScriptAccess::instructions).
    static CaptureError javascriptFromAppleEventsDisabled(const BrowserProfile& profile, const QString& instructions);
    // A complete, user-facing message.
    static CaptureError permissionMissing(const QString& message);
    // The application or browser that gave no text.
    static CaptureError emptyContent(const QString& source);
    // A complete, user-facing message.
    static CaptureError providerUnavailable(const QString& message);
    static CaptureError noTarget();

    Kind kind() const { return m_kind; }
    const BrowserProfile& profile() const { return m_profile; }
    // The payload of permissionMissing, emptyContent and providerUnavailable; the instructions of
    // javascriptFromAppleEventsDisabled.
    QString message() const { return m_text; }

    // The user-facing text, in the interface language.
    QString description() const;
    const char* what() const noexcept override;

    bool operator==(const CaptureError& other) const
    {
        return m_kind == other.m_kind && m_text == other.m_text && m_profile == other.m_profile;
    }

private:
    CaptureError(Kind kind, QString text, BrowserProfile profile = {});

    Kind m_kind;
    QString m_text;
    BrowserProfile m_profile;
    mutable QByteArray m_what;
};
