#pragma once

#include <QWidget>

// The window of a floating panel: frameless, kept off the task bar, and able to take the
// keyboard (a text field inside receives typing) without ever becoming the application's main
// window. It has no Qt parent, so focusing it never activates or raises the main window or the
// window the user was working in.
//
// On a compositing display its background is translucent so a panel shell can round its
// corners; otherwise the shell shapes the window instead. Stacking (always on top or not),
// sizes and placement are each user's own.
class VeltoFocusablePanel : public QWidget {
    Q_OBJECT

public:
    // `extraFlags` are added to the frameless tool window's flags (e.g. Qt::WindowStaysOnTopHint).
    explicit VeltoFocusablePanel(Qt::WindowFlags extraFlags = {});

    // The panel may take keyboard focus.
    bool canBecomeKey() const { return true; }
    // The panel never becomes the application's main window.
    bool canBecomeMain() const { return false; }

    // Shows the panel in front and gives it the keyboard.
    void makeKeyAndOrderFront();
};
