#include "Capture/Selection/WriteBackSession.h"

#include "Capture/ScriptRunner.h"
#include "Capture/Selection/NativeTextMenu.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "Util/ProductIdentity.h"

#include <QQueue>

#include <chrono>

using Platform::AccessibleElement;
using Platform::AccessibleTextRange;
namespace AX = Platform::AX;

namespace {

const QString focusedUIElementAttribute = QStringLiteral("AXFocusedUIElement");
const QString roleAttribute = QStringLiteral("AXRole");
const QString subroleAttribute = QStringLiteral("AXSubrole");
const QString valueAttribute = QStringLiteral("AXValue");
const QString selectedTextAttribute = QStringLiteral("AXSelectedText");
const QString selectedRangeAttribute = QStringLiteral("AXSelectedTextRange");
const QString childrenAttribute = QStringLiteral("AXChildren");
const QString focusedAttribute = QStringLiteral("AXFocused");
const QString pressAction = QStringLiteral("AXPress");
const QString secureTextField = QStringLiteral("AXSecureTextField");

Sleeper& sessionSleeper()
{
    static Sleeper sleeper = sleepFor;
    return sleeper;
}

Platform::Accessibility* accessibility()
{
    return Platform::Services::get<Platform::Accessibility>();
}

Platform::Workspace* workspace()
{
    return Platform::Services::get<Platform::Workspace>();
}

} // namespace

struct WriteBackSession::WritingFlag {
    std::shared_ptr<WriteBackSession> session;
    ~WritingFlag() { session->m_writing = false; }
};

namespace {

[[noreturn]] void refuse(const QString& message)
{
    throw CaptureError::providerUnavailable(message);
}

std::chrono::milliseconds ms(int value)
{
    return std::chrono::milliseconds(value);
}

} // namespace

std::shared_ptr<WriteBackSession> WriteBackSession::create(std::optional<Platform::RunningApplication> app)
{
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    if (!privacy || !privacy->isAccessibilityTrusted(false))
        return nullptr;
    if (!app)
        app = ScriptRunner::frontmostApp();
    if (!app)
        return nullptr;
    Platform::Accessibility* ax = accessibility();
    if (!ax)
        return nullptr;
    std::shared_ptr<WriteBackSession> session(new WriteBackSession);
    session->m_app = *app;
    const std::optional<AccessibleElement> element = session->focusedElement();
    if (!element)
        return nullptr;
    // Password fields are never captured, whichever way they say what they are.
    if (AX::string(ax->attribute(*element, roleAttribute)) == secureTextField
        || AX::string(ax->attribute(*element, subroleAttribute)) == secureTextField)
        return nullptr;
    session->m_element = *element;
    session->m_originalValue = AX::string(ax->attribute(*element, valueAttribute));
    session->m_selectedText = AX::string(ax->attribute(*element, selectedTextAttribute));
    session->m_selection = session->range();
    return session;
}

void WriteBackSession::setSleeper(Sleeper sleeper)
{
    sessionSleeper() = std::move(sleeper);
}

std::optional<AccessibleElement> WriteBackSession::focusedElement() const
{
    return AX::ofApplication(accessibility(), m_app.processIdentifier, focusedUIElementAttribute);
}

std::optional<AccessibleTextRange> WriteBackSession::range() const
{
    Platform::Accessibility* ax = accessibility();
    return ax ? AX::range(ax->attribute(m_element, selectedRangeAttribute)) : std::nullopt;
}

std::optional<QString> WriteBackSession::currentValue() const
{
    Platform::Accessibility* ax = accessibility();
    return ax ? AX::string(ax->attribute(m_element, valueAttribute)) : std::nullopt;
}

std::optional<QString> WriteBackSession::currentSelectedText() const
{
    Platform::Accessibility* ax = accessibility();
    return ax ? AX::string(ax->attribute(m_element, selectedTextAttribute)) : std::nullopt;
}

bool WriteBackSession::isTerminated() const
{
    Platform::Workspace* ws = workspace();
    return !ws || ws->isTerminated(m_app);
}

bool WriteBackSession::isFocused() const
{
    if (isTerminated())
        return false;
    const std::optional<Platform::RunningApplication> front = workspace()->frontmostApplication();
    if (!front || front->processIdentifier != m_app.processIdentifier)
        return false;
    const std::optional<AccessibleElement> focused = focusedElement();
    return focused && *focused == m_element;
}

bool WriteBackSession::isEditableInput() const
{
    Platform::Accessibility* ax = accessibility();
    if (!ax)
        return false;
    const std::optional<QString> role = AX::string(ax->attribute(m_element, roleAttribute));
    static const QStringList inputRoles{QStringLiteral("AXTextField"), QStringLiteral("AXTextArea"),
                                        QStringLiteral("AXComboBox"), QStringLiteral("AXSearchField")};
    if (role && inputRoles.contains(*role))
        return true;
    // A web page's document may say its value is settable; it is no input all the same.
    if (role == QLatin1String("AXWebArea"))
        return false;
    return ax->isAttributeSettable(m_element, valueAttribute);
}

