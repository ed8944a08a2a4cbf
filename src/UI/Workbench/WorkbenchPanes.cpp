/*
 * Keeps the view factories in one process-wide registry, indexed by pane and by sheet. A setter
 * replaces what its slot held, and a getter hands out a copy, which is empty while nothing has
 * been set.
 */
#include "UI/Workbench/WorkbenchPanes.h"

#include "Util/Localization.h"

#include <array>

namespace {

struct Registry {
    // Sized by the pane's raw values, whereas the sheet count is written out and must grow with
    // Sheet.
    std::array<WorkbenchPanes::Factory, std::size(AppState::MainPane::rawValues)> panes;
    std::array<WorkbenchPanes::Factory, 2> sheets;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

void WorkbenchPanes::setPaneFactory(AppState::MainPane pane, Factory factory)
{
    registry().panes[pane.index()] = std::move(factory);
}

WorkbenchPanes::Factory WorkbenchPanes::paneFactory(AppState::MainPane pane)
{
    return registry().panes[pane.index()];
}

void WorkbenchPanes::setSheetFactory(Sheet sheet, Factory factory)
{
    registry().sheets[std::size_t(sheet)] = std::move(factory);
}

WorkbenchPanes::Factory WorkbenchPanes::sheetFactory(Sheet sheet)
{
    return registry().sheets[std::size_t(sheet)];
}

void WorkbenchPanes::resetForTesting()
{
    registry() = Registry();
}

QString WorkbenchPanes::unavailableText()
{
    return L("Not available in this version yet.");
}
