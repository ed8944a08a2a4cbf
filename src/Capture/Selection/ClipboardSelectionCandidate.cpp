/*
 * Reads a selection by pressing the application's own Copy item and watching the clipboard for a
 * change. candidate() freezes the window, its title and the input revision in a snapshot without
 * text; capture() later runs readSelection() inside the clipboard bridge's guard and returns a
 * second snapshot with the text. validate() compares the present state with the frozen one before
 * the copy, before each look at the clipboard and after the read, so a result is dropped once the
 * window or revision differs.
 */
#include "Capture/Selection/ClipboardSelectionCandidate.h"

#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Selection/NativeTextMenu.h"
#include "Capture/Selection/WriteBackPlan.h"
#include "Platform/IgnoredClipboardTargets.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

#include <chrono>

using Platform::AccessibleElement;

namespace {

const QString weChatBundleIdentifier = QStringLiteral("com.tencent.xinWeChat");
const QString secureTextField = QStringLiteral("AXSecureTextField");

// The static sits inside the function so that it is initialised at first use, whatever the order
// in which other statics are set up.
Sleeper& candidateSleeper()
{
    static Sleeper sleeper = sleepFor;
    return sleeper;
}

// Process identifiers are compared, so another instance of the same application does not count as
// the front one.
bool isFront(const Platform::RunningApplication& app)
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace)
        return false;
    const std::optional<Platform::RunningApplication> front = workspace->frontmostApplication();
    return front && front->processIdentifier == app.processIdentifier;
}

// Without a workspace the application counts as terminated: candidate() then offers nothing and
// validate() throws.
bool isTerminated(const Platform::RunningApplication& app)
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    return !workspace || workspace->isTerminated(app);
}

QString appNameOf(const Platform::RunningApplication& app)
{
    const QString name = app.localizedName.value_or(QString());
    return name.isEmpty() ? L("WeChat") : name;
}

} // namespace

ClipboardSelectionCandidate::ClipboardSelectionCandidate(Platform::RunningApplication app, AccessibleElement window,
                                                         QString title, quint64 revision)
    : m_app(std::move(app))
    , m_window(std::move(window))
    , m_title(std::move(title))
    , m_revision(revision)
{
}

QString ClipboardSelectionCandidate::changedMessage()
{
    return L("The WeChat window or selection has changed, please reselect the text.");
}

QString ClipboardSelectionCandidate::noCopyItemMessage()
{
    return L("WeChat does not provide available copy selection, please re-select the text.");
}

QString ClipboardSelectionCandidate::notReadMessage()
{
    return L("The selected text in WeChat was not read, please re-select and click Translate.");
}

QString ClipboardSelectionCandidate::tooLongMessage()
{
    return L("The selected text is too long, please reduce it to less than 12,000 words.");
}

QString ClipboardSelectionCandidate::notTextMessage()
{
    return L("The text being copied is not text. Please select the text in the message and try again.");
}

QString ClipboardSelectionCandidate::readDescription()
{
    return L("WeChat · Select text");
}

QString ClipboardSelectionCandidate::readOnlyNote()
{
    return L("Can be translated, interpreted, and copied; chat messages do not provide direct replacement.");
}

QString ClipboardSelectionCandidate::concealedMessage()
{
    return L("The copied content is marked as a password and was not read.");
}

void ClipboardSelectionCandidate::setSleeper(Sleeper sleeper)
{
    // A read that is already polling keeps the sleeper it copied; the new one serves reads that
    // start later.
    candidateSleeper() = std::move(sleeper);
}

bool ClipboardSelectionCandidate::supports(const QString& bundleIdentifier)
{
    return bundleIdentifier == weChatBundleIdentifier;
}

std::optional<AccessibleElement> ClipboardSelectionCandidate::focusedWindow(const Platform::RunningApplication& app)
{
    return Platform::AX::ofApplication(Platform::Services::get<Platform::Accessibility>(), app.processIdentifier,
                                       QStringLiteral("AXFocusedWindow"));
}

std::optional<SelectionSnapshot> ClipboardSelectionCandidate::candidate(const Platform::RunningApplication& app)
{
    // This comes first so that other applications cause no accessibility queries at all.
    if (!app.bundleIdentifier || !supports(*app.bundleIdentifier))
        return std::nullopt;
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    auto* ax = Platform::Services::get<Platform::Accessibility>();
    if (!privacy || !ax || !privacy->isAccessibilityTrusted(false))
        return std::nullopt;
    if (isTerminated(app) || !isFront(app))
        return std::nullopt;
    const std::optional<AccessibleElement> window = focusedWindow(app);
    if (!window)
        return std::nullopt;
    // The item is only looked for here, as a sign that there is something to copy. It is not kept,
    // because pressCopy() finds it again when the user acts.
    if (!NativeTextMenu::item(NativeTextMenu::Action::copy, app))
        return std::nullopt;
    if (const std::optional<AccessibleElement> application = ax->applicationElement(app.processIdentifier)) {
        const auto focused = Platform::AX::element(ax->attribute(*application, QStringLiteral("AXFocusedUIElement")));
        // Either the role or the subrole can mark a password field, so both are compared.
        if (focused
            && (SelectionSnapshot::string(*focused, QStringLiteral("AXRole")) == secureTextField
                || SelectionSnapshot::string(*focused, QStringLiteral("AXSubrole")) == secureTextField))
            return std::nullopt;
    }
    // A missing title is stored as an empty one. validate() reads it the same way, so a window
    // without a title still matches itself.
    const QString title = SelectionSnapshot::string(*window, QStringLiteral("AXTitle")).value_or(QString());

    SelectionSnapshot snapshot;
    snapshot.appID = qint32(app.processIdentifier);
    snapshot.appName = appNameOf(app);
    // The candidate must be owned by a shared_ptr: capture() calls shared_from_this(), which
    // throws std::bad_weak_ptr on an object that has no such owner.
    snapshot.clipboardCandidate = std::make_shared<ClipboardSelectionCandidate>(
        app, *window, title, OfficeInteractionState::shared().revision());
    snapshot.targetDescription = SelectionSnapshot::originalSelectionDescription();
    return snapshot;
}