std::optional<QString> WriteBackSession::wholeInputWriteIssue() const
{
    if (!isEditableInput() || !m_originalValue)
        return unverifiableMessage();
    if (m_originalValue->contains(QChar(0xFFFC)))
        return embeddedObjectMessage();
    Platform::Accessibility* ax = accessibility();
    QQueue<AccessibleElement> queue;
    queue.enqueue(m_element);
    int examined = 0;
    while (!queue.isEmpty()) {
        const AccessibleElement element = queue.dequeue();
        ++examined;
        const std::optional<QString> role = AX::string(ax->attribute(element, roleAttribute));
        if (role == QLatin1String("AXImage") || role == QLatin1String("AXAttachment"))
            return embeddedObjectMessage();
        if (const auto children = AX::elements(ax->attribute(element, childrenAttribute))) {
            for (const AccessibleElement& child : *children)
                queue.enqueue(child);
        }
        // Content beyond the walk's reach cannot be vouched for, nor can a subtree this large.
        if (examined == subtreeLimit)
            return unverifiableMessage();
    }
    return std::nullopt;
}

QString WriteBackSession::insertionTitle() const
{
    return L("Keep original and insert");
}

void WriteBackSession::validateOriginal(Mode mode) const
{
    if (!WriteBackPlan::sameText(currentValue(), m_originalValue))
        refuse(contentChangedMessage());
    if (mode == Mode::replaceInput)
        return;
    if (range() != m_selection || !WriteBackPlan::sameText(currentSelectedText(), m_selectedText))
        refuse(selectionChangedMessage());
}

bool WriteBackSession::selectionMatches(const WriteBackPlan& plan, const QString& original) const
{
    // The selected text is asked for only when the range alone does not decide.
    const std::optional<AccessibleTextRange> selection = range();
    const bool needsText = selection == plan.replacedRange() && plan.replacedRange().length > 0;
    return plan.matches(selection, needsText ? currentSelectedText() : std::nullopt, original);
}

bool WriteBackSession::isReady(const WriteBackPlan& plan, const QString& original) const
{
    if (!isFocused())
        return false;
    const std::optional<QString> value = currentValue();
    return value && WriteBackPlan::sameText(*value, original) && selectionMatches(plan, original);
}

void WriteBackSession::verifyReady(const WriteBackPlan& plan, const QString& original) const
{
    if (!isReady(plan, original))
        refuse(unrestorableSelectionMessage());
}

QCoro::Task<> WriteBackSession::waitForSelection(WriteBackPlan plan, QString original, Sleeper sleeper, CancelToken token)
{
    for (int look = 0; look < selectionLooks; ++look) {
        if (!isFocused() || selectionMatches(plan, original))
            co_return;
        co_await sleeper(ms(selectionLookIntervalMs), token);
    }
}

QCoro::Task<> WriteBackSession::write(QString text, Mode mode, RequestContext context)
{
    // The caller's reference may go while the write waits; the write keeps its session.
    const std::shared_ptr<WriteBackSession> self = shared_from_this();
    if (m_writing || m_hasAttemptedWrite)
        refuse(alreadySentMessage());
    if (isTerminated())
        refuse(applicationClosedMessage());
    if (!m_originalValue)
        refuse(unverifiableMessage());
    const QString original = *m_originalValue;
    const WriteBackPlan plan(original, m_selectedText, m_selection, text, mode);
    if (mode == Mode::replaceInput) {
        if (const std::optional<QString> issue = wholeInputWriteIssue())
            refuse(*issue);
        // The user may be looking at one of this program's own panels; any other application in
        // front means the user has moved on.
        const std::optional<AccessibleElement> focused = focusedElement();
        const std::optional<Platform::RunningApplication> front = workspace()->frontmostApplication();
        const bool frontIsFine = front
                                 && (front->processIdentifier == m_app.processIdentifier
                                     || (front->bundleIdentifier
                                         && ProductIdentity::familyBundleIDs.contains(*front->bundleIdentifier)));
        if (!focused || *focused != m_element || !frontIsFine)
            refuse(inputInactiveMessage());
    }
    validateOriginal(mode);

    m_writing = true;
    // Every way out from here, a cancellation included, ends the write.
    const WritingFlag writing{self};
    const Sleeper sleeper = sessionSleeper();
    co_await focusAndSelect(plan, original, mode, sleeper, context.token);
    verifyReady(plan, original);
    co_await guardedPaste(plan, original, mode, sleeper, context.token);
}

QCoro::Task<> WriteBackSession::guardedPaste(const WriteBackPlan& plan, const QString& original, Mode mode,
                                             const Sleeper& sleeper, const CancelToken& token)
{
    // Built outside a coroutine frame: the guard keeps the operation alive while it runs.
    return OfficeClipboardBridge::shared().withClipboard(
        [self = shared_from_this(), plan, original, mode, sleeper, token](OfficeClipboardBridge::Board board,
                                                                          OfficeClipboardBridge::OwnedChangeCount owned) {
            return self->paste(plan, original, mode, std::move(board), std::move(owned), sleeper, token);
        });
}

