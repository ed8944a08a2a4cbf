#pragma once

// Stand-ins for the capsule and the workbench window that record what they are asked, for tests
// of features that hide the capsule while they cover the screens or show the workbench.

#include "App/AppState.h"
#include "App/RunSeams.h"

#include <QList>

namespace TestSupport {

class RecordingCapsule final : public CapsulePresenter {
public:
    void sync() override { ++syncs; }
    void syncSize() override { ++syncSizes; }
    void setSuspendedForCapture(bool suspended) override { states.append(suspended); }
    // Whether the last request kept the capsule off the screen.
    bool suspended() const { return !states.isEmpty() && states.last(); }

    QList<bool> states;
    int syncs = 0;
    int syncSizes = 0;
};

class RecordingWorkbench final : public WorkbenchPresenter {
public:
    void show(AppState::MainPane pane) override { panes.append(pane); }
    QList<AppState::MainPane> panes;
};

} // namespace TestSupport
