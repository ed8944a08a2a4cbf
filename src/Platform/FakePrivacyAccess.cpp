/*
 * Answers from fields that a test sets and records the prompts, requests and addresses it
 * receives.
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
    return accessibilityTrusted;
}

void FakePrivacyAccess::openSettingsAddress(const QUrl& address, std::function<void(bool)> completion)
{
    openedAddresses.append(address);
    if (completion) {
        // The answer is fixed now, but the completion runs later from the event loop, never inside
        // this call.
        const bool opened = opens;
        QTimer::singleShot(0, [completion = std::move(completion), opened] { completion(opened); });
    }
}

} // namespace Platform
