/*
 * Borrows the system clipboard to read the selected text of another application's document.
 * begin() raises the busy flag and saves the contents, the operation runs, and finish() restores
 * them and lowers the flag; a shared change count tells finish() whether the clipboard still holds
 * the program's own last state. copySelection() works between the two: it clears the board, posts
 * the copy key and polls the change count, checking document, front application and input revision
 * again after each wait. The text helpers compare and build strings on normalized line breaks.
 */
#include "Capture/Selection/OfficeClipboardBridge.h"

#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Selection/RtfText.h"
#include "Platform/InputMonitor.h"
#include "Platform/Services.h"
#include "Platform/SyntheticKeys.h"
#include "Platform/Workspace.h"
#include "Util/Localization.h"

#include <chrono>

namespace {

qsizetype leadingLineFeeds(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == QLatin1Char('\n'))
        ++n;
    return n;
}

qsizetype trailingLineFeeds(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(text.size() - 1 - n) == QLatin1Char('\n'))
        ++n;
    return n;
}

// A text of line feeds alone is counted whole from both ends: for two of them the length below
// would be 2 - 2 - 2 = -2, hence the early return.
QString trimmedOfLineFeeds(const QString& text)
{
    const qsizetype lead = leadingLineFeeds(text);
    if (lead == text.size())
        return {};
    return text.mid(lead, text.size() - lead - trailingLineFeeds(text));
}

} // namespace

OfficeClipboardBridge::OfficeClipboardBridge()
    : m_sleeper(sleepFor)
{
}

OfficeClipboardBridge& OfficeClipboardBridge::shared()
{
    static OfficeClipboardBridge bridge;
    return bridge;
}

QString OfficeClipboardBridge::busyMessage()
{
    return L("Another selection is being processed, please try again later.");
}

QString OfficeClipboardBridge::changedMessage()
{
    return L("The document or selection has changed, please select the text again.");
}

QString OfficeClipboardBridge::noTextMessage()
{
    return L("No text selection was read. Please select the text in the document body and then click Translate.");
}

OfficeClipboardBridge::Guarded OfficeClipboardBridge::begin()
{
    // Refused before anything is touched, so the running operation keeps its flag and its saved
    // contents.
    if (m_busy)
        throw CaptureError::providerUnavailable(busyMessage());
    Board board = Platform::Services::shared<Platform::Pasteboard>();
    if (!board)
        qFatal("platform service not installed: Pasteboard");
    m_busy = true;
    // The count starts at the state just saved. It lives on the heap because the operation, a
    // coroutine, updates it while the guard holds the same pointer.
    Guarded guarded{board, board->saveContents(), std::make_shared<qint64>(0)};
    *guarded.owned = board->changeCount();
    return guarded;
}

void OfficeClipboardBridge::finish(const Guarded& guarded)
{
    // Put back only what nobody else has replaced since the program's own last change; an
    // operation that never touched the clipboard still gets it rewritten.
    if (guarded.board->changeCount() == *guarded.owned) {
        // An empty snapshot is restored by clearing, which also removes whatever the operation
        // left behind.
        if (guarded.saved.isEmpty())
            guarded.board->clearContents();
        else
            guarded.board->writeContents(guarded.saved);
    }
    m_busy = false;
}

bool OfficeClipboardBridge::key(quint32 virtualKeyCode, quint32 modifierFlags,
                                std::optional<Platform::RunningApplication> target)
{
    auto* keys = Platform::Services::get<Platform::SyntheticKeys>();
    if (!keys)
        return false;
    // Without a target the front application is looked up at the moment of the press; if there is
    // none, nothing is posted.
    if (!target) {
        auto* workspace = Platform::Services::get<Platform::Workspace>();
        target = workspace ? workspace->frontmostApplication() : std::nullopt;
        if (!target)
            return false;
    }
    return keys->press(virtualKeyCode, modifierFlags, *target) == Platform::SyntheticKeys::Result::posted;
}

QCoro::Task<bool> OfficeClipboardBridge::modifiersReleased(Sleeper sleeper, CancelToken token)
{
    constexpr quint32 held = Platform::InputMonitor::commandFlag | Platform::InputMonitor::shiftFlag
        | Platform::InputMonitor::optionFlag | Platform::InputMonitor::controlFlag;
    auto* monitor = Platform::Services::get<Platform::InputMonitor>();
    if (!monitor || !monitor->start())
        co_return true;
    // Counts requested sleeps, not measured time: 500 / 20 gives 25 sleeps, and the flags are read
    // once more after the last before the wait is given up.
    for (int waited = 0; (monitor->heldModifierFlags() & held) != 0; waited += modifierPollMs) {
        if (waited >= modifierReleaseWaitMs)
            co_return false;
        co_await sleeper(std::chrono::milliseconds(modifierPollMs), token);
    }
    co_return true;
}

