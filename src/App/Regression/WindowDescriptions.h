#pragma once

// The text forms of the capsule, workbench and clipboard types that the suite compares (see
// Regression::describe).

#include "App/AppState.h"
#include "App/Capsule/CapsuleDockEdge.h"
#include "App/Clipboard/ClipboardItem.h"
#include "App/Regression/RegressionAssert.h"
#include "UI/Capsule/EdgeDockZone.h"
#include "Util/RawValueEnum.h"

inline QString regressionCaseName(EdgeDockZone zone) {
    switch (zone) {
    case EdgeDockZone::none:
        return QStringLiteral("none");
    case EdgeDockZone::body:
        return QStringLiteral("body");
    case EdgeDockZone::translate:
        return QStringLiteral("translate");
    case EdgeDockZone::expand:
        return QStringLiteral("expand");
    }
    return QString::number(int(zone));
}

inline QString regressionTypeName(EdgeDockZone) {
    return QStringLiteral("EdgeDockZone");
}

inline QString regressionCaseName(ClipboardItemKind kind) {
    return clipboardItemKindRawValue(kind);
}

inline QString regressionTypeName(ClipboardItemKind) {
    return QStringLiteral("ClipboardItemKind");
}

inline QString regressionTypeName(const CapsuleDockEdge&) {
    return QStringLiteral("CapsuleDockEdge");
}

inline QString regressionTypeName(const AppState::MainPane&) {
    return QStringLiteral("AppState.MainPane");
}

inline QString regressionTypeName(const AppState::SettingsTab&) {
    return QStringLiteral("AppState.SettingsTab");
}

namespace Regression {

// A case of a named enumeration: its raw value, which is its case name, bare at the top and
// qualified nested.
template <typename T>
    requires std::is_base_of_v<RawValueEnum<T>, T>
struct describe<T> {
    static QString plain(const T& value) { return value.rawValue(); }
    static QString debug(const T& value) {
        return qualified(regressionTypeName(value)) + QLatin1Char('.') + value.rawValue();
    }
};

} // namespace Regression
