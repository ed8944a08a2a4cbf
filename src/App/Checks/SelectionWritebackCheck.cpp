/*
 * Runs one guarded write, or one expected refusal, against a running host application and reports
 * the outcome through the check frame. The steps find the host, capture its focused input as a
 * session and compare the input's text with the fixture before anything else, so an input with
 * other content is never written to. The options then select one branch: a refused draft write, a
 * refused write after a focus move, a comparison without writing, or a full write. Each branch
 * works on that same session, because whether a write was attempted is remembered there and
 * decides how a later error is read.
 */
#include "App/Checks/SelectionWritebackCheck.h"

#include "App/Checks/FixtureHosts.h"
#include "Capture/Selection/WriteBackPlan.h"
#include "Capture/Selection/WriteBackSession.h"
#include "Platform/Accessibility.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/ErrorDescription.h"
#include "Util/Async/Async.h"
#include "Util/CommandLine.h"
#include "Util/Text/LineBreaks.h"

#include <chrono>

using FixtureHosts::fail;
using Platform::AccessibleElement;

namespace SelectionWritebackCheck {

namespace {

const QString fixtureMismatchText =
    QStringLiteral("Only the exact selected public Veltora Pro WRITEBACK FIXTURE is allowed; no write was attempted.");
const QString notFocusedText = QStringLiteral("Activate the browser and focus the fixture first.");

// White space and line breaks (QChar::isSpace covers both), and the two zero-width marks that
// editors and pages leave at the edges of a value.
bool isEdgeFiller(QChar c)
{
    return c.isSpace() || c == QChar(0x200B) || c == QChar(0xFEFF);
}

// Within a line of a draft: spaces, tabs, and the object replacement character that an inline
// image reads as in an accessible text here.
bool isLineFiller(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(QChar::ObjectReplacementCharacter);
}

// Narrows a window from both ends and copies once. For a zero width space, a space, "Hi" and a
// line feed, start stops at 2 and end at 4, giving mid(2, 2), "Hi". Text made only of filler ends
// with start equal to end and gives an empty string.
template <typename Predicate>
QString trimmedBy(const QString& text, Predicate filler)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && filler(text[start]))
        ++start;
    while (end > start && filler(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Without a workspace service the application counts as not alive, which ends the focus wait at
// its first look instead of polling on.
bool isAlive(const Platform::RunningApplication& app)
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    return workspace && !workspace->isTerminated(app);
}

// Compared by process identifier, so a second running copy of the same application does not count
// as the captured one.
bool isFront(const Platform::RunningApplication& app)
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    const std::optional<Platform::RunningApplication> front =
        workspace ? workspace->frontmostApplication() : std::nullopt;
    return front && front->processIdentifier == app.processIdentifier;
}

std::optional<AccessibleElement> focusedElementOf(const Platform::RunningApplication& app)
{
    return Platform::AX::ofApplication(Platform::Services::get<Platform::Accessibility>(), app.processIdentifier,
                                       QStringLiteral("AXFocusedUIElement"));
}

// Gives positions and lengths only, not the selected text itself. A missing range reads
// "unavailable" and a missing selection has length -1, which keeps it apart from an empty
// selection of length 0.
QString selectionMismatchText(const WriteBackSession& session)
{
    const std::optional<Platform::AccessibleTextRange>& range = session.selection();
    const QString where = range ? QStringLiteral("%1:%2").arg(range->location).arg(range->length)
                                : QStringLiteral("unavailable");
    const qsizetype length = session.selectedText() ? session.selectedText()->size() : -1;
    return QStringLiteral("Public fixture selection mismatch (UTF-16 range %1, selected length %2); no write attempted")
        .arg(where)
        .arg(length);
}

// Call only once the original value is known to be present, as it is dereferenced here; the steps
// check that first. The selected text must equal the fixture sentence, and a missing selection is
// unequal too. Then the value, text and range must also be accepted together by the plan's
// constructor, where an exception means they do not fit.
void requireNativeSelection(const WriteBackSession& session)
{
    bool valid = session.selectedText() == selectedSentence;
    if (valid) {
        try {
            // Only a validation: the plan is dropped.
            WriteBackPlan(*session.originalValue(), session.selectedText(), session.selection(),
                          QStringLiteral("Veltora Pro"), WriteBackMode::replaceSelection);
        } catch (...) {
            valid = false;
        }
    }
    if (!valid)
        fail(selectionMismatchText(session));
}

// Waits until the person has moved the keyboard focus away from the captured draft (another
// application, or another element of the browser), at most movedFocusWaitMs after READY.
QCoro::Task<> waitForMovedFocus(std::shared_ptr<WriteBackSession> session, CheckOutput out)
{
    if (!session->isFocused())
        fail(notFocusedText);
    out.ready(QStringLiteral("browser draft captured"));
    // A steady clock keeps the limit right when the system time is changed. With 9000 ms and a
    // pause of 80 ms there are at most about 112 looks.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(movedFocusWaitMs);
    const Platform::RunningApplication app = session->app();
    for (;;) {
        // Leaving the browser is enough by itself, so the focused element is only asked for while
        // the browser is still in front.
        if (!isAlive(app) || !isFront(app))
            break;
        const std::optional<AccessibleElement> focused = focusedElementOf(app);
        if (!focused || *focused != session->element() || std::chrono::steady_clock::now() >= limit)
            break;
        // Each call is named before its await: g++ 12 destroys the temporaries of an awaited
        // coroutine call twice (its request context or cancel token here).
        {
            QCoro::Task<> awaited = sleepFor(std::chrono::milliseconds(movedFocusPollMs), CancelToken());
            co_await awaited;
        }
    }
    // The loop also ends at the time limit, so its end does not prove a move. Asking the session
    // again tells the two apart.
    if (session->isFocused())
        fail(QStringLiteral("Draft focus did not change."));
}

QCoro::Task<> refusedDraftWrite(std::shared_ptr<WriteBackSession> session, CheckOutput out)
{
    QString refusal;
    try {
        {
            QCoro::Task<> awaited = session->write(refusedDraftText, WriteBackMode::replaceInput, RequestContext{});
            co_await awaited;
        }
    } catch (...) {
        // An error raised after the write was attempted is no refusal, since the input may already
        // have changed. It is passed on as a failure of the check.
        if (session->hasAttemptedWrite())
            throw;
        refusal = localizedDescription(std::current_exception());
    }
    // Still null when the write came back without an exception. Tested after the try block, so
    // that this failure is not itself caught as a refusal.
    if (refusal.isNull())
        fail(QStringLiteral("Unsafe draft writeback was not rejected."));
    out.pass(QStringLiteral("writeback rejected before paste (") + refusal + QLatin1Char(')'));
}

QCoro::Task<> fullWrite(std::shared_ptr<WriteBackSession> session, WriteBackMode mode, QString hostName,
                        CheckOutput out)
{
    // Taken before the write, as the paste goes through the clipboard; the comparison afterwards
    // shows whether the person's contents came back.
    const Platform::PasteboardContents before = FixtureHosts::clipboardSnapshot();
    {
        QCoro::Task<> awaited = session->write(testTranslation, mode, RequestContext{});
        co_await awaited;
    }
    if (!session->hasAttemptedWrite())
        fail(QStringLiteral("Write was not dispatched"));
    if (FixtureHosts::clipboardSnapshot() != before)
        fail(QStringLiteral("Clipboard was not restored"));
    // Starts as true and is cleared only by an exception, so a second write that returns normally
    // fails the check. The second call must use the same session, which already has its write
    // behind it, and has its own text so that a slip would show in the input.
    bool repeated = true;
    try {
        {
            QCoro::Task<> awaited = session->write(repeatedText, mode, RequestContext{});
            co_await awaited;
        }
    } catch (...) {
        repeated = false;
    }
    if (repeated)
        fail(QStringLiteral("Repeated write was not rejected"));
    // Both values go into one arg call, so a percent sign in the host's name is not taken for a
    // placeholder.
    out.pass(QStringLiteral("real %1 %2, complete input readback, clipboard restored and duplicate write rejected; "
                            "no message sent")
                 .arg(hostName, modeName(mode)));
}

QCoro::Task<> steps(Options options, CheckOutput out)
{
    const std::optional<Platform::RunningApplication> host = FixtureHosts::firstRunning(options.hostBundleIdentifiers());
    if (!host)
        fail(FixtureHosts::hostNotRunningText());
    const std::shared_ptr<WriteBackSession> session = WriteBackSession::create(*host);
    if (!session || !session->isEditableInput())
        fail(QStringLiteral("Cannot capture the focused accessible fixture input; no write attempted"));
    if (!session->originalValue()
        || fixtureText(*session->originalValue(), options.normalizesImageFixture()) != options.expectedText())
        fail(fixtureMismatchText);

    // Comes before the other branches and ends here, so this outcome never reaches the full write,
    // whatever other options are set.
    if (options.rejectsEmbeddedContent()) {
        if (!session->isFocused())
            fail(notFocusedText);
        co_await refusedDraftWrite(session, out);
        co_return;
    }
    // Browser drafts are replaced whole and need no selection. For the other hosts this also runs
    // before the verify branch, so after an undo the sentence must be selected again as well as
    // the text being back.
    if (!options.browser)
        requireNativeSelection(*session);
    if (options.rejectsMovedFocus()) {
        co_await waitForMovedFocus(session, out);
        co_await refusedDraftWrite(session, out);
        co_return;
    }
    if (options.verify) {
        out.pass(QStringLiteral("public fixture restored after native undo; surrounding content unchanged"));
        co_return;
    }
    const QString name = FixtureHosts::displayName(*host, host->bundleIdentifier.value_or(QString()));
    co_await fullWrite(session, options.mode(), name, out);
}

} // namespace