void OfficeClipboardBridge::validate(const GuardedDocument& document, quint64 revision)
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    const std::optional<Platform::RunningApplication> front
        = workspace ? workspace->frontmostApplication() : std::nullopt;
    // A missing workspace or front application counts as a change too, so doubt ends in the error
    // and never in a key press.
    const bool valid = document.matchesCurrent() && front && front->isSameInstance(document.application())
                       && OfficeInteractionState::shared().revision() == revision;
    if (!valid)
        throw CaptureError::providerUnavailable(changedMessage());
}

// The document comes as a shared pointer held by the coroutine, so it stays alive across the
// waits.
QCoro::Task<QString> OfficeClipboardBridge::copySelection(std::shared_ptr<const GuardedDocument> document,
                                                          quint64 revision, Board board, OwnedChangeCount owned,
                                                          RequestContext context)
{
    validate(*document, revision);
    board->clearContents();
    // Clearing is a change in itself, so the baseline is read after it; only a later count can
    // mean that a copy arrived. Recording it as owned lets finish() restore the clipboard if a
    // step before the polling fails.
    qint64 baseline = board->changeCount();
    *owned = baseline;
    const Sleeper sleeper = m_sleeper;
    // The hotkey that started the copy may still be held; Ctrl+Alt+C would copy nothing.
    if (!co_await modifiersReleased(sleeper, context.token))
        throw CaptureError::providerUnavailable(noTextMessage());
    // Up to half a second may have passed in the wait, so the target is checked again right before
    // the key goes out.
    validate(*document, revision);
    if (!key(copyKeyCode, commandFlag, document->application()))
        throw CaptureError::providerUnavailable(changedMessage());

    // The sleep comes first in each round, so the application gets 30 x 40 = 1200 ms in total to
    // deliver its copy.
    for (int poll = 0; poll < copyPolls; ++poll) {
        try {
            // Blank copies move the baseline on but not the owned count. If clearing gave 7 and a
            // blank copy 8, leaving with 7 would make finish() take the 8 for somebody else's and
            // skip the restore; so each way out without text stores the baseline first.
            co_await sleeper(std::chrono::milliseconds(copyPollIntervalMs), context.token);
        } catch (const CancellationError&) {
            *owned = baseline;
            throw;
        }
        try {
            validate(*document, revision);
        } catch (const CaptureError&) {
            *owned = baseline;
            throw;
        }
        const qint64 count = board->changeCount();
        if (count == baseline)
            continue;
        const std::optional<QString> text = board->string();
        if (text && !text->trimmed().isEmpty()) {
            *owned = count;
            if (document->isWriter()) {
                if (std::optional<QString> exact = writerText(*board, *text))
                    co_return *exact;
            }
            co_return normalized(*text);
        }
        // A blank copy (the application wrote the clipboard before the text was ready): wait for
        // the next change.
        baseline = count;
    }
    *owned = baseline;
    throw CaptureError::providerUnavailable(noTextMessage());
}

// The pair must be replaced before the single CR: in the other order CR LF would become two line
// feeds and add an empty line.
QString OfficeClipboardBridge::normalized(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QChar(0x2029), QLatin1Char('\n'));
    return out;
}

// The comparison ignores line feeds at the edges, but the text returned keeps them: for a plain
// copy "Hello" and RTF giving "Hello" plus a line feed, the latter is returned. The first type
// that matches wins.
std::optional<QString> OfficeClipboardBridge::writerText(Platform::Pasteboard& board, const QString& matching)
{
    const QString expected = trimmedOfLineFeeds(normalized(matching));
    for (const QString& type : Platform::Pasteboard::rtfTypes()) {
        const std::optional<QByteArray> data = board.data(type);
        if (!data || data->size() > maximumRtfBytes)
            continue;
        const std::optional<QString> plain = RtfText::plainText(*data, RtfText::CellEnd::tab);
        if (!plain)
            continue;
        const QString text = normalized(*plain);
        if (trimmedOfLineFeeds(text) == expected)
            return text;
    }
    return std::nullopt;
}

// Only the missing line feeds are added. If the old text has one before and two after, and the new
// one none before and one after, one is added on each side; surplus ones in the replacement stay.
QString OfficeClipboardBridge::replacementText(const QString& replacement, const QString& replaced)
{
    const QString text = normalized(replacement);
    const QString original = normalized(replaced);
    const qsizetype before = std::max<qsizetype>(0, leadingLineFeeds(original) - leadingLineFeeds(text));
    const qsizetype after = std::max<qsizetype>(0, trailingLineFeeds(original) - trailingLineFeeds(text));
    return QString(before, QLatin1Char('\n')) + text + QString(after, QLatin1Char('\n'));
}
