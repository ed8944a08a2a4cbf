/*
 * Turns a failure of live captions into what the user sees and can do about it. A recognition
 * error is first reduced to a kind: recognition() flattens its chain of underlying errors, looks
 * each link up in a small table and keeps the whole chain as text for the details. From then on
 * the kind alone selects the title, the message, the button label and the settings page; the
 * details play no part in that choice. The kind starts as an interruption, which is also what the
 * switches fall back to.
 */
#include "UI/Captions/LiveCaptionsIssue.h"

#include "Util/Localization.h"

#include <QList>
#include <QStringList>

using Pane = Permissions::SettingsPane;

namespace {

// One table row. A row matches only when both the domain and the code agree, so the same number in
// another domain means nothing here.
struct KnownCause {
    // A plain C string keeps the table constexpr; knownKind() wraps it in QLatin1String to compare
    // it, so domains must stay within Latin-1.
    const char* domain;
    qint64 code;
    LiveCaptionsIssue::Kind kind;
};

// Causes that the recognition services of the desktop report in these domains and codes.
constexpr KnownCause knownCauses[] = {
    {"kLSRErrorDomain", 201, LiveCaptionsIssue::Kind::dictationDisabled},
    {"kLSRErrorDomain", 102, LiveCaptionsIssue::Kind::languageUnavailable},
    {"kAFAssistantErrorDomain", 1700, LiveCaptionsIssue::Kind::speechPermission},
    {"kAFAssistantErrorDomain", 1110, LiveCaptionsIssue::Kind::noSpeech},
};

// Looks at this one error only and ignores what lies beneath it; walking the chain is left to
// recognition(). The integer is compared before the string, so most rows are dismissed cheaply.
std::optional<LiveCaptionsIssue::Kind> knownKind(const Platform::SpeechError& error)
{
    for (const KnownCause& cause : knownCauses) {
        if (error.code() == cause.code && error.domain() == QLatin1String(cause.domain))
            return cause.kind;
    }
    // No match is an ordinary result: the caller then tries the next link outwards.
    return std::nullopt;
}

} // namespace

LiveCaptionsIssue LiveCaptionsIssue::recognition(const Platform::SpeechError& error)
{
    // Holds pointers into the caller's error, outermost first. They are used only during this
    // call; the returned issue carries copied text.
    QList<const Platform::SpeechError*> chain{&error};
    // The length is tested before each append, so the chain holds at most 8 links including the
    // error itself. A ninth is neither listed nor able to decide the kind.
    while (chain.size() < maximumChainLength && chain.last()->underlying())
        chain.append(chain.last()->underlying());

    // The lines keep the chain's order, outermost error first, although the kind is searched for
    // from the other end.
    QStringList lines;
    for (const Platform::SpeechError* link : chain)
        lines.append(QStringLiteral("%1 (%2) · %3").arg(link->domain()).arg(link->code()).arg(link->description()));

    Kind kind = Kind::interrupted;
    // Reverse order lets the root cause win over its wrapper: code 1110 of kAFAssistantErrorDomain
    // around code 201 of kLSRErrorDomain gives dictationDisabled, not noSpeech.
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        if (const std::optional<Kind> known = knownKind(**it)) {
            kind = *known;
            break;
        }
    }
    return LiveCaptionsIssue{kind, lines.join(QLatin1Char('\n'))};
}

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// kind. Interruption breaks out to the final return, which also gives the function a value on
// every path.
QString LiveCaptionsIssue::title() const
{
    switch (kind) {
    case Kind::dictationDisabled:
        return L("System dictation needs to be turned on");
    case Kind::microphonePermission:
        return L("Microphone permission required");
    case Kind::speechPermission:
        return L("Speech recognition permission required");
    case Kind::screenRecordingPermission:
        return L("Requires screen and system audio recording permissions");
    case Kind::restricted:
        return L("Subtitles are limited by the system");
    case Kind::languageUnavailable:
        return L("The current voice language is not ready yet");
    case Kind::noMicrophone:
        return L("No microphone available");
    case Kind::noSpeech:
        return L("Voice not recognized yet");
    case Kind::interrupted:
        break;
    }
    return L("Speech recognition has been interrupted");
}

QString LiveCaptionsIssue::message() const
{
    switch (kind) {
    case Kind::dictationDisabled:
        return L("The system has Siri and dictation turned off, and real-time subtitles are temporarily unable to "
                 "recognize sounds. Please enable dictation in \"System Settings → Keyboard → Dictation\", wait "
                 "until the selected language is ready, and then return here to try again.");
    case Kind::microphonePermission:
        return L("Please allow Veltora Pro to use the microphone in \"System Settings → Privacy & Security → "
                 "Microphone\" and try again.");
    case Kind::speechPermission:
        return L("Please allow Veltora Pro to use speech recognition in \"System Settings → Privacy & Security → "
                 "Speech Recognition\" and try again.");
    case Kind::screenRecordingPermission:
        return L("Capturing system sounds requires the macOS \"Screen and System Audio Recording\" permission. "
                 "Please enable Veltora Pro permissions in the system settings, restart the application if "
                 "necessary and try again.");
    case Kind::restricted:
        return L("The system has restricted microphone or speech recognition permissions. Please check screen time "
                 "or device management limits; managed devices may require contacting an administrator.");
    case Kind::languageUnavailable:
        // Speech is recognised on this computer with the US English model alone.
        return L("The local recognition service has no language resource for the selected voice language. Speech "
                 "is recognized on this computer in English (US), from the package pocketsphinx-en-us: select an "
                 "English voice language, or install that package if it is missing, and try again.");
    case Kind::noMicrophone:
        return L("Please select an available microphone in the sound settings of your desktop (Input) and try "
                 "again.");
    case Kind::noSpeech:
        return L("No voice was recognized this time. Please check the microphone input and try again by speaking "
                 "into the microphone.");
    case Kind::interrupted:
        break;
    }
    return L("The system speech recognition service is temporarily unable to continue. This subtitle record has "
             "been retained and can be tried again.");
}

// Must stay in step with settingsPane(), which groups the kinds in the same way: the label names
// the page that the button would open. The kinds without a page get the general label.
QString LiveCaptionsIssue::settingsLabel() const
{
    switch (kind) {
    case Kind::dictationDisabled:
    case Kind::languageUnavailable:
        return L("Open dictation settings");
    case Kind::microphonePermission:
        return L("Turn on microphone permission");
    case Kind::speechPermission:
        return L("Turn on voice recognition permissions");
    case Kind::screenRecordingPermission:
        return L("Turn on screen recording and system audio permissions");
    case Kind::noMicrophone:
    case Kind::noSpeech:
        return L("Open sound settings");
    case Kind::restricted:
    case Kind::interrupted:
        break;
    }
    return L("Open system settings");
}

// An empty result means there is no page to offer, so a caller must test it before opening
// anything.
std::optional<Permissions::SettingsPane> LiveCaptionsIssue::settingsPane() const
{
    switch (kind) {
    case Kind::dictationDisabled:
    case Kind::languageUnavailable:
        return Pane::dictation;
    case Kind::microphonePermission:
        return Pane::microphone;
    case Kind::speechPermission:
        return Pane::speechRecognition;
    case Kind::screenRecordingPermission:
        return Pane::screenRecording;
    case Kind::noMicrophone:
    case Kind::noSpeech:
        return Pane::soundInput;
    case Kind::restricted:
    case Kind::interrupted:
        break;
    }
    return std::nullopt;
}