Options Options::parse(const QStringList& arguments)
{
    const auto has = [&arguments](const char* flag) {
        return CommandLine::contains(arguments, QString::fromLatin1(flag));
    };
    Options options;
    options.browser = has("--browser-fixture");
    options.native = has("--native-fixture");
    options.gmail = has("--gmail-fixture");
    options.rejectEmbeddedContent = has("--reject-embedded-content");
    options.rejectMovedFocus = has("--reject-moved-focus");
    options.verify = has("--verify-fixture");
    options.replaceInput = has("--replace-input-fixture");
    options.insert = has("--insert-fixture");
    return options;
}

// The browser option wins over the native one, and with neither the chat application is used.
QStringList Options::hostBundleIdentifiers() const
{
    if (browser)
        return {QStringLiteral("com.google.Chrome"), QStringLiteral("org.chromium.Chromium")};
    if (native)
        return {QStringLiteral("com.apple.TextEdit")};
    return {QStringLiteral("com.electron.lark")};
}

// A browser draft is replaced whole even when the insert option is given; with no option at all
// the selection is replaced.
WriteBackMode Options::mode() const
{
    if (browser || replaceInput)
        return WriteBackMode::replaceInput;
    if (insert)
        return WriteBackMode::insertAfterSelection;
    return WriteBackMode::replaceSelection;
}

