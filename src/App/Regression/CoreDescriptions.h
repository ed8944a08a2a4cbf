/*
 * Produces the compared text by two routes. Plain enumerations supply a case name and a type name
 * through free functions, while records and cases with payloads specialize describe. Records give
 * the same text for both forms, and the types printed as cases give the bare case in plain and put
 * the qualified type path before it in debug. The helpers in detail build both kinds of text and
 * also serve the account and caption descriptions, so a change to their punctuation alters the
 * text of those types too.
 */
#pragma once

// The text forms of the application core's types that the suite compares (see
// Regression::describe): enumeration cases by name, records as their type and fields.

#include "App/Capsule/TargetMonitor.h"
#include "App/CustomSelectionAction.h"
#include "App/QuickActionStatus.h"
#include "App/Regression/RegressionAssert.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Hotkey/HotkeySpec.h"
#include "Translate/BrowserProfile.h"
#include "Translate/CaptureError.h"

// Overloaded on the enumeration type and kept outside Regression, so argument-dependent lookup
// finds it in the enumeration's own namespace.
inline QString regressionCaseName(QuickActionStatus::Phase phase) {
    switch (phase) {
    case QuickActionStatus::Phase::idle:
        return QStringLiteral("idle");
    case QuickActionStatus::Phase::running:
        return QStringLiteral("running");
    case QuickActionStatus::Phase::ready:
        return QStringLiteral("ready");
    case QuickActionStatus::Phase::failed:
        return QStringLiteral("failed");
    case QuickActionStatus::Phase::cancelled:
        return QStringLiteral("cancelled");
    }
    // The switch has no default label, which lets a compiler warn about a phase without a name; a
    // value outside the list, say 9, prints as "9".
    return QString::number(int(phase));
}

// Only the parameter's type matters, to pick the overload; its value is not read.
inline QString regressionTypeName(QuickActionStatus::Phase) {
    return QStringLiteral("QuickActionStatus.Phase");
}

inline QString regressionCaseName(TargetMonitor::Kind kind) {
    switch (kind) {
    case TargetMonitor::Kind::web:
        return QStringLiteral("web");
    case TargetMonitor::Kind::document:
        return QStringLiteral("document");
    case TargetMonitor::Kind::application:
        return QStringLiteral("application");
    }
    return QString::number(int(kind));
}

inline QString regressionTypeName(TargetMonitor::Kind) {
    return QStringLiteral("TargetMonitor.Kind");
}

inline QString regressionCaseName(BrowserProfile::Dialect dialect) {
    // Two-way choice without a numeric fallback: whatever is not safari prints as chromium, so a
    // further dialect needs its own branch here.
    return dialect == BrowserProfile::Dialect::safari ? QStringLiteral("safari") : QStringLiteral("chromium");
}

inline QString regressionTypeName(BrowserProfile::Dialect) {
    return QStringLiteral("BrowserProfile.Dialect");
}

namespace Regression {

namespace detail {

// "name: value" in the debugging form of the value.
template <typename T>
QString field(const char* name, const T& value) {
    // The name is read as Latin-1, so it must not hold characters outside that set.
    return QString::fromLatin1(name) + QStringLiteral(": ") + describe<T>::debug(value);
}

// A record nested anywhere: "VeltoraPro.Type(field: value, ...)".
inline QString record(const QString& typePath, const QStringList& fields) {
    // Fields keep the order the caller lists them in, which makes that order part of the compared
    // text. An empty list leaves just the type with "()".
    return qualified(typePath) + QLatin1Char('(') + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// An enumeration case with one payload: "name(payload)".
template <typename T>
QString caseWith(const QString& name, const T& payload) {
    // The payload takes its debug form even when the case itself is printed plain, so a record
    // inside a case keeps its type name.
    return name + QLatin1Char('(') + describe<T>::debug(payload) + QLatin1Char(')');
}

} // namespace detail

// A specialization must be declared before the first use that would instantiate it, so a type
// printed inside another one belongs above it.
template <>
struct describe<HotkeySpec> {
    static QString plain(const HotkeySpec& value) { return debug(value); }
    static QString debug(const HotkeySpec& value) {
        return detail::record(QStringLiteral("HotkeySpec"), {detail::field("keyCode", value.keyCode),
                                                            detail::field("carbonModifiers", value.carbonModifiers)});
    }
};

template <>
struct describe<BrowserProfile> {
    static QString plain(const BrowserProfile& value) { return debug(value); }
    static QString debug(const BrowserProfile& value) {
        return detail::record(QStringLiteral("BrowserProfile"),
                              {detail::field("bundleID", value.bundleID),
                               detail::field("appleScriptName", value.appleScriptName),
                               detail::field("displayName", value.displayName), detail::field("dialect", value.dialect)});
    }
};

template <>
struct describe<CaptureError> {
    // Unlike a record, the plain form leaves out the type: an error without a target prints as
    // "noTarget", and debug puts "CaptureError." and its qualifier in front.
    static QString plain(const CaptureError& value) {
        switch (value.kind()) {
        case CaptureError::Kind::javascriptFromAppleEventsDisabled:
            return detail::caseWith(QStringLiteral("javascriptFromAppleEventsDisabled"), value.profile());
        case CaptureError::Kind::permissionMissing:
            return detail::caseWith(QStringLiteral("permissionMissing"), value.message());
        case CaptureError::Kind::emptyContent:
            return detail::caseWith(QStringLiteral("emptyContent"), value.message());
        case CaptureError::Kind::providerUnavailable:
            return detail::caseWith(QStringLiteral("providerUnavailable"), value.message());
        case CaptureError::Kind::noTarget:
            break;
        }
        // Shared by noTarget and by a kind that has no case above, so such a kind prints as
        // noTarget and not as a number.
        return QStringLiteral("noTarget");
    }
    static QString debug(const CaptureError& value) { return qualified(QStringLiteral("CaptureError.")) + plain(value); }
};

template <>
struct describe<BrowserScriptAccess::Check> {
    using Kind = BrowserScriptAccess::Check::Kind;
    // The message appears only for automationDenied and failed. For the other kinds it is dropped,
    // so two ready checks with different messages print alike.
    static QString plain(const BrowserScriptAccess::Check& value) {
        switch (value.kind) {
        case Kind::automationDenied:
            return detail::caseWith(QStringLiteral("automationDenied"), value.message);
        case Kind::failed:
            return detail::caseWith(QStringLiteral("failed"), value.message);
        case Kind::ready:
            return QStringLiteral("ready");
        case Kind::notInstalled:
            return QStringLiteral("notInstalled");
        case Kind::notRunning:
            return QStringLiteral("notRunning");
        case Kind::webpageRequired:
            return QStringLiteral("webpageRequired");
        case Kind::switchOff:
            return QStringLiteral("switchOff");
        }
        return QString::number(int(value.kind));
    }
    static QString debug(const BrowserScriptAccess::Check& value) {
        return qualified(QStringLiteral("BrowserScriptAccess.Check.")) + plain(value);
    }
};

template <>
struct describe<CustomSelectionAction> {
    static QString plain(const CustomSelectionAction& value) { return debug(value); }
    // The id is joined by hand because field would apply the debug form; an id of abc gives "id:
    // abc" as the first entry.
    static QString debug(const CustomSelectionAction& value) {
        // The identifier prints bare, the way an identifier value prints nested.
        return detail::record(QStringLiteral("CustomSelectionAction"),
                              {QStringLiteral("id: ") + value.id, detail::field("title", value.title),
                               detail::field("icon", value.icon), detail::field("prompt", value.prompt),
                               detail::field("enabled", value.enabled)});
    }
};

} // namespace Regression