QCoro::Task<> WriteBackSession::focusAndSelect(WriteBackPlan plan, QString original, Mode mode, Sleeper sleeper,
                                               CancelToken token)
{
    Platform::Accessibility* ax = accessibility();
    if (!isFocused()) {
        workspace()->activate(m_app);
        if (mode != Mode::replaceInput)
            ax->setAttribute(m_element, focusedAttribute, true);
        co_await sleeper(ms(activationWaitMs), token);
        if (!isFocused())
            refuse(focusNotRestoredMessage());
    }
    validateOriginal(mode);

    const bool set = ax->setAttribute(m_element, selectedRangeAttribute, plan.replacedRange());
    if (set)
        co_await waitForSelection(plan, original, sleeper, token);
    if (mode != Mode::replaceInput || selectionMatches(plan, original))
        co_return;
    // The application did not take the range: select everything through its own Select All.
    const auto stillHolds = [&] {
        return isFocused() && WriteBackPlan::sameText(currentValue(), std::optional<QString>(original));
    };
    if (!stillHolds())
        co_return;
    const std::optional<AccessibleElement> selectAll = NativeTextMenu::item(NativeTextMenu::Action::selectAll, m_app);
    if (!selectAll || !stillHolds())
        co_return;
    if (ax->performAction(*selectAll, pressAction))
        co_await waitForSelection(plan, original, sleeper, token);
}

QCoro::Task<> WriteBackSession::paste(WriteBackPlan plan, QString original, Mode mode,
                                      OfficeClipboardBridge::Board board, OfficeClipboardBridge::OwnedChangeCount owned,
                                      Sleeper sleeper, CancelToken token)
{
    // The owned count follows every change of ours, the refused write included: otherwise the
    // guard would take our own clear for someone else's copy and leave the clipboard empty.
    board->clearContents();
    *owned = board->changeCount();
    board->setString(plan.insertedText());
    *owned = board->changeCount();
    if (board->string() != plan.insertedText())
        refuse(prepareFailedMessage());
    verifyReady(plan, original);
    const std::optional<AccessibleElement> pasteItem = NativeTextMenu::item(NativeTextMenu::Action::paste, m_app);
    if (!pasteItem)
        refuse(pasteNotFoundMessage());
    if (mode == Mode::replaceInput) {
        if (const std::optional<QString> issue = wholeInputWriteIssue())
            refuse(*issue);
    }
    verifyReady(plan, original);

    m_hasAttemptedWrite = true;
    if (!accessibility()->performAction(*pasteItem, pressAction))
        refuse(pasteNotConfirmedMessage());
    for (int look = 0; look < verifyLooks; ++look) {
        co_await sleeper(ms(verifyLookIntervalMs), token);
        if (isTerminated() || !isFocused())
            refuse(focusChangedMessage());
        if (WriteBackPlan::sameText(currentValue(), std::optional<QString>(plan.expectedValue())))
            co_return;
    }
    refuse(unconfirmedWriteMessage());
}

QString WriteBackSession::alreadySentMessage()
{
    return L("This write has been sent, please check the original input box first and do not write again.");
}

QString WriteBackSession::applicationClosedMessage()
{
    return L("The original application has been closed and has not been written.");
}

QString WriteBackSession::unverifiableMessage()
{
    return L("Unable to verify the complete content of this input box, please copy the translation.");
}

QString WriteBackSession::embeddedObjectMessage()
{
    return L("This input contains an embedded image or attachment. Copy the translation to keep it.");
}

QString WriteBackSession::inputInactiveMessage()
{
    return L("The original input box is no longer active. Copy the translation or return to the original input and translate again.");
}

QString WriteBackSession::contentChangedMessage()
{
    return L("The input content has changed, please select again or translate it before writing it back.");
}

QString WriteBackSession::selectionChangedMessage()
{
    return L("The original text selection has been changed, please re-select it and replace it.");
}

QString WriteBackSession::focusNotRestoredMessage()
{
    return L("The focus of the original input box cannot be restored and nothing is written.");
}

QString WriteBackSession::unrestorableSelectionMessage()
{
    return L("Unable to restore original text selection, writing has been stopped to avoid turning replacement into append. Please reselect the text.");
}

QString WriteBackSession::prepareFailedMessage()
{
    return L("Unable to prepare translation, not written.");
}

QString WriteBackSession::pasteNotFoundMessage()
{
    return L("The paste operation of the original application was not found and was not written. Please copy the translation and paste it manually.");
}

QString WriteBackSession::pasteNotConfirmedMessage()
{
    return L("The original application has not confirmed the paste operation. Please check the original input box and do not write repeatedly.");
}

QString WriteBackSession::focusChangedMessage()
{
    return L("The focus has changed after writing and the results cannot be verified.");
}

QString WriteBackSession::unconfirmedWriteMessage()
{
    return L("The written content is inconsistent with expectations and the success is not confirmed. Please check the original input box and press Ctrl+Z to undo.");
}