// The image draft wins over the Gmail one, and both count only with the browser option. In the
// native text the sentence to replace starts at UTF-16 offset 48, the emoji taking two units, and
// is 31 long.
QString Options::expectedText() const
{
    if (!browser)
        return QStringLiteral("Veltora Pro WRITEBACK FIXTURE — keep before 👋. Replace this selected sentence. Keep "
                              "after unchanged.");
    if (rejectEmbeddedContent)
        return QStringLiteral("Veltora Pro DRAFT FIXTURE\nPlease confirm the updated delivery address.");
    if (gmail)
        return QStringLiteral("Veltora Pro GMAIL DRAFT FIXTURE. Please confirm the updated delivery address.");
    return QStringLiteral("Veltora Pro DRAFT FIXTURE 👋\nPlease confirm the updated delivery address.");
}

bool Options::normalizesImageFixture() const
{
    return rejectsEmbeddedContent();
}

QString fixtureText(const QString& value, bool normalizesImageFixture)
{
    const QString trimmed = trimmedBy(value, isEdgeFiller);
    if (!normalizesImageFixture)
        return trimmed;
    QStringList lines;
    qsizetype start = 0;
    // Runs one step past the last character so that the final line, which has no break after it,
    // is added too. For "A", two line feeds and " B", the cuts come at 1, 2 and 5; the empty
    // middle line is dropped and the result is "A" and "B" joined by one line feed.
    for (qsizetype i = 0; i <= trimmed.size(); ++i) {
        if (i < trimmed.size() && !LineBreaks::isBreak(trimmed[i]))
            continue;
        const QString line = trimmedBy(trimmed.mid(start, i - start), isLineFiller);
        if (!line.isEmpty())
            lines.append(line);
        start = i + 1;
    }
    return lines.join(QLatin1Char('\n'));
}

QString modeName(WriteBackMode mode)
{
    switch (mode) {
    case WriteBackMode::replaceSelection:
        return QStringLiteral("replaceSelection");
    case WriteBackMode::insertAfterSelection:
        return QStringLiteral("insertAfterSelection");
    case WriteBackMode::replaceInput:
        return QStringLiteral("replaceInput");
    }
    return {};
}

CheckFrame::Check check(const QStringList& arguments)
{
    CheckFrame::Check check;
    // Must stay above the 9 s the person has to move the focus; the remaining 6 s are for the
    // capture and the write.
    check.deadline = std::chrono::seconds(15);
    check.deadlineText = QStringLiteral("Writeback check timed out");
    check.startUp = [] {
        // Where the focus is in the host is learnt from its focus events from now on.
        if (auto* ax = Platform::Services::get<Platform::Accessibility>())
            ax->followFocus();
    };
    const Options options = Options::parse(arguments);
    // The options are captured and passed on by value, so the coroutine has its own copy after
    // this function's local is gone.
    check.steps = [options](CheckOutput out) { return steps(options, out); };
    return check;
}

int runCLI()
{
    CheckFrame::runCLI(check(CommandLine::arguments()));
}

} // namespace SelectionWritebackCheck
