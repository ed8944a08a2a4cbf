#pragma once

#include <QString>

// What a run of the dispatcher does; each mode has its own workflow.
enum class RunMode { panel, panelOCR, inject, restore, retranslate, summarize, officeCopy, officeInPlace, officeRollback, smart };

// The case name, as log messages write it ("panelOCR").
inline QString runModeName(RunMode mode)
{
    switch (mode) {
    case RunMode::panel: return QStringLiteral("panel");
    case RunMode::panelOCR: return QStringLiteral("panelOCR");
    case RunMode::inject: return QStringLiteral("inject");
    case RunMode::restore: return QStringLiteral("restore");
    case RunMode::retranslate: return QStringLiteral("retranslate");
    case RunMode::summarize: return QStringLiteral("summarize");
    case RunMode::officeCopy: return QStringLiteral("officeCopy");
    case RunMode::officeInPlace: return QStringLiteral("officeInPlace");
    case RunMode::officeRollback: return QStringLiteral("officeRollback");
    case RunMode::smart: return QStringLiteral("smart");
    }
    return {};
}
