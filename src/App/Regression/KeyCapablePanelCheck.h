#pragma once

#include <QCoro/QCoroTask>

#include <functional>

class VeltoFocusablePanel;

namespace RuntimeRegression {

// The key-capable panel check: a focusable floating panel holding a text field comes to the
// front, becomes the active window within a bounded wait, gives the field the keyboard, and the
// field takes text committed by an input method. Failures go to the regression log; the panel
// is hidden at the end either way.
//
// `bringToFront` replaces the panel's own makeKeyAndOrderFront() (tests: a panel that never
// becomes active).
QCoro::Task<> keyCapablePanelCheck(std::function<void(VeltoFocusablePanel&)> bringToFront = {});

} // namespace RuntimeRegression
