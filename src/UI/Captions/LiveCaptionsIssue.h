#pragma once

#include "App/Permissions.h"
#include "Platform/SpeechRecognizer.h"

#include <QString>

#include <optional>

// Why live captions cannot run: a kind, which decides the texts and the settings page offered,
// and details for the technical record.
class LiveCaptionsIssue {
public:
    enum class Kind {
        dictationDisabled,
        microphonePermission,
        speechPermission,
        screenRecordingPermission,
        restricted,
        languageUnavailable,
        noMicrophone,
        noSpeech,
        interrupted,
    };

    // The deepest chain of underlying errors that recognition() reads.
    static constexpr int maximumChainLength = 8;

    Kind kind = Kind::interrupted;
    std::optional<QString> details;

    // The issue of a recognition error: its chain of underlying errors is walked from the
    // innermost outwards and the first error that names a known cause decides; every error of
    // the chain is one line of the details.
    static LiveCaptionsIssue recognition(const Platform::SpeechError& error);

    // In the interface language.
    QString title() const;
    QString message() const;
    QString settingsLabel() const;
    // The settings page that may fix it; none for a restriction or an interruption.
    std::optional<Permissions::SettingsPane> settingsPane() const;

    bool operator==(const LiveCaptionsIssue&) const = default;
};
