#include "UI/Selection/SelectionAccessibilityNotice.h"

#include "App/AppSettings.h"
#include "App/Permissions.h"
#include "App/QuickActionStatus.h"
#include "Capture/Selection/SelectionAction.h"
#include "Platform/InputMonitor.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "Util/Localization.h"
#include "Util/ProductIdentity.h"

#include <QWidget>

namespace {

QPointF pointerLocation()
{
    auto* screens = Platform::Services::get<Platform::Screens>();
    return screens ? screens->pointerLocation() : QPointF();
}

bool accessibilityOff()
{
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    return privacy && !privacy->isAccessibilityTrusted(false);
}

// A selection in one of our own windows is read without the bus.
bool inAnotherApplication()
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    const std::optional<Platform::RunningApplication> front
        = workspace ? workspace->frontmostApplication() : std::nullopt;
    return front && !(front->bundleIdentifier && ProductIdentity::familyBundleIDs.contains(*front->bundleIdentifier));
}

} // namespace

SelectionAccessibilityNotice& SelectionAccessibilityNotice::shared()
{
    static auto* instance = new SelectionAccessibilityNotice;
    return *instance;
}

SelectionAccessibilityNotice::SelectionAccessibilityNotice(QObject* parent)
    : QObject(parent)
    , m_report([] { Permissions::reportMissingAccessibility(L("Word translation")); })
{
}

void SelectionAccessibilityNotice::install()
{
    if (m_connection)
        return;
    const std::shared_ptr<Platform::InputMonitor> monitor = Platform::Services::shared<Platform::InputMonitor>();
    if (!monitor || !monitor->start())
        return;
    m_connection = connect(monitor.get(), &Platform::InputMonitor::inputObserved, this,
                           &SelectionAccessibilityNotice::handle, Qt::QueuedConnection);
}

void SelectionAccessibilityNotice::stop()
{
    disconnect(m_connection);
    m_connection = {};
    m_mouseStart.reset();
}

void SelectionAccessibilityNotice::handle(const Platform::InputEvent& event)
{
    using Kind = Platform::InputEvent::Kind;
    if (m_shown || event.isOwn)
        return;
    if (event.kind == Kind::leftMouseDown) {
        m_mouseStart = pointerLocation();
        return;
    }
    bool selects = false;
    if (event.kind == Kind::leftMouseUp) {
        selects = event.clickCount > 1
                  || (m_mouseStart && SelectionToolbarController::isSelectionDrag(*m_mouseStart, pointerLocation()));
        m_mouseStart.reset();
    } else if (event.kind == Kind::keyUp && event.keyCode) {
        selects = SelectionGesture::isKeyboardSelection(quint16(*event.keyCode), event.modifierFlags);
    }
    // The cheap tests first: every click and key release on the desktop arrives here.
    if (!selects || !AppSettings::shared().showSelectionToolbar() || !accessibilityOff() || !inAnotherApplication())
        return;
    m_shown = true;
    if (m_report)
        m_report();
}
#include "moc_SelectionAccessibilityNotice.cpp"
