#include "UI/Screen/CoveringWindow.h"

#include "App/AppState.h"
#include "App/RunSeams.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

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
    window->show();
    window->raise();
    window->activateWindow();
    QTimer::singleShot(0, window, [guarded = QPointer<QWidget>(window)] { grabInput(guarded, 25); });
}

void release(QWidget* window)
{
    if (!window)
        return;
    if (QWindow* handle = window->windowHandle()) {
        handle->setKeyboardGrabEnabled(false);
        handle->setMouseGrabEnabled(false);
    }
    window->hide();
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

} // namespace CoveringWindow
