#pragma once

// The text forms of the permission types that the suite compares (see Regression::describe).

#include "App/Permissions.h"
#include "App/Regression/RegressionAssert.h"

// Its raw value is its case name.
inline QString regressionCaseName(Permissions::SettingsPane pane) {
    return Permissions::rawValue(pane);
}

inline QString regressionTypeName(Permissions::SettingsPane) {
    return QStringLiteral("Permissions.SettingsPane");
}
