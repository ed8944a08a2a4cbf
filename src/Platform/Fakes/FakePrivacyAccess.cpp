/*
 * Answers permission questions from preset values and counts each request. Microphone and speech
 * questions give a ready future, or with answerLater an unfinished one whose promise waits in a
 * list until releaseAnswers() completes it.
 */
#include "Platform/PrivacyAccess.h"

#include <QTimer>

namespace Platform {

bool FakePrivacyAccess::isAccessibilityTrusted(bool prompt)
{
    if (prompt)
        ++accessibilityPrompts;
    return accessibilityTrusted;
}

bool FakePrivacyAccess::enableAccessibility()
{
    ++enableRequests;
    if (enableSucceeds)
        accessibilityTrusted = true;
    // Access that was already trusted gives true even when enabling is set to fail.
    return accessibilityTrusted;
}

void FakePrivacyAccess::openSettingsAddress(const QUrl& address, std::function<void(bool)> completion)
{
    openedAddresses.append(address);
    if (completion) {
        // The outcome is fixed at the time of the call, while the completion runs later from the
        // event loop.
        const bool opened = opens;
        QTimer::singleShot(0, [completion = std::move(completion), opened] { completion(opened); });
    }
}

namespace {

template <typename T>
QFuture<T> held(QList<std::shared_ptr<QPromise<T>>>& pending)
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    pending.append(promise);
    return promise->future();
}

template <typename T>
void answer(QList<std::shared_ptr<QPromise<T>>>& pending, T value)
{
    // The list is emptied before any promise finishes, so a continuation that asks again adds to a
    // fresh list, not to the one being walked.
    for (const auto& promise : std::exchange(pending, {})) {
        promise->addResult(value);
        promise->finish();
    }
}

} // namespace

QFuture<bool> FakePrivacyAccess::requestMicrophoneAccess()
{
    ++microphoneRequests;
    questions.append(QStringLiteral("microphone"));
    return answerLater ? held(m_heldMicrophone) : QtFuture::makeReadyFuture(microphoneGranted);
}

QFuture<PrivacyAccess::AuthorizationStatus> FakePrivacyAccess::requestSpeechRecognitionAuthorization()
{
    ++speechRequests;
    questions.append(QStringLiteral("speech"));
    return answerLater ? held(m_heldSpeech) : QtFuture::makeReadyFuture(speechStatus);
}

bool FakePrivacyAccess::releaseAnswers()
{
    // Worked out first, because the two calls below empty the lists. Held questions get the values
    // set at release, not those from when they were asked.
    const bool any = !m_heldMicrophone.isEmpty() || !m_heldSpeech.isEmpty();
    answer(m_heldMicrophone, microphoneGranted);
    answer(m_heldSpeech, speechStatus);
    return any;
}

} // namespace Platform
