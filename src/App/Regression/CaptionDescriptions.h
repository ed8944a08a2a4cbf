/*
 * Prints a caption issue as a record of its kind and details, using the field and record helpers
 * of the core descriptions. The kind's case name and type name come from free functions in the
 * global namespace, where the enumeration lives, so argument-dependent lookup can find them from a
 * template.
 */
#pragma once

// The text forms of the live captions' types that the suite compares (see Regression::describe).

#include "App/Regression/CoreDescriptions.h"
#include "App/Regression/PermissionDescriptions.h"
#include "UI/Captions/LiveCaptionsIssue.h"

inline QString regressionCaseName(LiveCaptionsIssue::Kind kind) {
    using Kind = LiveCaptionsIssue::Kind;
    switch (kind) {
    case Kind::dictationDisabled:
        return QStringLiteral("dictationDisabled");
    case Kind::microphonePermission:
        return QStringLiteral("microphonePermission");
    case Kind::speechPermission:
        return QStringLiteral("speechPermission");
    case Kind::screenRecordingPermission:
        return QStringLiteral("screenRecordingPermission");
    case Kind::restricted:
        return QStringLiteral("restricted");
    case Kind::languageUnavailable:
        return QStringLiteral("languageUnavailable");
    case Kind::noMicrophone:
        return QStringLiteral("noMicrophone");
    case Kind::noSpeech:
        return QStringLiteral("noSpeech");
    case Kind::interrupted:
        return QStringLiteral("interrupted");
    }
    // Reached only by a value that has no case above, which then prints as its number.
    return QString::number(int(kind));
}

inline QString regressionTypeName(LiveCaptionsIssue::Kind) {
    return QStringLiteral("LiveCaptionsIssue.Kind");
}

namespace Regression {

template <>
struct describe<LiveCaptionsIssue> {
    // Both forms are the same text, so an issue shows its type name even when it is compared
    // directly.
    static QString plain(const LiveCaptionsIssue& value) { return debug(value); }
    static QString debug(const LiveCaptionsIssue& value) {
        return detail::record(QStringLiteral("LiveCaptionsIssue"),
                              {detail::field("kind", value.kind), detail::field("details", value.details)});
    }
};

} // namespace Regression
