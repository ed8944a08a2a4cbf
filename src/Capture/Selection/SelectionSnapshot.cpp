#include "Capture/Selection/SelectionSnapshot.h"

#include "Capture/Selection/WriteBackPlan.h"
#include "Capture/Selection/WriteBackSession.h"
#include "Platform/Pasteboard.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Util/Localization.h"
#include "Util/ProductIdentity.h"

using Platform::AX::element;
using Platform::AccessibleElement;

namespace {

const QString secureTextField = QStringLiteral("AXSecureTextField");

// The selection's box, flipped from the top-left space into the y-up one against the first
// screen; none unless the application gives a rectangle with a width and a height.
std::optional<QRectF> boundsOf(Platform::Accessibility& ax, const AccessibleElement& focused)
{
    const auto range = Platform::AX::range(ax.attribute(focused, QStringLiteral("AXSelectedTextRange")));
    if (!range)
        return std::nullopt;
    const std::optional<QRectF> rect = ax.boundsForRange(focused, *range);
    if (!rect || !(rect->width() > 0) || !(rect->height() > 0))
        return std::nullopt;
    double firstMaxY = 0;
    if (auto* screens = Platform::Services::get<Platform::Screens>()) {
        const QList<Platform::Screens::Screen> list = screens->screens();
        if (!list.isEmpty())
            firstMaxY = list.first().frame.bottom();
    }
    // QRectF::bottom() is y + height, the maximum y in either space.
    return QRectF(rect->x(), firstMaxY - rect->bottom(), rect->width(), rect->height());
}

// The application's selected text: the desktop's PRIMARY selection, counted only while a window
// of that application owns it.
QCoro::Task<std::optional<QString>> applicationSelectedText(qint64 processIdentifier)
{
    auto* board = Platform::Services::get<Platform::Pasteboard>();
    if (!board || processIdentifier <= 0)
        co_return std::nullopt;
    QCoro::Task<std::optional<Platform::SelectedText>> reading = board->primarySelection();
    const std::optional<Platform::SelectedText> primary = co_await reading;
    if (!primary || primary->ownerProcessIdentifier != processIdentifier)
        co_return std::nullopt;
    co_return primary->text;
}

} // namespace

QString SelectionSnapshot::originalSelectionDescription()
{
    return L("Original selection");
}

QString SelectionSnapshot::unverifiableNote()
{
    return L("The original selection cannot be verified, please copy the translation and use it in the input box.");
}

QString SelectionSnapshot::currentApplicationName()
{
    return L("Current application");
}

std::optional<QString> SelectionSnapshot::string(const AccessibleElement& element, const QString& attribute)
{
    auto* ax = Platform::Services::get<Platform::Accessibility>();
    if (!ax)
        return std::nullopt;
    return Platform::AX::string(ax->attribute(element, attribute));
}

QCoro::Task<std::optional<SelectionSnapshot>> SelectionSnapshot::capture(Platform::RunningApplication app)
{
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    auto* ax = Platform::Services::get<Platform::Accessibility>();
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!privacy || !ax || !privacy->isAccessibilityTrusted(false))
        co_return std::nullopt;
    if (workspace && workspace->isTerminated(app))
        co_return std::nullopt;
    if (app.bundleIdentifier && ProductIdentity::familyBundleIDs.contains(*app.bundleIdentifier))
        co_return std::nullopt;

    std::optional<AccessibleElement> focused;
    if (const std::optional<AccessibleElement> application = ax->applicationElement(app.processIdentifier))
        focused = element(ax->attribute(*application, QStringLiteral("AXFocusedUIElement")));

    QString role;
    if (focused) {
        role = string(*focused, QStringLiteral("AXRole")).value_or(QString());
        const QString subrole = string(*focused, QStringLiteral("AXSubrole")).value_or(QString());
        // A password field is never read, whatever its selected text would give.
        if (role == secureTextField || subrole == secureTextField)
            co_return std::nullopt;
    }

    // PRIMARY stands in only where the focused element has no text to ask (a terminal): an
    // application keeps owning PRIMARY after the user deselects (Qt does), so beside a text
    // element that reports nothing selected, PRIMARY is text that is no longer selected.
    std::optional<QString> text;
    if (focused)
        text = string(*focused, QStringLiteral("AXSelectedText"));
    if (!text) {
        QCoro::Task<std::optional<QString>> reading = applicationSelectedText(app.processIdentifier);
        text = co_await reading;
    }
    if (!text || WriteBackPlan::isBlank(*text))
        co_return std::nullopt;

    SelectionSnapshot snapshot;
    snapshot.text = *text;
    snapshot.appID = qint32(app.processIdentifier);
    snapshot.appName = app.localizedName.value_or(QString());
    if (snapshot.appName.isEmpty())
        snapshot.appName = currentApplicationName();
    snapshot.targetDescription = originalSelectionDescription();
    if (!focused)
        co_return snapshot;

    // The reads above waited: the element may have gone meanwhile, which only leaves parts absent.
    static const QStringList writableRoles{QStringLiteral("AXTextField"), QStringLiteral("AXTextArea"),
                                           QStringLiteral("AXSearchField"), QStringLiteral("AXComboBox")};
    const bool selectedTextSettable = ax->isAttributeSettable(*focused, QStringLiteral("AXSelectedText"));
    const bool valueSettable = ax->isAttributeSettable(*focused, QStringLiteral("AXValue"));
    const bool prepare = selectedTextSettable || (writableRoles.contains(role) && valueSettable);
    std::shared_ptr<WriteBackSession> session = prepare ? WriteBackSession::create(app) : nullptr;

    snapshot.bounds = boundsOf(*ax, *focused);

    if (!prepare)
        co_return snapshot;
    if (!session || !session->originalValue()) {
        snapshot.writeSession = session;
        snapshot.readOnlyNote = unverifiableNote();
        co_return snapshot;
    }
    snapshot.writeSession = session;
    try {
        const WriteBackPlan probe(*session->originalValue(), session->selectedText(), session->selection(), probeText,
                                  WriteBackMode::replaceSelection);
        Q_UNUSED(probe);
    } catch (const std::exception&) {
        snapshot.readOnlyNote = unverifiableNote();
        co_return snapshot;
    }
    snapshot.canWrite = session->selectedText() == snapshot.text;
    co_return snapshot;
}
