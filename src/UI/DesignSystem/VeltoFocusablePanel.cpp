#include "UI/DesignSystem/VeltoFocusablePanel.h"

#include "Platform/Compositor.h"
#include "Platform/Services.h"

VeltoFocusablePanel::VeltoFocusablePanel(Qt::WindowFlags extraFlags)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | extraFlags)
{
    // Decided before the native window exists: the visual is chosen when it is created.
    const auto* compositor = Platform::Services::get<Platform::Compositor>();
    if (compositor && compositor->isActive()) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    setFocusPolicy(Qt::StrongFocus);
}

void VeltoFocusablePanel::makeKeyAndOrderFront()
{
    show();
    raise();
    activateWindow();
}
#include "moc_VeltoFocusablePanel.cpp"
