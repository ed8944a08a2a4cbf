#pragma once

#include <QFuture>
#include <QPromise>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <memory>

namespace Platform {

// The privacy permissions only the user can grant, and the system settings where they are
// granted. Main thread only.
class PrivacyAccess {
public:
    // How the user grants Accessibility on this desktop: a record the system keeps per
    // application, granted in its settings (which only a reset tool can repair), or a switch of
    // the desktop that the application may turn on itself.
    enum class AccessibilityGrant { systemRecord, desktopSwitch };
    // Where the user stands on a permission that is asked for (microphone, speech recognition).
    enum class AuthorizationStatus { notDetermined, denied, restricted, authorized };

    virtual ~PrivacyAccess() = default;
    virtual AccessibilityGrant accessibilityGrant() const = 0;
    // Turns the desktop's accessibility switch on (desktopSwitch only); whether it is on
    // afterwards. Blocks briefly; safe off the main thread.
    virtual bool enableAccessibility() = 0;
    // Whether this process may read and drive other applications through the accessibility
    // interface. With `prompt`, the system may also ask the user to allow it.
    virtual bool isAccessibilityTrusted(bool prompt) = 0;
    // Whether this process may capture the screen, without asking.
    virtual bool screenCaptureGranted() = 0;
    // Asks for screen capture (the system may show its prompt); returns whether it is granted.
    virtual bool requestScreenCapture() = 0;
    // Opens a system settings address; `completion` (optional) learns whether anything opened,
    // and is always called later, never from inside this call.
    virtual void openSettingsAddress(const QUrl& address, std::function<void(bool opened)> completion) = 0;
    // Asks for the microphone (the system may show its prompt); the future finishes with whether
    // it is granted, possibly much later.
    virtual QFuture<bool> requestMicrophoneAccess() = 0;
    virtual AuthorizationStatus microphoneAuthorizationStatus() = 0;
    // Asks for speech recognition; the future finishes with the status.
    virtual QFuture<AuthorizationStatus> requestSpeechRecognitionAuthorization() = 0;
};

// On X11 the accessibility interface is the AT-SPI bus: other applications can be read while
// the bus is enabled (org.a11y.Status.IsEnabled), a switch any program of the session may turn
// on. Applications that were running before it was turned on may stay unreadable until they
// start again. Screen capture needs no permission on X11, and no desktop gate stands before the
// microphone or speech recognition (which runs on this machine), so both are granted. The system
// settings addresses have no counterpart here, so none of them opens but those of the sound
// input and the microphone, which open the desktop's sound settings.
class LinuxPrivacyAccess final : public PrivacyAccess {
public:
    AccessibilityGrant accessibilityGrant() const override { return AccessibilityGrant::desktopSwitch; }
    bool enableAccessibility() override;
    bool isAccessibilityTrusted(bool prompt) override;
    bool screenCaptureGranted() override;
    bool requestScreenCapture() override;
    void openSettingsAddress(const QUrl& address, std::function<void(bool opened)> completion) override;
    QFuture<bool> requestMicrophoneAccess() override;
    AuthorizationStatus microphoneAuthorizationStatus() override { return AuthorizationStatus::authorized; }
    QFuture<AuthorizationStatus> requestSpeechRecognitionAuthorization() override;
};

// The desktop's sound settings as a program and its arguments: "gnome-control-center sound", else
// "pavucontrol"; none when neither is installed.
std::optional<QStringList> soundSettingsCommand();

// A stand-in whose answers the test sets and which records what was asked.
class FakePrivacyAccess final : public PrivacyAccess {
public:
    AccessibilityGrant accessibilityGrant() const override { return grant; }
    // Turns accessibilityTrusted on unless the test makes it fail.
    bool enableAccessibility() override;
    bool isAccessibilityTrusted(bool prompt) override;
    bool screenCaptureGranted() override { return screenCapture; }
    bool requestScreenCapture() override
    {
        ++screenCaptureRequests;
        return screenCapture;
    }
    void openSettingsAddress(const QUrl& address, std::function<void(bool opened)> completion) override;
    // Answer with the fields below, at once, or when the test releases them (`answerLater`).
    QFuture<bool> requestMicrophoneAccess() override;
    AuthorizationStatus microphoneAuthorizationStatus() override { return microphoneStatus; }
    QFuture<AuthorizationStatus> requestSpeechRecognitionAuthorization() override;
    // Answers the questions held so far, oldest first; whether there were any.
    bool releaseAnswers();

    AccessibilityGrant grant = AccessibilityGrant::systemRecord;
    bool enableSucceeds = true;
    int enableRequests = 0;
    bool accessibilityTrusted = false;
    bool screenCapture = true;
    bool opens = true;
    int accessibilityPrompts = 0;
    int screenCaptureRequests = 0;
    QList<QUrl> openedAddresses;
    bool microphoneGranted = true;
    AuthorizationStatus microphoneStatus = AuthorizationStatus::authorized;
    AuthorizationStatus speechStatus = AuthorizationStatus::authorized;
    bool answerLater = false;
    int microphoneRequests = 0;
    int speechRequests = 0;
    // The questions in the order they were asked ("microphone", "speech").
    QList<QString> questions;

private:
    QList<std::shared_ptr<QPromise<bool>>> m_heldMicrophone;
    QList<std::shared_ptr<QPromise<AuthorizationStatus>>> m_heldSpeech;
};

} // namespace Platform