void ClipboardSelectionCandidate::validate() const
{
    // The && order leaves the accessibility queries in the lambda to the end, so they run only
    // when the other conditions hold. The title is compared as well as the window, since one
    // window can go on to show other content under a new title.
    const bool holds = !isTerminated(m_app) && isFront(m_app)
                       && OfficeInteractionState::shared().revision() == m_revision && [this] {
                              const std::optional<AccessibleElement> window = focusedWindow(m_app);
                              return window && *window == m_window
                                     && SelectionSnapshot::string(*window, QStringLiteral("AXTitle")).value_or(QString())
                                            == m_title;
                          }();
    if (!holds)
        throw CaptureError::providerUnavailable(changedMessage());
}

void ClipboardSelectionCandidate::pressCopy() const
{
    auto* ax = Platform::Services::get<Platform::Accessibility>();
    // Looked up afresh, since the menu may have changed or the item been disabled after
    // candidate() saw it.
    const std::optional<AccessibleElement> item = NativeTextMenu::item(NativeTextMenu::Action::copy, m_app);
    if (!ax || !item || !ax->performAction(*item, QStringLiteral("AXPress")))
        throw CaptureError::providerUnavailable(noCopyItemMessage());
}

QCoro::Task<SelectionSnapshot> ClipboardSelectionCandidate::capture(RequestContext context)
{
    // The snapshot that holds this candidate may go while the copy is awaited.
    const std::shared_ptr<const ClipboardSelectionCandidate> self = shared_from_this();
    context.throwIfCancelled();
    // Checked before the guard is entered, so a stale candidate fails without the clipboard being
    // cleared.
    self->validate();
    std::function<void()> validate = [self] { self->validate(); };
    std::function<void()> copy = [self] { self->pressCopy(); };
    // readSelection() takes its arguments by value, so they live in its coroutine frame and
    // outlast the lambda call that starts it.
    auto operation = [validate, copy, context](OfficeClipboardBridge::Board board,
                                               OfficeClipboardBridge::OwnedChangeCount owned) {
        return readSelection(std::move(board), std::move(owned), validate, copy, context);
    };
    // Named before the await: g++ 12 destroys an awaited expression's temporaries twice.
    QCoro::Task<QString> reading = OfficeClipboardBridge::shared().withClipboard(operation);
    const QString text = co_await reading;
    context.throwIfCancelled();
    // The user may have switched windows while the read was awaited; the text is then discarded
    // although the copy succeeded.
    self->validate();

    // No clipboardCandidate is set here: this snapshot already has its text and needs no later
    // read.
    SelectionSnapshot snapshot;
    snapshot.text = text;
    snapshot.appID = qint32(self->m_app.processIdentifier);
    snapshot.appName = appNameOf(self->m_app);
    snapshot.targetDescription = readDescription();
    snapshot.readOnlyNote = readOnlyNote();
    co_return snapshot;
}

QCoro::Task<QString> ClipboardSelectionCandidate::readSelection(OfficeClipboardBridge::Board board,
                                                                OfficeClipboardBridge::OwnedChangeCount owned,
                                                                std::function<void()> validate,
                                                                std::function<void()> copy, RequestContext context)
{
    context.throwIfCancelled();
    validate();
    board->clearContents();
    // The count is taken after the clearing, so that the clearing itself cannot be mistaken for
    // the copy. It goes into owned before copy() runs, so the guard has it even when copy()
    // throws.
    const qint64 baseline = board->changeCount();
    *owned = baseline;
    copy();
    const Sleeper sleeper = candidateSleeper();
    int unchanged = 0;
    // The loop ends only by a throw or by returning the text.
    for (;;) {
        // A token of its own: the user's clipboard must not be left empty by an early wake-up.
        QCoro::Task<> waiting = sleeper(std::chrono::milliseconds(pollIntervalMs), CancelToken());
        co_await waiting;
        // Runs before the count is read, so a change that arrives after the user moved elsewhere
        // is not taken for the copy.
        validate();
        if (board->changeCount() == baseline) {
            // With 24 polls of 50 ms each, the read gives up after about 1.2 seconds without a
            // change.
            if (++unchanged >= maximumPolls)
                throw CaptureError::providerUnavailable(notReadMessage());
            continue;
        }
        *owned = board->changeCount();
        // The new count is already in owned, so a cancellation thrown here, like the errors below,
        // leaves the guard with the count of the copied content.
        context.throwIfCancelled();
        // A password manager's Ctrl+C copies the secret with its mark: it never goes to an engine.
        if (Platform::offersIgnoredClipboardTarget(board->types()))
            throw CaptureError::providerUnavailable(concealedMessage());
        // The string is fetched only after the types have passed the check above. No text at all
        // and blank text end in the same error.
        const std::optional<QString> text = board->string();
        if (!text || WriteBackPlan::isBlank(*text))
            throw CaptureError::providerUnavailable(notTextMessage());
        if (Graphemes::exceeds(*text, maximumCharacters))
            throw CaptureError::providerUnavailable(tooLongMessage());
        co_return *text;
    }
}
