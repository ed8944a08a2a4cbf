#include "UI/Screen/CoveringWindow.h"

#include "App/AppState.h"
#include "App/RunSeams.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

// The covering windows presented and not yet released.
QList<QPointer<QWidget>>& coveringWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// The floating windows of ours that a capture took off the screen, to show again after it.
QList<QPointer<QWidget>>& hiddenForCapture()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// A grab that fails on a window the server has not mapped yet is asked again shortly; a
// covering window that cannot hold the keyboard would let keys reach the application below.
void grabInput(QPointer<QWidget> window, int attemptsLeft)
{
    if (!window || !window->isVisible())
        return;
    QWindow* handle = window->windowHandle();
    const bool keyboard = handle && handle->setKeyboardGrabEnabled(true);
    const bool pointer = handle && handle->setMouseGrabEnabled(true);
    if ((!keyboard || !pointer) && attemptsLeft > 0)
        QTimer::singleShot(20, window, [window, attemptsLeft] { grabInput(window, attemptsLeft - 1); });
}

} // namespace

namespace CoveringWindow {

Qt::WindowFlags flags()
{
    return Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint
        | Qt::NoDropShadowWindowHint;
}

void present(QWidget* window, const QRectF& frameYUp)
{
    window->setGeometry(ScreenGeometry::fromYUp(frameYUp, ScreenGeometry::primaryGeometry()).toAlignedRect());
    coveringWindows().removeAll(nullptr);
    if (!coveringWindows().contains(window))
        coveringWindows().append(window);
    window->show();
    window->raise();
    window->activateWindow();
    QTimer::singleShot(0, window, [guarded = QPointer<QWidget>(window)] { grabInput(guarded, 25); });
}

void release(QWidget* window)
{
    if (!window)
        return;
    coveringWindows().removeAll(window);
    coveringWindows().removeAll(nullptr);
    if (QWindow* handle = window->windowHandle()) {
        handle->setKeyboardGrabEnabled(false);
        handle->setMouseGrabEnabled(false);
    }
    window->hide();
}

bool isCovering()
{
    for (const QPointer<QWidget>& window : std::as_const(coveringWindows())) {
        if (window && window->isVisible())
            return true;
    }
    return false;
}

QRectF screensUnion()
{
    QRectF frame;
    if (auto* service = Platform::Services::get<Platform::Screens>()) {
        for (const auto& screen : service->screens())
            frame = frame.united(screen.frame);
    }
    return frame;
}

void suspendCapsule(bool suspended)
{
    if (const auto& capsule = AppState::shared().seams().capsule) {
        capsule->setSuspendedForCapture(suspended);
        capsule->sync();
    }
}

void suspendOwnWindows(bool suspended)
{
    suspendCapsule(suspended);
    if (suspended)
        takeFloatingWindowsOff();
    else
        bringFloatingWindowsBack();
}

bool isFloatingWindow(const QWidget* widget)
{
    if (!widget || !widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    // Menus and tooltips close by themselves; ordinary windows are the user's to picture.
    if (type == Qt::Popup || type == Qt::ToolTip)
        return false;
    return type == Qt::Tool || widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void takeFloatingWindowsOff()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || !isFloatingWindow(widget) || hiddenForCapture().contains(widget))
            continue;
        hiddenForCapture().append(widget);
        widget->hide();
    }
}

void bringFloatingWindowsBack()
{
    const QList<QPointer<QWidget>> hidden = std::exchange(hiddenForCapture(), {});
    for (const QPointer<QWidget>& widget : hidden) {
        if (widget)
            widget->show();
    }
}

} // namespace CoveringWindow
