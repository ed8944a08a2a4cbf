/*
 * Builds the bare, unowned top-level window that click-through overlays draw in, and uses its
 * translucency attribute to remember whether the display was compositing when the window was made.
 */
#include "UI/Office/OfficeClickThroughWindow.h"

#include "Platform/Compositor.h"
#include "Platform/Services.h"

#include <QWidget>

namespace OfficeClickThroughWindow {

QWidget* make(const QString& objectName)
{
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                            | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput
                                            | Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint);
    window->setObjectName(objectName);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setFocusPolicy(Qt::NoFocus);
    // Decided before the native window exists: the visual is chosen when it is created.
    const auto* compositor = Platform::Services::get<Platform::Compositor>();
    // With no compositor service, or an inactive one, the window stays opaque and isComposited
    // answers false for it.
    if (compositor && compositor->isActive()) {
        window->setAttribute(Qt::WA_TranslucentBackground);
        window->setAttribute(Qt::WA_NoSystemBackground);
    }
    // It has no parent and is still hidden, so the caller must show and delete it.
    return window;
}

bool isComposited(const QWidget* window)
{
    return window && window->testAttribute(Qt::WA_TranslucentBackground);
}

} // namespace OfficeClickThroughWindow
